// Reads prefab JSON values into component fields: numbers, strings, vectors, colours, enums, lists,
// references to objects and components of the same prefab, and assets by resource path.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// What a field reader needs while a prefab is being instantiated.
class PrefabContext {
public:
    virtual ~PrefabContext() = default;
    // An object of the prefab by its path from the top ("Car1/Wheels/FL"); null when absent.
    [[nodiscard]] virtual GameObject* ResolveObject(const std::string& path) const = 0;
    // Loads an asset of a registered loader type by resource path; null when missing.
    [[nodiscard]] virtual std::shared_ptr<void> LoadAsset(const std::type_info& type, const std::string& path) const = 0;
};

template <typename V, typename Enable = void>
struct FieldCodec;  // no codec for this field type: add one

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, V& out, PrefabContext&, std::string& error) {
        if (!value.is_number()) {
            error = "expected a number";
            return false;
        }
        out = value.get<V>();
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, bool& out, PrefabContext&, std::string& error) {
        if (!value.is_boolean()) {
            error = "expected true or false";
            return false;
        }
        out = value.get<bool>();
        return true;
    }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, V& out, PrefabContext&, std::string& error) {
        if (!value.is_number_integer()) {
            error = "expected an enumeration value (integer)";
            return false;
        }
        out = static_cast<V>(value.get<int>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, std::string& out, PrefabContext&, std::string& error) {
        if (!value.is_string()) {
            error = "expected a string";
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
};

// Fixed-size float arrays: [x, y], [x, y, z], [x, y, z, w].
[[nodiscard]] bool ReadFloats(const nlohmann::json& value, float* out, int count, std::string& error);

template <>
struct FieldCodec<glm::vec2> {
    [[nodiscard]] static bool Read(const nlohmann::json& v, glm::vec2& out, PrefabContext&, std::string& e) { return ReadFloats(v, &out.x, 2, e); }
};
template <>
struct FieldCodec<glm::vec3> {
    [[nodiscard]] static bool Read(const nlohmann::json& v, glm::vec3& out, PrefabContext&, std::string& e) { return ReadFloats(v, &out.x, 3, e); }
};
template <>
struct FieldCodec<glm::vec4> {
    [[nodiscard]] static bool Read(const nlohmann::json& v, glm::vec4& out, PrefabContext&, std::string& e) { return ReadFloats(v, &out.x, 4, e); }
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, glm::quat& out, PrefabContext&, std::string& error);
};
// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, Color& out, PrefabContext&, std::string& error);
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, std::vector<V>& out, PrefabContext& context, std::string& error) {
        if (!value.is_array()) {
            error = "expected a list";
            return false;
        }
        std::vector<V> items(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            if (!FieldCodec<V>::Read(value[i], items[i], context, error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
};

// References to objects of the same prefab: {"ref": "Root/Child"}; null clears the field.
[[nodiscard]] bool ReadObjectReference(const nlohmann::json& value, GameObject*& out, PrefabContext& context, std::string& error);

template <typename T>
struct FieldCodec<Ref<T>> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, Ref<T>& out, PrefabContext& context, std::string& error) {
        GameObject* object = nullptr;
        if (!ReadObjectReference(value, object, context, error)) return false;
        if (!object) {
            out.Reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out = object;
        } else {
            T* component = object->GetComponent<T>();
            if (!component) {
                error = "object '" + object->name + "' has no " + ReadableTypeName(typeid(T));
                return false;
            }
            out = component;
        }
        return true;
    }
};

// Assets by resource path: "Sounds/EngineIdle"; the type needs a loader registered with Resources.
template <typename T>
struct FieldCodec<std::shared_ptr<T>> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, std::shared_ptr<T>& out, PrefabContext& context, std::string& error) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        if (!value.is_string()) {
            error = "expected a resource path";
            return false;
        }
        std::shared_ptr<void> asset = context.LoadAsset(typeid(T), value.get<std::string>());
        if (!asset) {
            error = "resource '" + value.get<std::string>() + "' could not be loaded";
            return false;
        }
        out = std::static_pointer_cast<T>(asset);
        return true;
    }
};

// Plain structs read from JSON objects, field by field:
// `struct JointSpring { float spring; static void DescribeFields(StructFieldList<JointSpring>& f) { f.Field("spring", &JointSpring::spring); } };`
template <typename S>
class StructFieldList {
public:
    struct Entry {
        std::string name;
        std::function<bool(S&, const nlohmann::json&, PrefabContext&, std::string&)> read;
    };
    template <typename V>
    StructFieldList& Field(std::string name, V S::*member) {
        entries.push_back({std::move(name), [member](S& target, const nlohmann::json& value, PrefabContext& context,
                                                     std::string& error) {
                               return FieldCodec<V>::Read(value, target.*member, context, error);
                           }});
        return *this;
    }
    std::vector<Entry> entries;
};

template <typename V>
concept DescribedStruct = !std::is_base_of_v<Component, V> && requires(StructFieldList<V>& list) { V::DescribeFields(list); };

template <DescribedStruct V>
struct FieldCodec<V> {
    [[nodiscard]] static bool Read(const nlohmann::json& value, V& out, PrefabContext& context, std::string& error) {
        static const StructFieldList<V> fields = [] {
            StructFieldList<V> list;
            V::DescribeFields(list);
            return list;
        }();
        if (!value.is_object()) {
            error = "expected an object";
            return false;
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            const auto entry = std::find_if(fields.entries.begin(), fields.entries.end(),
                                            [&](const auto& e) { return e.name == it.key(); });
            if (entry == fields.entries.end()) {
                error = "no field '" + it.key() + "'";
                return false;
            }
            if (!entry->read(out, *it, context, error)) {
                error = it.key() + ": " + error;
                return false;
            }
        }
        return true;
    }
};

}  // namespace engine
