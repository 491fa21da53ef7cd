// The instant replay's camera spot: beside the contact, outside every wall, with nothing between it and the point.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "game/replay/ContactShot.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace game::replay {
namespace {

class ContactShotTest : public engine::testing::PhysicsTest {
protected:
    // Independently of ContactShot: rays both ways between the spot and the point meet nothing but `ignored`.
    static bool ClearBetween(const glm::vec3& spot, const glm::vec3& point, const engine::GameObject* ignored) {
        for (const auto& [from, to] : {std::pair{spot, point}, std::pair{point, spot}}) {
            const glm::vec3 line = to - from;
            const float length = glm::length(line);
            for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, line / length, length - 0.1f)) {
                if (ignored && hit.collider->GetTransform().IsChildOf(ignored->GetTransform())) continue;
                return false;
            }
        }
        return true;
    }
};

// A wall along z with its face at x = 0.2; the car touched it at the point from the +x side.
constexpr glm::vec3 kPoint{0.2f, 0.5f, 0.0f};
constexpr glm::vec3 kNormal{1.0f, 0.0f, 0.0f};
// Where the car was three seconds before: 6 m out and 4 m along.
constexpr glm::vec3 kApproach{6.2f, 0.5f, -4.0f};

TEST_F(ContactShotTest, TheSpotSeesTheContactFromTheOpenSideWhateverStandsAround) {
    struct Case {
        const char* name;
        std::vector<std::pair<glm::vec3, glm::vec3>> boxes;  // centre, size: besides the ground and the wall
    };
    const std::vector<Case> cases = {
        {"open lot", {}},
        // Pillars on the first spots tried (25 degrees either side, 8 m out, 1.8 m up).
        {"first spots taken", {{{0.2f + 8.0f * 0.9063f, 2.0f, 8.0f * 0.4226f}, {1.5f, 4.0f, 1.5f}},
                               {{0.2f + 8.0f * 0.9063f, 2.0f, -8.0f * 0.4226f}, {1.5f, 4.0f, 1.5f}}}},
        // A corner: a second wall across the lot 1.5 m along.
        {"corner", {{{3.0f, 1.0f, 1.7f}, {6.0f, 2.0f, 0.4f}}}},
        // A low roof over the lot at 3 m.
        {"under a roof", {{{5.0f, 3.2f, 0.0f}, {10.0f, 0.4f, 20.0f}}}},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh scene per case
        Ground();
        StaticBox("Wall", {0.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 20.0f});
        for (const auto& [centre, size] : c.boxes) StaticBox("Other", centre, size);
        const glm::vec3 spot = ContactShot::Place(kPoint, kNormal, kApproach, nullptr);
        EXPECT_TRUE(ClearBetween(spot, kPoint, nullptr)) << c.name;
        EXPECT_GT(spot.x, kPoint.x) << c.name << ": on the open side of the wall";
        EXPECT_GT(spot.y, kPoint.y) << c.name << ": above the point, looking down at it";
        EXPECT_LT(glm::distance(spot, kPoint), 8.5f) << c.name << ": close enough to see the contact";
    }
}

TEST_F(ContactShotTest, TheSpotFramesTheContactAndWhereTheCarCameFrom) {
    Ground();
    StaticBox("Wall", {0.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 20.0f});
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 approach{6.2f, 0.5f, 4.0f * side};
        const glm::vec3 spot = ContactShot::Place(kPoint, kNormal, approach, nullptr);
        const float degrees = glm::degrees(std::acos(glm::dot(glm::normalize(kPoint - spot), glm::normalize(approach - spot))));
        // The level camera's 55 degrees high view is 85 wide on a 16:9 screen: 40 off its axis is inside it.
        EXPECT_LT(degrees, 40.0f) << "the car's way in is in the picture (side " << side << ")";
    }
}

TEST_F(ContactShotTest, TheCarThatHitIsSeenThroughAndNothingElseIs) {
    Ground();
    StaticBox("Wall", {0.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 20.0f});
    // The car against the wall, and a high wall that leaves only the car's side open below it.
    engine::GameObject* car = StaticBox("Car", {1.2f, 0.7f, 0.0f}, {1.8f, 1.4f, 4.2f});
    const glm::vec3 through = kPoint + glm::vec3(3.0f, 1.0f, 0.0f);  // straight out along the normal
    EXPECT_FALSE(ContactShot::Sees(through, kPoint, nullptr)) << "the car's body stands in the way";
    EXPECT_TRUE(ContactShot::Sees(through, kPoint, car));
    const glm::vec3 spot = ContactShot::Place(kPoint, kNormal, kApproach, car);
    EXPECT_TRUE(ClearBetween(spot, kPoint, car));
}

TEST_F(ContactShotTest, ASpotInsideAWallDoesNotSee) {
    Ground();
    StaticBox("Wall", {0.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 20.0f});
    StaticBox("Block", {3.0f, 1.5f, 0.0f}, {2.0f, 3.0f, 2.0f});
    EXPECT_FALSE(ContactShot::Sees({3.0f, 1.5f, 0.0f}, kPoint, nullptr)) << "a ray from inside misses its box";
    EXPECT_TRUE(ContactShot::Sees({3.0f, 1.5f, 4.0f}, kPoint, nullptr));
}

}  // namespace
}  // namespace game::replay
