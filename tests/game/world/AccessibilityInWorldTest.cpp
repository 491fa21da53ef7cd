// The armed slot's marking has a shape of its own that follows the arming, so the target does not rest on
// colour alone.
#include <string>
#include <vector>

#include "WorldTestScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/world/FinishPoint.h"
#include "game/world/ListFinishPoint.h"

namespace game::test {
namespace {

// Builds a ListFinishPoint with three slots and checks the sprite, colour and trigger collider of
// each one after arming. SetUp only wires the objects; each test then runs one step, after which
// the first slot is expected to be the target. ExpectArmed compares the whole row with one index,
// so a slot left armed by an earlier call fails just as a missed target does. The sprites vector
// and the list's FinishPoints are filled in the same loop, so index i means the same slot in both.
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
    // The index counts from zero while the trace prints i + 1, so a failure under "slot 3" belongs
    // to ArmSlot(2).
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
    // Guards the sprite checks: with one and the same texture for both states they would pass
    // whichever slot was armed.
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
    // Cleared before the first step, so arming the first slot finds no picture to assign and has
    // to leave the sprite alone.
    list->armedMarking = nullptr;
    list->waitingMarking = nullptr;
    Steps(1);
    for (engine::SpriteRenderer* sprite : sprites) EXPECT_EQ(sprite->sprite, own);
    EXPECT_EQ(sprites[0]->color, ListFinishPoint::kTargetColor) << "the colour still tells";
}

}  // namespace
}  // namespace game::test
