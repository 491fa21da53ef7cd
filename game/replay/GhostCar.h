// The best run of a level driven beside the player: a translucent copy of that run's car (its own model and
// materials, no colliders, body, controller or sounds) placed on the recorded poses against the attempt's clock.
// Poses, not inputs, so a later change to the physics leaves old ghosts as they were driven. Shown while the
// ghost preference is on, and it follows a change of it at once.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/replay/AttemptRecording.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game::replay {

class AttemptRecorder;
class ReplayCar;

class GhostCar : public engine::Component {
public:
    // How much of the car shows through: the alpha its materials are drawn with.
    float opacity = 0.35f;

    // A ghost of the level's best run on a new object "Ghost" in `scene`, playing against `clock`; null (and
    // nothing made) when the level has no best run yet or its car cannot be loaded.
    static GhostCar* SpawnForLevel(engine::Scene& scene, int level, engine::Ref<AttemptRecorder> clock);

    // Builds the translucent model of `run`'s car under this object and plays `run` against `clock`. False, with
    // a log line, when the car's template cannot be loaded.
    bool Load(AttemptRecording run, engine::Ref<AttemptRecorder> clock);

    [[nodiscard]] const AttemptRecording& Run() const { return run; }
    // Whether the model is drawn now.
    [[nodiscard]] bool IsShown() const;
    // The model under this object (null before Load).
    [[nodiscard]] engine::GameObject* Model() const { return model.Get(); }

    // Follows the preference while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame: the pose of the run at the clock's time (the first pose until the clock runs).
    void Update() override;

    static void DescribeFields(engine::FieldList<GhostCar>& fields);

private:
    void Place();
    void ShowModel(bool shown);

    AttemptRecording run;
    engine::Ref<AttemptRecorder> clock;
    engine::Ref<engine::GameObject> model;
    engine::Ref<ReplayCar> drawnCar;  // the model, for its wheels
    engine::Subscription preference;
};

}  // namespace game::replay
