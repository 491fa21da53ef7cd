// Loading and sharing the vehicle settings.
#include "game/vehicle/Valtro_Settings.h"

#include "engine/core/Resources.h"
#include "engine/core/SettingsResource.h"

namespace game {

// Keeps one settings object for the whole program and hands it out through Instance, which loads
// it on the first call and returns the same object afterwards. DescribeFields ties the field names
// in the resource to the members, and RegisterLoader makes the type known to the engine's resource
// system. Components copy the shared pointer, so after ResetInstance they keep the old object
// while new callers get a fresh one.
std::shared_ptr<Valtro_Settings> Valtro_Settings::instance;

void Valtro_Settings::DescribeFields(engine::StructFieldList<Valtro_Settings>& f) {
    using S = Valtro_Settings;
    // The strings are the names looked up in the resource, so changing one cuts it off from
    // existing settings files.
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
    engine::Resources::RegisterLoader<Valtro_Settings>(&engine::LoadSettingsResource<Valtro_Settings>);
}

// Returns a reference to the static pointer itself, which ResetInstance empties; a caller that
// needs the object for longer must copy the pointer.
const std::shared_ptr<Valtro_Settings>& Valtro_Settings::Instance() {
    if (!instance) {
        // Registers only when no loader is present, so one registered earlier stays in place.
        if (!engine::Resources::HasLoader(typeid(Valtro_Settings))) RegisterLoader();
        instance = engine::Resources::Load<Valtro_Settings>(kResourcePath);
        if (!instance) {
            engine::Log::Warning(std::string("[Valtro_Settings] ") + kResourcePath + " not loaded; using defaults");
            // The defaults are stored like a loaded object, so a failed load is neither retried
            // nor logged again until ResetInstance.
            instance = std::make_shared<Valtro_Settings>();
        }
    }
    return instance;
}

void Valtro_Settings::ResetInstance() { instance.reset(); }

}  // namespace game
