// The component type registry and the non-template field readers.
#include "engine/core/ComponentRegistry.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps the component descriptions that are looked up by name or by C++ type, and turns JSON
// values into field values. Add builds a description and hands it to Insert; later a field binding
// calls its codec's Read, which returns false with the error text set when the value does not fit.
// Descriptions are held through unique_ptr, so the pointers from Find and FindByType stay valid
// while the list grows.
ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    for (const auto& existing : types) {
        if (existing->name != type->name) continue;
        // Parsed prefabs point at the first description, so it is never replaced: registering the same type
        // again (set-up code run twice) is harmless, another type under a taken name is a mistake.
        if (existing->type != type->type) {
            Log::Error("component name '" + type->name + "' is already registered for another type; ignored");
        }
        return;
    }
    types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : types) {
        if (type->name == name) return type.get();
    }
    return nullptr;
}

// One type may be registered under several names; the earliest registration is the one returned.
const ComponentType* ComponentRegistry::FindByType(std::type_index wanted) const {
    for (const auto& type : types) {
        if (type->type == wanted) return type.get();
    }
    return nullptr;
}

// The caller provides room for count floats. A failure can leave them partly written: [1, 2, "x"]
// stores 1 and 2 before the third element is refused.
bool ReadFloats(const nlohmann::json& value, float* out, int count, std::string& error) {
    if (!value.is_array() || static_cast<int>(value.size()) != count) {
        error = "expected a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<size_t>(i)].is_number()) {
            error = "expected a list of " + std::to_string(count) + " numbers";
            return false;
        }
        out[i] = value[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

bool FieldCodec<glm::quat>::Read(const nlohmann::json& value, glm::quat& out, PrefabContext&, std::string& error) {
    glm::vec3 euler{0.0f};
    // Three angles in degrees go into a temporary first, so out keeps its old value when the JSON
    // is bad.
    if (!ReadFloats(value, &euler.x, 3, error)) return false;
    out = QuatFromEulerDegrees(euler);
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& value, Color& out, PrefabContext&, std::string& error) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested as well because sscanf ignores whatever follows its last match.
        // "#ff8000" has 7 characters and gives 255, 128 and 0, with a left at 255, so it becomes
        // about (1, 0.502, 0, 1).
        const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        out = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
               static_cast<float>(a) / 255.0f};
        return true;
    }
    if (value.is_array() && value.size() == 3) {
        float rgb[3];
        if (!ReadFloats(value, rgb, 3, error)) return false;
        out = {rgb[0], rgb[1], rgb[2], 1.0f};
        return true;
    }
    // Whatever is neither a string nor a three-element list ends up here. ReadFloats refuses it
    // unless it is four numbers, and its message is replaced by one that names the accepted forms.
    float rgba[4];
    if (!ReadFloats(value, rgba, 4, error)) {
        error = "expected a colour [r, g, b(, a)] or \"#rrggbb\"";
        return false;
    }
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

bool ReadObjectReference(const nlohmann::json& value, GameObject*& out, PrefabContext& context, std::string& error) {
    // An explicit null is a valid value meaning no object, unlike a path that does not resolve,
    // which is an error.
    if (value.is_null()) {
        out = nullptr;
        return true;
    }
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
        error = "expected a reference {\"ref\": \"Root/Child\"}";
        return false;
    }
    const std::string path = value["ref"].get<std::string>();
    // Assigned before the check, so an unresolved path leaves out null rather than at its previous
    // value.
    out = context.ResolveObject(path);
    if (!out) {
        error = "no object '" + path + "' in this prefab";
        return false;
    }
    return true;
}

}  // namespace engine
