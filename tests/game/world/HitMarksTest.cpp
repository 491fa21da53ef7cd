// Hit marks with a real car: where the physics reported the contact, a mark on the obstacle's face and one on
// the car's body, which rides along with the car while the obstacle's stays with the obstacle (a pushed cone
// takes its mark along), both fading out and gone after a second and a half.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "FakeWorldLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/CollisionCar.h"
#include "game/world/HitMarks.h"
#include "tests/game/vehicle/CarWorld.h"
#include "tests/game/vehicle/FakeLevel.h"

namespace game::test {
namespace {

struct Obstacle {
    const char* what;
    bool pushed;  // a light prop the car takes along
};
void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.what; }

// Where a point sits in an object's frame without its scale (the props are non-uniformly scaled).
glm::vec3 InFrame(const engine::GameObject& object, const glm::vec3& point) {
    const engine::Transform& frame = object.GetTransform();
    return glm::inverse(frame.GetRotation()) * (point - frame.GetPosition());
}

glm::vec3 Faces(const engine::GameObject& mark) { return mark.GetTransform().GetRotation() * glm::vec3(0, 0, -1); }

float Alpha(const engine::GameObject& mark) {
    engine::MaterialPropertyBlock block;
    mark.GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
    return block.GetColor(engine::Material::kColorProperty).a;
}

class HitMarksTest : public CarWorld, public ::testing::WithParamInterface<Obstacle> {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        scene = engine.GetSceneManager().GetActiveScene();
        level = scene->CreateGameObject("Level")->AddComponent<FakeWorldLevel>();
        clock = level->GetGameObject().AddComponent<FakeLevel>();
        engine::Link<VehicleLevelLink>::Provide(clock, clock);
        marks = scene->CreateGameObject("HitMarks")->AddComponent<HitMarks>();
    }

    // A wall across the way 6 m ahead, or a cone prop standing there.
    engine::GameObject* Place(const Obstacle& obstacle) {
        if (obstacle.pushed) {
            engine::GameObject* cone = engine::Resources::Instantiate("GameItem/Props/Cone");
            if (cone) cone->GetTransform().SetPosition({0.3f, 0.3f, 6.0f});
            return cone;
        }
        engine::GameObject* wall = scene->CreateGameObject("Wall");
        wall->GetTransform().SetPosition({0, 0.75f, 6.2f});
        wall->AddComponent<engine::BoxCollider>()->size = {8, 1.5f, 0.4f};
        wall->AddComponent<CollisionCar>()->what = "wall";
        return wall;
    }

    engine::Scene* scene = nullptr;
    FakeWorldLevel* level = nullptr;
    FakeLevel* clock = nullptr;
    HitMarks* marks = nullptr;
};

TEST_P(HitMarksTest, ACountedHitMarksTheContactPointOnTheObstacleAndOnTheCarWhichCarriesItsMarkAlong) {
    const Obstacle& kind = GetParam();
    engine::GameObject* obstacle = Place(kind);
    ASSERT_NE(obstacle, nullptr);
    std::vector<CarHit> hits;
    engine::Subscription listening(CollisionCar::Hit, [&](const CarHit& hit) { hits.push_back(hit); });
    Spawn();
    WaitForEngine();
    for (int frame = 0; frame < 300 && hits.empty(); ++frame) {
        Drive(1.0 / 60.0, [](Valtro_CarControllerV3& controller) { controller.gasInput = 1.0f; });
    }
    ASSERT_EQ(hits.size(), 1u) << "the car reached the " << kind.what;
    const CarHit hit = hits[0];
    EXPECT_EQ(hit.what, kind.what);
    ASSERT_EQ(hit.car, &car->GetGameObject());

    std::vector<engine::GameObject*> shown = marks->Marks();
    ASSERT_EQ(shown.size(), 2u) << "one on the obstacle, one on the car";
    engine::GameObject& onObstacle = *shown[0];
    engine::GameObject& onCar = *shown[1];
    EXPECT_LT(glm::distance(onObstacle.GetTransform().GetPosition(), hit.point), 0.03f);
    EXPECT_LT(glm::distance(onCar.GetTransform().GetPosition(), hit.point), 0.03f);
    EXPECT_GT(glm::dot(Faces(onObstacle), hit.normal), 0.99f) << "out of the obstacle's face";
    EXPECT_LT(glm::dot(Faces(onCar), hit.normal), -0.99f) << "out of the car's body";
    EXPECT_EQ(onCar.GetTransform().GetParent(), &car->GetTransform()) << "the car's mark is the car's";
    EXPECT_EQ(onObstacle.GetTransform().GetParent(), nullptr);

    const glm::vec3 onCarInCar = car->GetTransform().InverseTransformPoint(onCar.GetTransform().GetPosition());
    const glm::vec3 onObstacleInObstacle = InFrame(*obstacle, onObstacle.GetTransform().GetPosition());
    const glm::vec3 obstacleAtHit = obstacle->GetTransform().GetPosition();
    // Backed off (a pushed cone rolls on a little first), the car takes its mark along and leaves the other.
    Drive(0.5, [this](Valtro_CarControllerV3& controller) {
        controller.gasInput = 0.0f;
        body->SetVelocity({0, body->GetVelocity().y, -2.0f});
    });
    ASSERT_EQ(marks->Marks().size(), 2u);
    EXPECT_GT(glm::distance(onCar.GetTransform().GetPosition(), hit.point), 0.5f) << "the car moved away";
    EXPECT_LT(glm::distance(car->GetTransform().InverseTransformPoint(onCar.GetTransform().GetPosition()), onCarInCar),
              0.002f);
    EXPECT_LT(glm::distance(InFrame(*obstacle, onObstacle.GetTransform().GetPosition()), onObstacleInObstacle), 0.002f)
        << "the obstacle's mark stays where it was hit on the obstacle";
    if (kind.pushed) {
        EXPECT_GT(glm::distance(obstacle->GetTransform().GetPosition(), obstacleAtHit), 0.05f) << "the cone was pushed";
    } else {
        EXPECT_LT(glm::distance(onObstacle.GetTransform().GetPosition(), hit.point), 0.03f);
    }

    // A second after the hit both are half faded; after a second and a half they are gone, from the car too.
    Drive(0.5);
    for (engine::GameObject* mark : marks->Marks()) {
        EXPECT_GT(Alpha(*mark), 0.3f);
        EXPECT_LT(Alpha(*mark), 0.7f);
    }
    Drive(0.55);
    EXPECT_TRUE(marks->Marks().empty());
    EXPECT_EQ(scene->Find("HitMark"), nullptr);
    EXPECT_EQ(car->GetTransform().Find("HitMark"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, HitMarksTest, ::testing::Values(Obstacle{"wall", false}, Obstacle{"cone", true}),
                         [](const ::testing::TestParamInfo<Obstacle>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace game::test
