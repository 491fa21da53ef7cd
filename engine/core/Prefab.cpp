// Prefab parsing: JSON text to a checked node tree; unknown components and fields fail the load with a clear line.
#include "engine/core/Prefab.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// Parse turns the text into a JSON document, sizes the root list and hands each root to ParseNode,
// which fills one node and calls itself for the children. Type and field names are resolved
// against the registry here, while field values stay raw JSON until the prefab is instantiated.
// The first failure ends the parse: the helpers write a reason into the shared error string and
// return false, and Parse puts the source name in front. Syntax errors are located by line,
// structural ones by JSON pointer.
std::string LineOf(const std::string& text, size_t byte) {
    byte = std::min(byte, text.size());
    const auto newlines = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n');
    return std::to_string(newlines + 1);
}

// A missing key succeeds and leaves out untouched, so the caller's default stands: zero for
// position, one for scale. Element types are checked first because get<float> throws on a string.
// The message has no pointer yet; ParseNode adds it.
bool ReadVector(const json& node, const char* key, glm::vec3& out, std::string& error) {
    auto it = node.find(key);
    if (it == node.end()) return true;
    if (!it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
        error = std::string("'") + key + "' must be [x, y, z]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

bool ParseNode(const json& node, const std::string& pointer, PrefabNode& out, std::string& error, int depth) {
    // Roots start at 0, so depth 64 is still accepted and 65 fails. This bounds the recursion and
    // its stack use.
    if (depth > 64) {
        error = pointer + ": objects nested too deeply";
        return false;
    }
    if (!node.is_object()) {
        error = pointer + ": an object must be a JSON object";
        return false;
    }
    static const char* const knownKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "prefab", "components", "children"};
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (std::find(std::begin(knownKeys), std::end(knownKeys), it.key()) == std::end(knownKeys)) {
            error = pointer + ": unknown object key '" + it.key() + "'";
            return false;
        }
    }
    out.name = node.value("name", std::string("GameObject"));
    // CreateNode reads Untagged, and layer 0 below, as "not stated" when the node names a nested
    // prefab, so these defaults must match its tests.
    out.tag = node.value("tag", std::string("Untagged"));
    out.layer = node.value("layer", 0);
    out.active = node.value("active", true);
    out.nestedPrefab = node.value("prefab", std::string());
    glm::vec3 euler{0.0f};
    if (!ReadVector(node, "position", out.position, error) || !ReadVector(node, "rotation", euler, error) ||
        !ReadVector(node, "scale", out.scale, error)) {
        error = pointer + ": " + error;
        return false;
    }
    out.rotation = QuatFromEulerDegrees(euler);

    if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) {
            error = pointer + "/components: must be a list";
            return false;
        }
        for (size_t i = 0; i < components->size(); ++i) {
            const json& entry = (*components)[i];
            const std::string where = pointer + "/components/" + std::to_string(i);
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                error = where + ": a component needs a \"type\"";
                return false;
            }
            PrefabComponent component;
            component.where = where;
            const std::string typeName = entry["type"].get<std::string>();
            // The prefab borrows this pointer and the field bindings below, so the registry's
            // entries must outlive it.
            component.type = ComponentRegistry::Get().Find(typeName);
            if (!component.type) {
                error = where + ": unknown component type '" + typeName + "'";
                return false;
            }
            for (auto field = entry.begin(); field != entry.end(); ++field) {
                if (field.key() == "type") continue;
                if (field.key() == "enabled") {
                    component.enabled = field->is_boolean() ? field->get<bool>() : true;
                    continue;
                }
                const FieldBinding* binding = component.type->FindField(field.key());
                if (!binding) {
                    error = where + ": " + typeName + " has no field '" + field.key() + "'";
                    return false;
                }
                // The value is copied, so it outlives the parsed document. The binding can still
                // refuse it at instantiation.
                component.fields.emplace_back(binding, *field);
            }
            out.components.push_back(std::move(component));
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            error = pointer + "/children: must be a list";
            return false;
        }
        // Sizing the list first lets each child be filled in place; the recursion resizes only
        // lists inside that child, so the reference stays valid.
        out.children.resize(children->size());
        for (size_t i = 0; i < children->size(); ++i) {
            if (!ParseNode((*children)[i], pointer + "/children/" + std::to_string(i), out.children[i], error, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Result<std::shared_ptr<Prefab>> Prefab::Parse(const std::string& text, const std::string& sourceName) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& failure) {
        return Error{sourceName + ":" + LineOf(text, failure.byte) + ": " + failure.what(), failure.byte};
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->sourceName = sourceName;
    std::string reason;
    // Without an objects key the whole document is one root. An empty list is accepted and gives a
    // prefab with no roots.
    if (document.is_object() && document.contains("objects")) {
        const json& objects = document["objects"];
        if (!objects.is_array()) return Error{sourceName + ": /objects: must be a list", {}};
        prefab->roots.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!ParseNode(objects[i], "/objects/" + std::to_string(i), prefab->roots[i], reason, 0)) {
                return Error{sourceName + ": " + reason, {}};
            }
        }
    } else {
        prefab->roots.resize(1);
        if (!ParseNode(document, "", prefab->roots[0], reason, 0)) {
            // A single root has an empty pointer, so its own errors start with a colon and gain a
            // slash: ": unknown object key" becomes "/: unknown object key". Errors from below,
            // such as "/children/0: ...", already have one.
            return Error{sourceName + ": " + (reason.empty() || reason[0] != ':' ? reason : "/" + reason), {}};
        }
    }
    return prefab;
}

}  // namespace engine
