// The level world under the player's accessibility choices: the armed slot's marking has a shape of its own
// that follows the arming, and with haptics off a counted hit (or a mine) no longer vibrates.
#include <memory>
#include <string>
#include <vector>

#include "WorldTestScene.h"
#include "engine/core/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/world/CollisionCar.h"
#include "game/world/FinishPoint.h"
#include "game/world/ListFinishPoint.h"
#include "game/world/Mine.h"
#include "tests/game/core/AccessibilityStore.h"

namespace game::test {
namespace {

class ArmedSlotShapeTest : public WorldTest {
protected:
    // Three slots in the hierarchy levels use (holder / bay / marking with its sprite / slot).
    void SetUp() override {
        WorldTest::SetUp();
        list = scene->CreateGameObject("Slots")->AddComponent<ListFinishPoint>();
        list->armedMarking = engine::Texture::Solid(0, 255, 0);
        list->waitingMarking = engine::Texture::Solid(255, 235, 4);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* holder = scene->CreateGameObject("Holder", &list->GetTransform());
            engine::GameObject* bay = scene->CreateGameObject("Bay", &holder->GetTransform());
            engine::GameObject* marking = scene->CreateGameObject("Marking", &bay->GetTransform());
            sprites.push_back(marking->AddComponent<engine::SpriteRenderer>());
            engine::GameObject* slot = scene->CreateGameObject("Slot", &marking->GetTransform());
            slot->AddComponent<engine::BoxCollider>()->isTrigger = true;
            slot->AddComponent<FinishPoint>();
            list->FinishPoints.emplace_back(slot);
        }
    }
    void ExpectArmed(size_t armed) {
        EXPECT_EQ(list->ArmedSlot(), static_cast<int>(armed));
        for (size_t i = 0; i < sprites.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i + 1));
            const bool target = i == armed;
            EXPECT_EQ(sprites[i]->sprite, target ? list->armedMarking : list->waitingMarking);
            EXPECT_EQ(sprites[i]->color, target ? ListFinishPoint::kTargetColor : ListFinishPoint::kWaitingColor);
            EXPECT_EQ(list->FinishPoints[i].Get()->GetComponent<engine::BoxCollider>()->IsEnabled(), target);
        }
    }
    ListFinishPoint* list = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;
};

TEST_F(ArmedSlotShapeTest, TheArmedSlotHasItsOwnMarkingShapeAndTheShapeMovesWithTheArming) {
    Steps(1);
    ASSERT_NE(list->armedMarking, list->waitingMarking);
    ExpectArmed(0);
    list->ArmSlot(2);
    ExpectArmed(2);
    list->ArmSlot(1);
    ExpectArmed(1);
}

TEST_F(ArmedSlotShapeTest, WithoutMarkingPicturesEachSlotKeepsItsOwnShape) {
    auto own = engine::Texture::Solid(255, 255, 255);
    for (engine::SpriteRenderer* sprite : sprites) sprite->sprite = own;
    list->armedMarking = nullptr;
    list->waitingMarking = nullptr;
    Steps(1);
    for (engine::SpriteRenderer* sprite : sprites) EXPECT_EQ(sprite->sprite, own);
    EXPECT_EQ(sprites[0]->color, ListFinishPoint::kTargetColor) << "the colour still tells";
}

class HapticsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground();
        level = AddLevel();
    }
    AccessibilityStore store;
    FakeWorldLevel* level = nullptr;
};

TEST_F(HapticsTest, AHitOrAMineVibratesOnlyWhileHapticsAreOn) {
    struct Case {
        const char* name;
        bool haptics;
        bool mine;
        int vibrations;
    };
    float x = 0.0f;
    for (const Case c : {Case{"wall, on", true, false, 1}, Case{"wall, off", false, false, 0},
                         Case{"mine, on", true, true, 1}, Case{"mine, off", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        AccessibilityPreferences::SetHaptics(c.haptics);
        level->crashes = level->fails = 0;
        level->shield = false;
        if (c.mine) {
            engine::GameObject* mine = StaticBox("Mine", {x, 0.25f, 4}, {1, 0.5f, 1});
            mine->GetComponent<engine::BoxCollider>()->isTrigger = true;
            mine->AddComponent<Mine>();
        } else {
            StaticBox("Wall", {x, 1, 4}, {4, 2, 0.2f})->AddComponent<CollisionCar>();
        }
        const int before = engine::Device::VibrationCount();
        MakeCar({x, 0, 0});
        Steps(5);
        Drive({0, 0, 4.0f});
        Seconds(2.0f);
        EXPECT_EQ(level->crashes + level->fails, 1) << "the hit counts either way";
        EXPECT_EQ(engine::Device::VibrationCount() - before, c.vibrations);
        x += 40.0f;
    }
}

}  // namespace
}  // namespace game::test
