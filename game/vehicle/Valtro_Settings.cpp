// Loading and sharing the vehicle settings.
#include "game/vehicle/Valtro_Settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {

std::shared_ptr<Valtro_Settings> Valtro_Settings::instance;

namespace {

// Settings files reference clips by path and no objects.
class SettingsContext final : public engine::PrefabContext {
public:
    [[nodiscard]] engine::GameObject* ResolveObject(const std::string&) const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<void> LoadAsset(const std::type_info& type, const std::string& path) const override {
        return engine::Resources::LoadErased(type, path);
    }
};

std::shared_ptr<Valtro_Settings> LoadSettings(std::string_view path) {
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
    auto settings = std::make_shared<Valtro_Settings>();
    SettingsContext context;
    std::string error;
    if (!engine::FieldCodec<Valtro_Settings>::Read(document, *settings, context, error)) {
        engine::Log::Error(file->string() + ": " + error);
        return nullptr;
    }
    return settings;
}

}  // namespace

void Valtro_Settings::DescribeFields(engine::StructFieldList<Valtro_Settings>& f) {
    using S = Valtro_Settings;
    f.Field("overrideFixedTimeStep", &S::overrideFixedTimeStep)
        .Field("fixedTimeStep", &S::fixedTimeStep)
        .Field("maxAngularVelocity", &S::maxAngularVelocity)
        .Field("controllerType", &S::controllerType)
        .Field("verticalInput", &S::verticalInput)
        .Field("horizontalInput", &S::horizontalInput)
        .Field("handbrakeKB", &S::handbrakeKB)
        .Field("startEngineKB", &S::startEngineKB)
        .Field("shiftGearUp", &S::shiftGearUp)
        .Field("shiftGearDown", &S::shiftGearDown)
        .Field("NGear", &S::NGear)
        .Field("changeCameraKB", &S::changeCameraKB)
        .Field("useAutomaticGear", &S::useAutomaticGear)
        .Field("runEngineAtAwake", &S::runEngineAtAwake)
        .Field("autoReverse", &S::autoReverse)
        .Field("autoReset", &S::autoReset)
        .Field("useAccelerometerForSteering", &S::useAccelerometerForSteering)
        .Field("useSteeringWheelForSteering", &S::useSteeringWheelForSteering)
        .Field("UIButtonSensitivity", &S::UIButtonSensitivity)
        .Field("UIButtonGravity", &S::UIButtonGravity)
        .Field("gyroSensitivity", &S::gyroSensitivity)
        .Field("reversingClip", &S::reversingClip)
        .Field("brakeClip", &S::brakeClip)
        .Field("maxGearShiftingSoundVolume", &S::maxGearShiftingSoundVolume)
        .Field("maxCrashSoundVolume", &S::maxCrashSoundVolume)
        .Field("maxBrakeSoundVolume", &S::maxBrakeSoundVolume);
}

void Valtro_Settings::RegisterLoader() {
    engine::Resources::RegisterLoader<Valtro_Settings>(&LoadSettings);
}

const std::shared_ptr<Valtro_Settings>& Valtro_Settings::Instance() {
    if (!instance) {
        if (!engine::Resources::HasLoader(typeid(Valtro_Settings))) RegisterLoader();
        instance = engine::Resources::Load<Valtro_Settings>(kResourcePath);
        if (!instance) {
            engine::Log::Warning(std::string("[Valtro_Settings] ") + kResourcePath + " not loaded; using defaults");
            instance = std::make_shared<Valtro_Settings>();
        }
    }
    return instance;
}

void Valtro_Settings::ResetInstance() { instance.reset(); }

}  // namespace game
