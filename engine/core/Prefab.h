// A parsed prefab or scene file: a tree of objects with their components and field values, checked at load.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

struct ComponentType;
struct FieldBinding;

struct PrefabComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldBinding*, nlohmann::json>> fields;
    std::string where;  // JSON pointer of the component, for messages
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::string nestedPrefab;  // instantiate this prefab here instead of describing the object inline
    std::vector<PrefabComponent> components;
    std::vector<PrefabNode> children;
};

class Prefab {
public:
    // Parses JSON text. A failure's message reads "file:line: reason" (with the byte offset beside it) or
    // "file: /pointer: reason".
    [[nodiscard]] static Result<std::shared_ptr<Prefab>> Parse(const std::string& text, const std::string& sourceName);

    std::string sourceName;
    std::vector<PrefabNode> roots;
};

}  // namespace engine
