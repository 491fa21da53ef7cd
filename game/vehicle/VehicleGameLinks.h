// The few things the vehicle module reads from or asks of the rest of the game: the player's profile, the
// open level's clock and drive-type switch, and the gear sound. One place, so the module builds and tests on
// its own; the game core and the level fill these in.
#pragma once

namespace engine {
class Component;
}

namespace game {

// The profile values the vehicle reads (a view of the game core's PlayerModel).
struct DriverProfile {
    float sound = 1.0f;     // sound-effects level, scales the engine volume
    int currentSteer = 1;   // id of the chosen steering wheel picture
    int currentLevel = 1;   // the level being played (tutorial layouts)
    int driveType = 0;      // 0 steering wheel, 1 left/right buttons
    int driveDirect = 0;    // 0 controls on the left, 1 on the right
};

// The open level as the car's controls need it; the level controller provides it while it is the instance.
class VehicleLevelLink {
public:
    virtual ~VehicleLevelLink() = default;
    // The level clock rule: when neither counting nor started, both become true (the first throttle).
    virtual void StartClockAtFirstThrottle() = 0;
    // The tutorial levels hide the button that switches the steering mode.
    virtual void HideDriveTypeSwitch() = 0;
};

class VehicleGameLinks {
public:
    // The running game's profile, or null when there is no GameController (a scene opened on its own).
    [[nodiscard]] static DriverProfile* Profile();
    // The holder of the run's profile registers it (and null when it goes).
    static void SetProfile(DriverProfile* profile);

    // The open level, or null. `owner` is the component behind the link: the link reads as null once it is gone.
    [[nodiscard]] static VehicleLevelLink* Level();
    static void SetLevel(engine::Component* owner, VehicleLevelLink* level);

    // The audio controller's gear sound; skipped while the game has no audio controller.
    static void PlayGearSound();
};

}  // namespace game
