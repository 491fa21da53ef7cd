// One attempt at a level as it was driven: what the car received and where it went, for the best run's ghost
// and for watching an attempt again.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace game::replay {

// The car's body at one moment of the level clock.
struct RecordedPose {
    float time = 0.0f;  // level seconds
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float steerAngle = 0.0f;  // front wheels, degrees
    float wheelTurn = 0.0f;   // wheel spin, degrees, for the look
};

// The car's inputs from `time` on, until the next entry: the same values the controls and the autopilot hand the
// vehicle controller.
struct RecordedInput {
    float time = 0.0f;
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    int gear = 0;

    // Whether the car received the same thing (the time aside): the recorder stores an input only on a change.
    [[nodiscard]] bool SameInputs(const RecordedInput& other) const {
        return gas == other.gas && brake == other.brake && steer == other.steer && handbrake == other.handbrake &&
               gear == other.gear;
    }
};

// A counted hit on an obstacle.
struct RecordedHit {
    float time = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    std::string what;
};

struct AttemptRecording {
    int level = 0;
    std::string car;    // the car's source name ("Car/" + car is its template)
    std::string paint;  // the paint's name, empty for the car's own
    bool completed = false;
    int hitsLeft = 0;
    float levelTime = 0.0f;  // seconds on the level clock when the attempt ended
    std::vector<RecordedPose> poses;  // in time order
    std::vector<RecordedInput> inputs;  // in time order, one per change
    std::vector<RecordedHit> hits;     // in time order

    // The time of the last pose (0 without poses).
    [[nodiscard]] float Duration() const;
    // The pose at `time`, between the two recorded around it (position lerped, rotation slerped, angles lerped);
    // before the first pose the first, after the last the last. An empty recording gives the identity pose.
    [[nodiscard]] RecordedPose PoseAt(float time) const;
};

}  // namespace game::replay
