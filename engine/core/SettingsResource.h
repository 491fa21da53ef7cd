// Settings resources: a file under data/ holding one JSON object of a described struct's fields (the vehicle
// settings, the ad mediation's settings). Loading is the same for every such type, so it lives here once.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// Fields may name assets by path; settings files reference no objects.
class SettingsResourceContext final : public PrefabContext {
public:
    [[nodiscard]] GameObject* ResolveObject(const std::string&) const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<void> LoadAsset(const std::type_info& type, const std::string& path) const override {
        return Resources::LoadErased(type, path);
    }
};

// The resource at `path` (".json"), or null: silently when there is no such file, with one error line naming
// the file when it is not valid JSON or a field does not read. Suits Resources::RegisterLoader<T>.
template <DescribedStruct T>
[[nodiscard]] std::shared_ptr<T> LoadSettingsResource(std::string_view path) {
    const auto file = Resources::Locate(path, {".json"});
    if (!file) return nullptr;
    std::ifstream stream(*file);
    std::stringstream text;
    text << stream.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        Log::Error(file->string() + ": not valid JSON");
        return nullptr;
    }
    auto settings = std::make_shared<T>();
    SettingsResourceContext context;
    std::string error;
    if (!FieldCodec<T>::Read(document, *settings, context, error)) {
        Log::Error(file->string() + ": " + error);
        return nullptr;
    }
    return settings;
}

}  // namespace engine
