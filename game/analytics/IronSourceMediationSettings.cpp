// Loading the IronSource settings resource.
#include "game/analytics/IronSourceMediationSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

namespace {

// The file holds text only: no objects or assets to resolve.
class NoReferences final : public engine::PrefabContext {
public:
    [[nodiscard]] engine::GameObject* ResolveObject(const std::string&) const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<void> LoadAsset(const std::type_info&, const std::string&) const override {
        return nullptr;
    }
};

std::shared_ptr<IronSourceMediationSettings> LoadFile(std::string_view path) {
    const auto file = engine::Resources::Locate(path, {".json"});
    if (!file) return nullptr;
    std::ifstream stream(*file);
    std::stringstream text;
    text << stream.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        engine::Log::Error(file->string() + ": not valid JSON");
        return nullptr;
    }
    auto settings = std::make_shared<IronSourceMediationSettings>();
    NoReferences context;
    std::string error;
    if (!engine::FieldCodec<IronSourceMediationSettings>::Read(document, *settings, context, error)) {
        engine::Log::Error(file->string() + ": " + error);
        return nullptr;
    }
    return settings;
}

}  // namespace

void IronSourceMediationSettings::DescribeFields(engine::StructFieldList<IronSourceMediationSettings>& fields) {
    fields.Field("AndroidAppKey", &IronSourceMediationSettings::AndroidAppKey)
        .Field("IOSAppKey", &IronSourceMediationSettings::IOSAppKey);
}

void IronSourceMediationSettings::RegisterLoader() {
    engine::Resources::RegisterLoader<IronSourceMediationSettings>(&LoadFile);
}

std::shared_ptr<IronSourceMediationSettings> IronSourceMediationSettings::Load() {
    if (!engine::Resources::Locate(ResourcePath, {".json"})) return nullptr;
    if (!engine::Resources::HasLoader(typeid(IronSourceMediationSettings))) RegisterLoader();
    return engine::Resources::Load<IronSourceMediationSettings>(ResourcePath);
}

}  // namespace game
