// Field-by-field JSON of the profile and its records, walking the records' stored fields.
#include "tools/profile/ProfileJson.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/nrbf/JsonRenderer.h"
#include "game/core/ProfileFields.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

template <typename T>
Json ToJson(const T& value);

template <typename T>
Json Record(const T& record) {
    Json json = Json::object();
    game::RecordFields<T>::Visit([&](const char* name, auto member) { json[name] = ToJson(record.*member); });
    return json;
}

// Floats as the shortest text that reads back as the same float; dates as text with their kind; enumerations by
// the name the game reads them as; null strings, lists and records as null.
template <typename T>
Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return engine::nrbf::JsonRenderer::Primitive(engine::nrbf::Value::Single(value));
    } else if constexpr (std::is_same_v<T, game::DateTime>) {
        return Json{{"time", value.ToString()}, {"kind", game::DateTime::KindName(value.kind)}, {"ticks", value.ticks}};
    } else if constexpr (std::is_enum_v<T>) {
        return game::StoredEnum<T>::Name(value);
    } else if constexpr (game::Nullable<T>::value || game::SharedRecord<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (game::ListOf<T>::value) {
        Json items = Json::array();
        for (const auto& item : value) items.push_back(ToJson(item));
        return items;
    } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
        return Record(value);
    } else {
        return Json(value);
    }
}

}  // namespace

Json ProfileJson::Render(const game::PlayerModel& player) { return Record(player); }

}  // namespace tools
