// What a contact callback is given: the other party, where the two touch and how fast they met.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world
    glm::vec3 normal{0.0f};  // from the other party towards the receiver
    float separation = 0.0f; // negative while the surfaces overlap
};

// Given to OnCollisionEnter/Exit; every pointer is valid for the length of the call only.
struct Collision {
    Collider* collider = nullptr;      // the other party's collider that touches (or last touched)
    GameObject* gameObject = nullptr;  // the other party's body object (its own object when static)
    Rigidbody* rigidbody = nullptr;    // the other party's body; null when static
    glm::vec3 relativeVelocity{0.0f};  // the other party's velocity minus the receiver's, before the step
    std::vector<ContactPoint> contacts;  // empty on exits
};

}  // namespace engine
