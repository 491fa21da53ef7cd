// Pair bookkeeping: sorted lists of touching collider pairs and party pairs, diffed after every step.
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsRecords.h"

namespace engine {
namespace {

// Turns Bullet's contact manifolds into enter and exit events. Collect builds a sorted list of
// touching collider pairs, compares it with the previous one and queues the differences; Dispatch
// delivers them later. Triggers are compared per collider pair, but solid contacts per pair of
// parties, a party being a body or a collider without one, so a body with five colliders landing
// on one static floor collider gives a single enter. The lists stay sorted by key, as the binary
// search and the merges need. EndPairsOf makes the same comparison when one collider leaves.
std::uint32_t PartyId(const ColliderRecord& record) { return record.body ? record.body->id : record.id; }

// Key(2, 5) is 0x0000000200000005. Callers pass the smaller id first, so a pair has one key
// whichever way round it was found, and sorting goes by the lower id first.
std::uint64_t Key(std::uint32_t low, std::uint32_t high) { return (static_cast<std::uint64_t>(low) << 32) | high; }

// A party being destroyed reads as gone to handles, yet exists until its removal, which ends its pairs: the
// other party still hears them end, and SendTo skips the departing one.
template <typename T>
T* StillThere(const Ref<T>& party) {
    return static_cast<T*>(RefTable::FindForRemoval(party.Id()));
}

// A collider without a body counts as standing still.
glm::vec3 PreStepVelocity(const ColliderRecord& record) {
    return record.body ? ToGlm(record.body->preStepVelocity) : glm::vec3(0.0f);
}

// Walks the object's components by index over a snapshot of the count, as handlers may add or remove some.
template <typename Call>
void SendTo(GameObject& object, const char* moment, Call call) {
    if (!object.IsActiveInHierarchy() || object.IsBeingDestroyed()) return;
    const int count = object.GetComponentCount();
    // The snapshot keeps components added by a handler from hearing this event, and the live count
    // stops the walk from running past the end when some are removed.
    for (int i = 0; i < count && i < object.GetComponentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        // Checked for each component in turn, as an earlier handler may have disabled or destroyed
        // a later one.
        if (!component || component->IsBeingDestroyed() || !component->IsActiveAndEnabled()) continue;
        CallSafely(*component, moment, [&] { call(*component); });
    }
}

// A party's receivers: its body's object, then the collider's own object when that is another one.
template <typename Call>
void SendToParty(Collider& collider, Rigidbody* body, const char* moment, Call call) {
    GameObject& colliderObject = collider.GetGameObject();
    GameObject* bodyObject = body ? &body->GetGameObject() : nullptr;
    if (bodyObject && bodyObject != &colliderObject) SendTo(*bodyObject, moment, call);
    SendTo(colliderObject, moment, call);
}

}  // namespace

// A binary search in the previous list: Collect replaces `pairs` only at its end, so during a
// collection this still answers for the step before.
bool ContactTracker::WasTouching(std::uint64_t key) const {
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    scratchPairs.clear();
    scratchPoints.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        // The first point's indices stand for the whole manifold when its two colliders are looked
        // up.
        ColliderRecord* c0 = ColliderOf(manifold->getBody0(), first.m_index0);
        ColliderRecord* c1 = ColliderOf(manifold->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        // The collider with the lower id becomes `a`, whatever order Bullet holds the bodies in.
        const bool swapped = c0->id > c1->id;
        Pair pair;
        pair.a = swapped ? c1 : c0;
        pair.b = swapped ? c0 : c1;
        pair.key = Key(pair.a->id, pair.b->id);
        pair.trigger = pair.a->isTrigger || pair.b->isTrigger;
        // Distance is negative on overlap. Points at 0.01 and -0.002 give -0.002, which starts a
        // touch; a lone point at 0.01 can only continue one.
        float closest = manifold->getContactPoint(0).getDistance();
        for (int i = 1; i < count; ++i) closest = std::min(closest, manifold->getContactPoint(i).getDistance());
        // Hysteresis: overlapping starts a touch; any point the manifold still keeps continues it.
        if (!(closest < 0.0f || WasTouching(pair.key))) continue;
        // Points of all pairs lie in one flat list, and each pair remembers its start and count
        // there.
        pair.firstPoint = static_cast<int>(scratchPoints.size());
        pair.pointCount = count;
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Bullet's normal points from body1 towards body0; ours from b towards a.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            // The position is halfway between the two surface points. When the ids swapped the
            // colliders the normal is flipped too, so it still points towards `a`.
            scratchPoints.push_back({0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())),
                                     swapped ? -normal : normal, point.getDistance()});
        }
        scratchPairs.push_back(pair);
    }
    // Two manifolds can name the same collider pair. The stable sort keeps them in the order
    // found, and unique then keeps the first with its points.
    std::stable_sort(scratchPairs.begin(), scratchPairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end(),
                                   [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                       scratchPairs.end());

    // Triggers change per collider pair.
    size_t i = 0;
    size_t j = 0;
    // Merges two sorted lists: a key only in the old one has ended, a key only in the new one has
    // begun, and a shared key is no event. Old {3, 7} against new {7, 9} ends 3 and begins 9.
    while (i < pairs.size() || j < scratchPairs.size()) {
        if (j == scratchPairs.size() || (i < pairs.size() && pairs[i].key < scratchPairs[j].key)) {
            if (pairs[i].trigger) QueueTrigger(EventType::TriggerExit, pairs[i]);
            ++i;
        } else if (i == pairs.size() || scratchPairs[j].key < pairs[i].key) {
            if (scratchPairs[j].trigger) QueueTrigger(EventType::TriggerEnter, scratchPairs[j]);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    BuildParties(scratchPairs, scratchParties);
    DiffParties(parties, scratchParties, scratchPairs, scratchPoints);
    // The swaps come last because WasTouching and both comparisons need the old lists. The old
    // storage becomes the scratch space of the next call.
    std::swap(pairs, scratchPairs);
    std::swap(parties, scratchParties);
    std::swap(points, scratchPoints);
}

// Reduces collider pairs to one entry per pair of parties, leaving triggers out. As `from` is
// sorted and the sort below is stable, the entry kept for a party pair is the one with the lowest
// collider pair key, and its colliders represent the parties in events.
void ContactTracker::BuildParties(const std::vector<Pair>& from, std::vector<PartyPair>& out) const {
    out.clear();
    for (size_t index = 0; index < from.size(); ++index) {
        const Pair& pair = from[index];
        if (pair.trigger) continue;
        const std::uint32_t partyA = PartyId(*pair.a);
        const std::uint32_t partyB = PartyId(*pair.b);
        PartyPair party;
        // Ordered by party id, which can differ from the collider id order inside the pair.
        const bool swapped = partyA > partyB;
        party.a = swapped ? pair.b : pair.a;
        party.b = swapped ? pair.a : pair.b;
        party.key = swapped ? Key(partyB, partyA) : Key(partyA, partyB);
        party.firstPair = static_cast<int>(index);
        out.push_back(party);
    }
    std::stable_sort(out.begin(), out.end(), [](const PartyPair& x, const PartyPair& y) { return x.key < y.key; });
    out.erase(std::unique(out.begin(), out.end(), [](const PartyPair& x, const PartyPair& y) { return x.key == y.key; }),
              out.end());
}

void ContactTracker::DiffParties(const std::vector<PartyPair>& before, const std::vector<PartyPair>& after,
                                 const std::vector<Pair>& afterPairs, const std::vector<Point>& afterPoints) {
    size_t i = 0;
    size_t j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].key < after[j].key)) {
            // An exit is described by the old entry and carries no contact points.
            QueueContact(EventType::ContactExit, before[i], nullptr, nullptr);
            ++i;
        } else if (i == before.size() || after[j].key < before[i].key) {
            QueueContact(EventType::ContactEnter, after[j], &afterPairs, &afterPoints);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
}

// Ends what one collider was touching, before it is detached or changed. A trigger pair ends at
// once, but a solid contact ends only when no other collider pair joins the two parties: with two
// of a body's colliders on the floor, removing the first queues nothing and removing the second
// queues the exit.
void ContactTracker::EndPairsOf(const ColliderRecord& record) {
    bool changed = false;
    for (const Pair& pair : pairs) {
        if (pair.a != &record && pair.b != &record) continue;
        changed = true;
        if (pair.trigger) QueueTrigger(EventType::TriggerExit, pair);
    }
    if (!changed) return;
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const Pair& pair) { return pair.a == &record || pair.b == &record; }),
                pairs.end());
    BuildParties(pairs, scratchParties);
    // Pairs were only removed, so this can queue exits but no enters. `points` stays as it is, and
    // the remaining pairs' indices into it still hold.
    DiffParties(parties, scratchParties, pairs, points);
    // Needed even when no party pair ended, as an old entry may still name the leaving collider as
    // its representative.
    std::swap(parties, scratchParties);
}

void ContactTracker::QueueTrigger(EventType type, const Pair& pair) {
    Event event;
    event.type = type;
    // A is the trigger; when both are (never paired by the filter) the lower id plays the trigger.
    const bool aIsTrigger = pair.a->isTrigger;
    ColliderRecord* trigger = aIsTrigger ? pair.a : pair.b;
    ColliderRecord* other = aIsTrigger ? pair.b : pair.a;
    // Events refer to components through handles rather than to records, so that Deliver can tell
    // later whether a party is still there.
    event.colliderA = trigger->collider;
    event.colliderB = other->collider;
    event.bodyA = trigger->body ? trigger->body->rigidbody : nullptr;
    event.bodyB = other->body ? other->body->rigidbody : nullptr;
    events.push_back(std::move(event));
}

void ContactTracker::QueueContact(EventType type, const PartyPair& party, const std::vector<Pair>* afterPairs,
                                  const std::vector<Point>* afterPoints) {
    Event event;
    event.type = type;
    event.colliderA = party.a->collider;
    event.colliderB = party.b->collider;
    event.bodyA = party.a->body ? party.a->body->rigidbody : nullptr;
    event.bodyB = party.b->body ? party.b->body->rigidbody : nullptr;
    event.velocityA = PreStepVelocity(*party.a);
    event.velocityB = PreStepVelocity(*party.b);
    // Exits pass null lists and so keep `contacts` empty.
    if (afterPairs && afterPoints) {
        // Every touching collider pair of the two parties contributes its points, normals towards party A.
        const std::uint32_t partyA = PartyId(*party.a);
        for (const Pair& pair : *afterPairs) {
            if (pair.trigger) continue;
            const std::uint32_t pa = PartyId(*pair.a);
            const std::uint32_t pb = PartyId(*pair.b);
            const std::uint64_t key = pa < pb ? Key(pa, pb) : Key(pb, pa);
            if (key != party.key) continue;
            // Stored normals point towards pair.a, which may belong to party B. A body with id 9
            // and collider id 2 touching a lone collider with id 5 has collider 2 as pair.a but 5
            // as party A, so its normals are flipped.
            const float sign = pa == partyA ? 1.0f : -1.0f;
            for (int p = 0; p < pair.pointCount; ++p) {
                const Point& point = (*afterPoints)[static_cast<size_t>(pair.firstPoint + p)];
                event.contacts.push_back({point.position, sign * point.normal, point.separation});
            }
        }
    }
    events.push_back(std::move(event));
}

void ContactTracker::Dispatch() {
    // A handler that leads back here returns at once; the outer loop delivers whatever it queued.
    if (dispatching) return;
    dispatching = true;
    // Handlers may queue more (a party deactivated by a handler ends its pairs); they run in this same pass.
    for (size_t i = 0; i < events.size(); ++i) {
        // Moved out first, because a handler that queues an event can make the vector reallocate
        // and leave a reference into it dangling.
        Event event = std::move(events[i]);
        Deliver(event);
    }
    events.clear();
    dispatching = false;
}

void ContactTracker::Deliver(Event& event) {
    Collider* colliderA = StillThere(event.colliderA);
    Collider* colliderB = StillThere(event.colliderB);
    // With either collider gone, neither side is told. A missing body alone only means that its
    // object is not addressed.
    if (!colliderA || !colliderB) return;
    Rigidbody* bodyA = StillThere(event.bodyA);
    Rigidbody* bodyB = StillThere(event.bodyB);
    switch (event.type) {
        case EventType::TriggerEnter:
        case EventType::TriggerExit: {
            const bool enter = event.type == EventType::TriggerEnter;
            const char* moment = enter ? "OnTriggerEnter" : "OnTriggerExit";
            // Each side's handlers receive the other side's collider.
            SendToParty(*colliderA, bodyA, moment, [&](Component& c) {
                enter ? c.OnTriggerEnter(*colliderB) : c.OnTriggerExit(*colliderB);
            });
            SendToParty(*colliderB, bodyB, moment, [&](Component& c) {
                enter ? c.OnTriggerEnter(*colliderA) : c.OnTriggerExit(*colliderA);
            });
            break;
        }
        case EventType::ContactEnter:
        case EventType::ContactExit: {
            const bool enter = event.type == EventType::ContactEnter;
            const char* moment = enter ? "OnCollisionEnter" : "OnCollisionExit";
            Collision seenByA;
            seenByA.collider = colliderB;
            seenByA.rigidbody = bodyB;
            seenByA.gameObject = bodyB ? &bodyB->GetGameObject() : &colliderB->GetGameObject();
            // The other party's velocity minus one's own: if A falls at (0, -3, 0) onto a resting
            // B, A sees (0, 3, 0) and B sees (0, -3, 0).
            seenByA.relativeVelocity = event.velocityB - event.velocityA;
            seenByA.contacts = event.contacts;
            Collision seenByB;
            seenByB.collider = colliderA;
            seenByB.rigidbody = bodyA;
            seenByB.gameObject = bodyA ? &bodyA->GetGameObject() : &colliderA->GetGameObject();
            seenByB.relativeVelocity = event.velocityA - event.velocityB;
            // A's copy was taken above, so the original list can be moved here.
            seenByB.contacts = std::move(event.contacts);
            // The queued normals point towards A; flipped, they point towards B, so each side gets
            // normals pointing at itself.
            for (ContactPoint& point : seenByB.contacts) point.normal = -point.normal;
            SendToParty(*colliderA, bodyA, moment, [&](Component& c) {
                enter ? c.OnCollisionEnter(seenByA) : c.OnCollisionExit(seenByA);
            });
            SendToParty(*colliderB, bodyB, moment, [&](Component& c) {
                enter ? c.OnCollisionEnter(seenByB) : c.OnCollisionExit(seenByB);
            });
            break;
        }
    }
}

}  // namespace engine
