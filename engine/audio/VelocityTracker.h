// Works out an object's velocity from where it is each frame, for the Doppler shift of what it plays or hears.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine {

class VelocityTracker {
public:
    // The velocity since the last call; zero on the first call and for frames that take no time (time scale 0).
    glm::vec3 Update(const glm::vec3& position, float deltaSeconds) {
        glm::vec3 velocity(0.0f);
        if (last && deltaSeconds > 0.0f) velocity = (position - *last) / deltaSeconds;
        last = position;
        return velocity;
    }
    // Forgets the last place, so a jump (re-enabling, teleporting) is not heard as speed.
    void Reset() { last.reset(); }

private:
    std::optional<glm::vec3> last;
};

}  // namespace engine
