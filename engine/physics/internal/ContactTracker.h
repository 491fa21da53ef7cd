// Turns Bullet's contact manifolds into enter and exit events, once per change of a pair, and delivers them.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;

// Pairs are followed collider by collider. Contacts are reported per pair of parties (a body with all its
// colliders, or one static collider): a party pair starts touching when its first collider pair does and stops
// when its last one does. Triggers are reported per collider pair.
// A collider pair starts touching when a contact point overlaps (separation < 0) and keeps touching while its
// manifold keeps any point (Bullet drops points about 2 cm apart), so scraping along a wall is one contact.
class ContactTracker {
public:
    // After a step: reads every manifold and queues the changes.
    void Collect(btCollisionDispatcher& dispatcher);
    // The collider is leaving the world (or its party is changing): its pairs end now and their exits are queued
    // for the next Dispatch, so nothing is called from inside the caller's lifecycle moment.
    void EndPairsOf(const ColliderRecord& record);
    // Delivers the queued events in order, each to the parties that still exist; events queued by handlers (a
    // party deactivated by a handler) are delivered in the same pass. A call while already delivering does nothing.
    void Dispatch();
    // For tests and diagnostics: collider pairs touching after the last step.
    [[nodiscard]] int GetTouchingPairCount() const { return static_cast<int>(pairs.size()); }

private:
    struct Pair {
        std::uint64_t key = 0;
        ColliderRecord* a = nullptr;  // the lower id
        ColliderRecord* b = nullptr;
        bool trigger = false;
        int firstPoint = 0;
        int pointCount = 0;
    };
    struct PartyPair {
        std::uint64_t key = 0;
        ColliderRecord* a = nullptr;  // a collider of the party with the lower id
        ColliderRecord* b = nullptr;
        int firstPair = 0;  // into `pairs` (current list) when built from it
    };
    struct Point {
        glm::vec3 position;
        glm::vec3 normal;  // from b towards a
        float separation;
    };
    enum class EventType { ContactEnter, ContactExit, TriggerEnter, TriggerExit };
    struct Event {
        EventType type = EventType::ContactEnter;
        Ref<Collider> colliderA, colliderB;  // triggers: A is the trigger
        Ref<Rigidbody> bodyA, bodyB;
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
        std::vector<ContactPoint> contacts;  // as seen by A
    };

    [[nodiscard]] bool WasTouching(std::uint64_t key) const;
    void BuildParties(const std::vector<Pair>& from, std::vector<PartyPair>& out) const;
    void DiffParties(const std::vector<PartyPair>& before, const std::vector<PartyPair>& after,
                     const std::vector<Pair>& afterPairs, const std::vector<Point>& afterPoints);
    void QueueTrigger(EventType type, const Pair& pair);
    void QueueContact(EventType type, const PartyPair& party, const std::vector<Pair>* afterPairs,
                      const std::vector<Point>* afterPoints);
    void Deliver(Event& event);

    std::vector<Pair> pairs;            // touching after the last step, sorted by key
    std::vector<PartyPair> parties;     // touching party pairs, sorted by key
    std::vector<Point> points;          // the points of `pairs`
    std::vector<Pair> scratchPairs;
    std::vector<PartyPair> scratchParties;
    std::vector<Point> scratchPoints;
    std::vector<Event> events;
    bool dispatching = false;
};

}  // namespace engine
