// The first-run control chooser: before the player's first level, a short straight with the real car and the
// real driving controls, where they try the steering wheel, then the left/right buttons, and keep one (or skip).
// The choice becomes the profile's steering mode, the chooser is marked as shown in the key/value store, and the
// level the player picked opens.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DriveMobile.h"

namespace engine {
class GameObject;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class ob;

class ControlChooser : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Scenes/ControlChooser";
    static constexpr int BuildIndex = 3;

    engine::Ref<engine::GameObject> spawnPoint;   // where the car starts, facing down the straight
    engine::Ref<ob> orbitCamera;
    engine::Ref<engine::GameObject> steering;     // the driving controls' wheel and buttons
    engine::Ref<engine::GameObject> tapping;
    engine::Ref<engine::GameObject> pnlTryWheel;  // the prompt and "next" of the first try
    engine::Ref<engine::GameObject> pnlTryButtons;  // the prompt of the second try and the two choices
    int32_t defaultCar = 1;                       // without a profile

    // Next, KeepWheel, KeepButtons and Skip are invokable by name, for the scene's buttons.
    ControlChooser();
    static void DescribeFields(engine::FieldList<ControlChooser>& fields);

    // Before the first frame: the car at the start, the wheel to try.
    void Start() override;
    // The back key skips.
    void Update() override;
    // A chooser left some other way gives the profile its level back.
    void OnDestroy() override;

    // From the wheel to the buttons: the car goes back to the start.
    void Next();
    void KeepWheel() { Keep(DriveMobile::Steer); }
    void KeepButtons() { Keep(DriveMobile::Button); }
    // On to the level with the steering mode the profile has.
    void Skip();

    [[nodiscard]] bool TryingWheel() const { return step == 0; }

private:
    void Try(DriveMobile mode);
    void Keep(DriveMobile mode);
    void Finish();
    void RestoreLevel();
    int step = 0;
    int32_t profileLevel = 0;  // the level chosen, kept from the controls' one-pedal tutorials meanwhile
    bool finished = false;
    engine::Ref<engine::GameObject> car;
};

}  // namespace game
