// What the level world's components (slots, obstacles, hazards, lifts, the opening camera sweep) ask of the
// open level. The level controller provides it through engine::Link while it runs the level, so the world
// does not depend on the level.
#pragma once

namespace game {

class WorldLevelLink {
public:
    virtual ~WorldLevelLink() = default;
    // The car has parked on the armed slot; repeats are ignored.
    virtual void CompleteLevel() = 0;
    // The car took a counted hit.
    virtual void CrashCar() = 0;
    // The attempt failed (a hazard, or the hits ran out).
    virtual void FailLevel() = 0;
    // While true, hits and hazards are ignored.
    [[nodiscard]] virtual bool IsShielded() const = 0;
    // Freezes (true) or releases (false) the car: engine, body constraints and the body collider object.
    virtual void PauseCar(bool isPause) = 0;
    // The opening camera sweep has ended: start the car and show the controls.
    virtual void StartLevel() = 0;
};

}  // namespace game
