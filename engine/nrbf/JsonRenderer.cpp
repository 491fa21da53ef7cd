// JSON rendering of graphs for the save tools.
#include "engine/nrbf/JsonRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace engine::nrbf {
namespace {

using Json = nlohmann::ordered_json;

// Turns a graph into one ordered JSON value. Rendering starts at the root and nests each object
// where it is first met; later references become a "$ref" to its "$id", which also ends cycles.
// Objects met at the depth limit are queued and written under "objects" by id, followed by those
// the root does not reach. The set of rendered ids is shared by all these steps, so the body of a
// class or array object appears only once.
constexpr size_t ShortString = 256;

Json FloatingJson(double value, bool single) {
    // JSON has no number for NaN or the infinities, so they are written as strings.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (!single) {
        return value;
    }
    // The shortest decimal that reads back to the same float, so 745.01f shows as 745.01.
    const auto target = float(value);
    char buffer[32];
    // Six digits are enough for 745.01f, but 16777216 needs eight: with seven it prints as
    // 1.677722e+07, which reads back as 16777220. Nine digits identify any finite float, so the
    // loop ends with a matching text.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(target));
        if (std::strtof(buffer, nullptr) == target) {
            break;
        }
    }
    // Parsing the short text as a double keeps the extra digits of a widened float out of the
    // JSON.
    return std::strtod(buffer, nullptr);
}

// Each branch puts the length mark in the first byte and six bits in each following one. U+20AC
// takes the third branch and gives E2 82 AC.
std::string Utf8(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
    return text;
}

Json DateTimeJson(const DateTime& date) {
    Json json;
    json["$datetime"] = date.ToString();
    json["ticks"] = date.ticks;
    json["kind"] = DateTime::KindName(date.kind);
    return json;
}

// Tries each stored type in turn. Decimals, time spans and dates are wrapped in an object with a
// "$" key, so they cannot be mistaken for a plain string or number. A value of none of these types
// becomes null.
Json PrimitiveJson(const Value& value) {
    if (const auto* v = value.As<bool>()) return *v;
    if (const auto* v = value.As<uint8_t>()) return *v;
    if (const auto* v = value.As<int8_t>()) return *v;
    if (const auto* v = value.As<int16_t>()) return *v;
    if (const auto* v = value.As<uint16_t>()) return *v;
    if (const auto* v = value.As<int32_t>()) return *v;
    if (const auto* v = value.As<uint32_t>()) return *v;
    if (const auto* v = value.As<int64_t>()) return *v;
    if (const auto* v = value.As<uint64_t>()) return *v;
    if (const auto* v = value.As<float>()) return FloatingJson(*v, true);
    if (const auto* v = value.As<double>()) return FloatingJson(*v, false);
    if (const auto* v = value.As<Char>()) return Utf8(v->codePoint);
    if (const auto* v = value.As<Decimal>()) return Json{{"$decimal", v->text}};
    if (const auto* v = value.As<TimeSpan>()) return Json{{"$timespan", v->ticks}};
    if (const auto* v = value.As<DateTime>()) return DateTimeJson(*v);
    return nullptr;
}

std::string TypeText(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
            return Name(type.primitive);
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return type.className;
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return std::string(Name(type.primitive)) + "[]";
    }
    return "unknown";
}

class Renderer {
public:
    Renderer(const Graph& source, const JsonOptions& renderOptions) : graph(source), options(renderOptions) {}

    Json Run() {
        Json json;
        json["root"] = RenderValue(Value::Ref(graph.RootId()), 0);
        // Created explicitly as an object so that empty() below tells whether anything was added.
        Json objects = Json::object();
        // Deferred objects first, in the order they were met, then whatever the root does not reach.
        const auto& all = graph.Objects();
        size_t scan = 0;
        for (;;) {
            while (!deferred.empty()) {
                const int32_t id = deferred.front();
                deferred.pop_front();
                // An object can be queued several times, or be nested at a shallower place after
                // it was queued, so this is checked again when its turn comes.
                if (rendered.count(id) == 0) {
                    // Depth starts again at 0, giving each deferred object a full nesting
                    // allowance of its own.
                    objects[std::to_string(id)] = RenderObject(*graph.Find(id), 0);
                }
            }
            // The scan never has to go back, because rendered ids are not removed. Strings are
            // passed over, since they are written at the places that refer to them.
            while (scan < all.size() && (rendered.count(all[scan].id) != 0 || all[scan].kind == ObjectKind::String)) {
                ++scan;
            }
            if (scan == all.size()) {
                break;
            }
            // Only one unreached object is queued at a time, so that the objects it refers to can
            // nest inside it before the scan goes on.
            deferred.push_back(all[scan].id);
        }
        if (!objects.empty()) {
            json["objects"] = std::move(objects);
        }
        return json;
    }

private:
    Json RenderValue(const Value& value, uint32_t depth) {
        switch (value.Kind()) {
            case ValueKind::Null:
                return nullptr;
            case ValueKind::Primitive:
                return PrimitiveJson(value);
            case ValueKind::Reference:
                break;
        }
        const Object* object = graph.Find(value.RefId());
        if (!object) {
            // A dangling reference is shown with its id and does not stop the rendering.
            return Json{{"$missing", value.RefId()}};
        }
        if (object->kind == ObjectKind::String) {
            // The limit counts bytes. Strings of up to 256 are repeated in full at each use, so
            // their sharing is not visible; a longer one gets an "$id" at its first use and a
            // "$ref" after that.
            if (object->text.size() <= ShortString) {
                return object->text;
            }
            if (rendered.insert(object->id).second) {
                return Json{{"$id", object->id}, {"$string", object->text}};
            }
            return Json{{"$ref", object->id}};
        }
        if (rendered.count(object->id) != 0) {
            return Json{{"$ref", object->id}};
        }
        // The root is at depth 0, so with a maxDepth of 2 the root and the objects it refers to
        // are nested, and the next level is deferred. This limit also bounds the recursion on long
        // chains.
        if (depth >= options.maxDepth) {
            deferred.push_back(object->id);
            return Json{{"$ref", object->id}};
        }
        return RenderObject(*object, depth);
    }

    Json RenderObject(const Object& object, uint32_t depth) {
        // Marked before the members are visited, so a member that leads back to this object
        // becomes a "$ref" and does not recurse forever.
        rendered.insert(object.id);
        Json json;
        json["$id"] = object.id;
        if (object.kind == ObjectKind::String) {
            json["$string"] = object.text;
            return json;
        }
        if (object.kind == ObjectKind::Class) {
            const ClassInfo* info = object.classInfo.get();
            json["$class"] = info ? info->name : "";
            if (info && !info->IsSystem()) {
                json["$library"] = info->libraryName;
            }
            for (size_t i = 0; i < object.values.size(); ++i) {
                // A value without a member name is keyed by its index, so it still shows up in the
                // output.
                const std::string name =
                    info && i < info->memberNames.size() ? info->memberNames[i] : std::to_string(i);
                json[name] = RenderValue(object.values[i], depth + 1);
            }
            return json;
        }
        std::string shape = TypeText(object.elementType) + "[";
        // One comma for each dimension after the first: two lengths over Int32 give "Int32[,]",
        // one gives "Int32[]".
        for (size_t i = 1; i < object.lengths.size(); ++i) {
            shape += ",";
        }
        json["$array"] = shape + "]";
        if (object.arrayType != BinaryArrayType::Single) {
            json["$shape"] = Name(object.arrayType);
        }
        // A plain one-dimensional array leaves its length out, because the number of items already
        // shows it.
        if (object.lengths.size() != 1 || !object.lowerBounds.empty()) {
            json["$lengths"] = object.lengths;
        }
        if (!object.lowerBounds.empty()) {
            json["$lowerBounds"] = object.lowerBounds;
        }
        Json items = Json::array();
        for (const Value& value : object.values) {
            items.push_back(RenderValue(value, depth + 1));
        }
        json["items"] = std::move(items);
        return json;
    }

    const Graph& graph;
    JsonOptions options;
    std::unordered_set<int32_t> rendered;
    std::deque<int32_t> deferred;
};

}  // namespace

nlohmann::ordered_json JsonRenderer::Primitive(const Value& value) {
    return PrimitiveJson(value);
}

nlohmann::ordered_json JsonRenderer::Render(const Graph& graph, const JsonOptions& options) {
    Renderer renderer(graph, options);
    return renderer.Run();
}

}  // namespace engine::nrbf
