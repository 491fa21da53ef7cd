// Parking slots and obstacles: hits counted once per touch, re-arming only after a clean leave, the shield,
// the red flash on the obstacle's own renderer, and the slot list that arms slot 1 and numbers the rest.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WorldTestScene.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/CollisionCar.h"
#include "game/world/FinishPoint.h"
#include "game/world/HitKinds.h"
#include "game/world/HitMarks.h"
#include "game/world/ListFinishPoint.h"
#include "game/world/ob.h"

namespace game::test {
namespace {

// Reads the colour from the renderer's property block and not from its material, so a test can
// tell a tint on this one renderer from a change to the material that the walls share.
engine::Color Tint(const engine::Renderer& renderer, const std::string& property = "_DiffuseColor") {
    engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    return block.GetColor(property);
}

class ObstacleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground();
        level = AddLevel();
        shared = std::make_shared<engine::Material>();
    }
    // A wall along z at x = 0 whose renderer shares one material with every other wall.
    CollisionCar* Wall(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        // The position is the box's centre: a wall 0.2 thick at x = 0 has its faces at x = -0.1
        // and 0.1, which the contact checks rely on.
        engine::GameObject* wall = StaticBox(name, position, size);
        wall->AddComponent<engine::MeshRenderer>()->materials = {shared};
        return wall->AddComponent<CollisionCar>();
    }
    FakeWorldLevel* level = nullptr;
    std::shared_ptr<engine::Material> shared;
};

// Follows one wall through a long touch, a clean leave and a second touch. The crash count, the
// vibration and the flash must agree on what a hit is, and FlashSteps adds up over hits: three for
// the first, then one more.
TEST_F(ObstacleTest, AScrapeIsOneHitAndATouchAfterLeavingIsASecondWithASingleFlash) {
    CollisionCar* wall = Wall("Wall", {0, 1, 0}, {0.2f, 2, 60});
    auto* renderer = wall->GetGameObject().GetComponent<engine::MeshRenderer>();
    MakeCar({-1.05f, 0, -25});
    // Read before the hit and subtracted later, because the count is a static total that may
    // already include vibrations from elsewhere.
    const int vibrations = engine::Device::VibrationCount();
    Steps(5);
    Drive({1.0f, 0, 6.0f});  // into the wall while sliding along it for 40 m
    // Short enough to catch the first red phase, so the car must start almost touching the wall
    // for the hit to fall inside this time.
    Seconds(0.1f);
    EXPECT_EQ(level->crashes, 1);
    EXPECT_EQ(Tint(*renderer), engine::Color::Red()) << "the flash starts at the hit";
    Seconds(6.0f);
    EXPECT_EQ(level->crashes, 1) << "one scrape, one hit";
    EXPECT_EQ(engine::Device::VibrationCount() - vibrations, 1);
    EXPECT_EQ(wall->FlashSteps(), 3) << "three red flashes over 0.75 s";
    EXPECT_EQ(Tint(*renderer), engine::Color::White());
    EXPECT_EQ(shared->GetColor("_DiffuseColor"), engine::Color::White()) << "the shared material is untouched";

    // Backing off at 3 m/s for half a second opens a gap of about 1.5 m. The return below runs for
    // 0.8 s, up to 2.4 m, so it is sure to close that gap.
    Drive({-3.0f, 0, 0});
    Seconds(0.5f);
    EXPECT_TRUE(wall->IsArmed());
    Drive({3.0f, 0, 0});
    Seconds(0.8f);
    EXPECT_EQ(level->crashes, 2);
    Seconds(1.0f);
    EXPECT_EQ(wall->FlashSteps(), 4) << "a later hit flashes once";
    EXPECT_EQ(Tint(*renderer), engine::Color::White());
}

TEST_F(ObstacleTest, ACountedHitIsAnnouncedOnceWithTheContactOnTheFaceTheCarTouchedAndWhatWasHit) {
    CollisionCar* wall = Wall("Wall", {0, 1, 0}, {0.2f, 2, 60});
    wall->what = "wall";
    std::vector<CarHit> hits;
    // The listener writes into hits by reference. Since the subscription is declared after the
    // vector, it is destroyed first and can't write into a vector that is gone.
    engine::Subscription listening(CollisionCar::Hit, [&](const CarHit& hit) { hits.push_back(hit); });
    MakeCar({-1.05f, 0, -25});
    Steps(5);
    Drive({1.0f, 0, 6.0f});
    Seconds(3.0f);
    ASSERT_EQ(hits.size(), 1u) << "a scrape is announced once, as it is counted once";
    EXPECT_EQ(level->crashes, 1);
    EXPECT_EQ(hits[0].what, "wall");
    EXPECT_EQ(hits[0].obstacle, &wall->GetGameObject());
    // The car comes from negative x, so it touches the face at -0.1, half the wall's thickness
    // from its centre. The normal must point back along negative x.
    EXPECT_NEAR(hits[0].point.x, -0.1f, 0.05f) << "on the wall's face towards the car";
    EXPECT_GT(hits[0].point.y, 0.0f);
    EXPECT_LT(hits[0].normal.x, -0.9f) << "from the wall towards the car";
}

TEST_F(ObstacleTest, TheFlashIsRedWhiteRedOnFixedStepsOfAQuarterSecondAndAHalf) {
    CollisionCar* wall = Wall("Wall", {0, 1, 10}, {1, 1, 1});
    auto* renderer = wall->GetGameObject().GetComponent<engine::MeshRenderer>();
    Steps(1);
    // Starting the flash directly leaves the car and the hit rules out, so only the timing of the
    // colours is under test.
    wall->ChangeRed();
    const std::vector<engine::Color> expected = {engine::Color::Red(), engine::Color::White(), engine::Color::Red(),
                                                 engine::Color::White(), engine::Color::Red(), engine::Color::White(),
                                                 engine::Color::White()};
    // Each colour is read before the frames run, so the samples fall at 0, 0.15, 0.3 and so on up
    // to 0.9 s. Red shows at 0, 0.3 and 0.6 s; the two whites at the end show that no fourth flash
    // follows.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Tint(*renderer), expected[i]) << "at " << 0.15 * double(i) << " s";
        engine.RunFrames(3, 0.05f);  // 0.15 s
    }
    EXPECT_EQ(wall->FlashSteps(), 3);
}

// Walks the wall through its armed states. A shielded touch leaves it armed, a counted hit disarms
// it, and only a leave with the shield down arms it again. A leave under the shield therefore
// costs one further touch, which goes uncounted, before the next clean leave puts things right.
TEST_F(ObstacleTest, ShieldedHitsNeitherCountNorFlashAndALeaveUnderTheShieldKeepsTheWallDisarmed) {
    CollisionCar* wall = Wall("Wall", {0, 1, 0}, {0.2f, 2, 20});
    MakeCar({-2.0f, 0, 0});
    Steps(5);
    level->shield = true;
    Drive({3.0f, 0, 0});
    Seconds(0.8f);
    EXPECT_EQ(level->crashes, 0);
    EXPECT_EQ(wall->FlashSteps(), 0);
    EXPECT_TRUE(wall->IsArmed()) << "an uncounted touch leaves it armed";

    // A counted hit, then a leave while the shield is up: the wall stays disarmed.
    Drive({-3.0f, 0, 0});
    Seconds(0.5f);
    // The shield drops only once the car is away from the wall, so the next touch is an ordinary
    // one from its first moment.
    level->shield = false;
    Drive({3.0f, 0, 0});
    Seconds(0.8f);
    ASSERT_EQ(level->crashes, 1);
    // The order matters: the shield goes up while the car still touches the wall, so the leave
    // that follows happens under it and does not re-arm.
    level->shield = true;
    Drive({-3.0f, 0, 0});
    Seconds(0.5f);
    level->shield = false;
    EXPECT_FALSE(wall->IsArmed());
    Drive({3.0f, 0, 0});
    Seconds(0.8f);
    EXPECT_EQ(level->crashes, 1) << "the first touch after the shield does not count";
    // This leave has no shield, so it arms the wall although the touch before it was not counted.
    Drive({-3.0f, 0, 0});
    Seconds(0.5f);
    Drive({3.0f, 0, 0});
    Seconds(0.8f);
    EXPECT_EQ(level->crashes, 2) << "the touch after a clean leave does";

    // Re-activation arms it too.
    level->shield = true;
    Drive({-3.0f, 0, 0});
    Seconds(0.5f);
    level->shield = false;
    ASSERT_FALSE(wall->IsArmed());
    // The wall was left disarmed under the shield again, so switching the object off and on is the
    // only thing here that can arm it.
    wall->GetGameObject().SetActive(false);
    wall->GetGameObject().SetActive(true);
    EXPECT_TRUE(wall->IsArmed());
}

TEST_F(ObstacleTest, AnythingButTheCarAndAnyTouchWithoutALevelChangeNothing) {
    CollisionCar* wall = Wall("Wall", {0, 1, 0}, {0.2f, 2, 20});
    engine::GameObject* crate = StaticBox("Crate", {-2.0f, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<engine::Rigidbody>()->mass = 50.0f;
    // The velocity is set again whenever the step runs, so neither friction nor the wall stops the
    // crate from pressing on. Its near side starts 1.4 m from the wall's face, which it covers in
    // about half a second.
    crate->AddComponent<StepDriver>()->step = [crate] {
        crate->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
    };
    Seconds(1.0f);
    EXPECT_EQ(level->crashes, 0) << "a moving prop is not the car";
    EXPECT_EQ(wall->FlashSteps(), 0);

    // From here on the level pointer is dangling, so the rest looks only at the wall. The step
    // lets the removal take effect before a car arrives.
    engine::GameObject::Destroy(&level->GetGameObject());
    Steps(1);
    // Five metres along the wall from the crate, so the car has a free way to it.
    MakeCar({-3.0f, 0, 5});
    Drive({3.0f, 0, 0});
    Seconds(1.0f);
    EXPECT_EQ(wall->FlashSteps(), 0) << "without a level obstacles do nothing";
    EXPECT_TRUE(wall->IsArmed());
}

TEST_F(ObstacleTest, AWallWhoseMaterialLacksTheColourStillCountsTheHit) {
    CollisionCar* wall = Wall("Wall", {0, 1, 0}, {0.2f, 2, 20});
    // Points the flash at a colour property that the shared material does not have; counting the
    // hit must not depend on being able to show it.
    wall->colorParam = "_NoSuchColour";
    MakeCar({-3.0f, 0, 0});
    Drive({3.0f, 0, 0});
    Seconds(1.0f);
    EXPECT_EQ(level->crashes, 1);
}

// Tells one long push from two separate touches. At 4 m/s for 3.5 s the car covers about 14 m, so
// a cone that began at z = 6 must end beyond 12 if it was carried along and not run over.
TEST_F(ObstacleTest, ACarPushingAConeAlongIsOneHitAndTheConeGoesWhereItIsPushed) {
    engine::GameObject* cone = engine::Resources::Instantiate("GameItem/Props/Cone");
    ASSERT_NE(cone, nullptr);
    cone->GetTransform().SetPosition({0, 0.3f, 6});
    MakeCar({0, 0, 0});
    Steps(5);
    Drive({0, 0, 4.0f});
    Seconds(1.5f);
    EXPECT_EQ(level->crashes, 1) << "the cone counts";
    Seconds(2.0f);
    EXPECT_EQ(level->crashes, 1) << "pushed along, it rattles on the bumper without counting again";
    EXPECT_GT(cone->GetTransform().GetPosition().z, 12.0f) << "the light cone went along";
    // Driving goes off before the velocity is zeroed, so that the car really rests and the pause
    // counts as having left the cone.
    car.driven = false;
    car.body->SetVelocity({0, 0, 0});
    Seconds(2.0f);
    Drive({0, 0, 2.0f});
    Seconds(1.5f);
    EXPECT_EQ(level->crashes, 2) << "touched again after a rest, it counts again";
}

TEST_F(ObstacleTest, AScrapeLeavesOneMarkOnTheWallAndOneOnTheCarWhichFadeWhileTheCarScrapesOn) {
    Wall("Wall", {0, 1, 0}, {0.2f, 2, 60})->what = "wall";
    auto* marks = scene->CreateGameObject("HitMarks")->AddComponent<HitMarks>();
    MakeCar({-1.05f, 0, -25});
    Steps(5);
    Drive({1.0f, 0, 6.0f});
    // The marks are gone long before the six seconds end, so the highest number seen is kept on
    // the way: a second pair during the scrape would raise it above two.
    size_t most = 0;
    for (int step = 0; step < 300; ++step) {  // 6 s along the wall
        Steps(1);
        most = std::max(most, marks->Marks().size());
    }
    EXPECT_EQ(level->crashes, 1);
    EXPECT_EQ(most, 2u) << "one touch, one pair of marks";
    EXPECT_TRUE(marks->Marks().empty()) << "faded while the car still scraped on";
    // Shows that the marks faded during contact, not because the car had drifted away or passed
    // through the wall.
    EXPECT_LT(car.Position().x, -0.9f) << "still against the wall";
}

TEST_F(ObstacleTest, MarksGoWhenTheirComponentDoesAndNothingListensOnceTheLevelHasClosed) {
    Wall("Wall", {0, 1, 0}, {0.2f, 2, 20});
    engine::GameObject* holder = scene->CreateGameObject("HitMarks");
    auto* marks = holder->AddComponent<HitMarks>();
    MakeCar({-2.0f, 0, 0});
    Drive({3.0f, 0, 0});
    Seconds(0.5f);
    ASSERT_EQ(level->crashes, 1);
    ASSERT_EQ(marks->Marks().size(), 2u);
    // Hit is shared by all obstacles and may have other listeners, so the test compares counts
    // instead of expecting zero. This reading includes the active HitMarks; without it the count
    // is one lower.
    const int listeners = CollisionCar::Hit.Count();
    holder->SetActive(false);
    Steps(1);
    EXPECT_TRUE(marks->Marks().empty());
    EXPECT_EQ(scene->Find("HitMark"), nullptr);
    EXPECT_EQ(car.root->GetTransform().Find("HitMark"), nullptr) << "the car keeps none of them";
    EXPECT_EQ(CollisionCar::Hit.Count(), listeners - 1);

    // Switching the holder on again must subscribe it again, or the second hit would leave no
    // marks. The level is then closed with the component active and its marks showing, the harder
    // case for letting go of the signal.
    holder->SetActive(true);
    Drive({-3.0f, 0, 0});
    Seconds(0.5f);
    Drive({3.0f, 0, 0});
    Seconds(0.8f);
    ASSERT_EQ(level->crashes, 2);
    ASSERT_EQ(marks->Marks().size(), 2u);
    engine.GetSceneManager().Register("Next", 1, [](engine::Scene&) {});
    ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Next"));
    Steps(1);
    EXPECT_EQ(CollisionCar::Hit.Count(), listeners - 1) << "the closed level's marks listen no more";
}

// A car rubbing along a level's wall or parked car parts from it for a moment and touches again; that is one
// scrape. Only a car that has really backed away counts again.
TEST_F(ObstacleTest, ALevelsObstacleTouchedAgainRightAfterAScrapeCountsItOnce) {
    engine::GameObject* layout = engine::Resources::Instantiate("Data/Levels/Lv 42");
    ASSERT_NE(layout, nullptr);
    // Minus one stands for no parked car found and is caught by the check below. With several
    // parked cars, the delay of the last one is used.
    float levelRearm = -1.0f;
    for (const CollisionCar* obstacle : layout->GetComponentsInChildren<CollisionCar>(true)) {
        if (obstacle->what == "parked car") levelRearm = obstacle->rearmDelay;
    }
    engine::GameObject::Destroy(layout);
    ASSERT_GE(levelRearm, 0.0f) << "level 42 has parked cars";
    CollisionCar* wall = Wall("Wall", {0, 1, 10}, {6, 2, 0.2f});
    // The plain test wall takes over the delay of a real level, so the test follows the level data
    // and not the component's default.
    wall->rearmDelay = levelRearm;
    MakeCar({0, 0, 5});
    Steps(5);
    // A round drives up to 1.8 m forward and 0.2 m back, so the car works its way to the wall and
    // then leaves it only briefly. The re-arm delay has to outlast those gaps.
    for (int rub = 0; rub < 5; ++rub) {  // on and off the wall, parting for a fifth of a second each time
        Drive({0, 0, 3.0f});
        Seconds(0.6f);
        Drive({0, 0, -1.0f});
        Seconds(0.2f);
    }
    EXPECT_EQ(level->crashes, 1) << "one scrape";
    // Half a second of backing off at 2 m/s makes a gap of about a metre, and the rest adds 1.5 s,
    // so the car is away far longer than in any rub.
    Drive({0, 0, -2.0f});
    Seconds(0.5f);
    car.driven = false;
    car.body->SetVelocity({0, 0, 0});
    Seconds(1.5f);
    Drive({0, 0, 3.0f});
    Seconds(1.0f);
    EXPECT_EQ(level->crashes, 2) << "backed away and come again, it counts again";
}

// Every obstacle of every level, and the light props, says what it is in words the player has a text for.
TEST_F(WorldTest, EveryObstacleOfEveryLevelAndEveryPropIsAKnownKind) {
    std::vector<std::string> paths = {"GameItem/Props/Cone", "GameItem/Props/Barrier"};
    for (int number = 1; number <= 49; ++number) paths.push_back("Data/Levels/Lv " + std::to_string(number));
    int obstacles = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::GameObject* layout = engine::Resources::Instantiate(path);
        ASSERT_NE(layout, nullptr);
        const std::vector<CollisionCar*> found = layout->GetComponentsInChildren<CollisionCar>(true);
        EXPECT_FALSE(found.empty());
        for (const CollisionCar* obstacle : found) {
            EXPECT_TRUE(HitKinds::IsKnown(obstacle->what)) << obstacle->GetGameObject().name << ": " << obstacle->what;
            // A kind left at its default would simply read as the general obstacle text, so it has
            // to be ruled out by name.
            EXPECT_NE(obstacle->what, "obstacle") << obstacle->GetGameObject().name << " keeps the default kind";
        }
        obstacles += static_cast<int>(found.size());
        // Each layout goes before the next one loads, and the step lets that happen, so 49 levels
        // never stand in the scene together.
        engine::GameObject::Destroy(layout);
        Steps(1);
    }
    // Guards against a search that finds next to nothing: more than 196 obstacles means over four
    // per level on average.
    EXPECT_GT(obstacles, 49 * 4);
}

TEST(HitKindsTest, KindsNameTheirTextAndAnUnknownKindReadsAsAnObstacleWithOneWarning) {
    const struct {
        const char* what;
        const char* key;
    } cases[] = {{"cone", "hits.cone"}, {"parked car", "hits.parkedCar"}, {"obstacle", "hits.obstacle"}};
    for (const auto& c : cases) EXPECT_EQ(HitKinds::TextKey(c.what), c.key) << c.what;
    // The capture begins after the known kinds were looked up, so the warning it holds can only
    // come from the unknown one.
    engine::LogCapture log;
    EXPECT_EQ(HitKinds::TextKey("trampoline"), "hits.obstacle");
    EXPECT_TRUE(log.Contains("unknown obstacle kind 'trampoline'"));
}

// A level's slot list: list -> holder -> bay -> marking (sprite) -> slot (box collider, FinishPoint).
class SlotTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Ground();
        level = AddLevel();
        engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<ob>();
        // The list starts empty. Tests add their slots before the first step, because arming and
        // numbering happen once the list begins to run.
        list = scene->CreateGameObject("Slots")->AddComponent<ListFinishPoint>();
    }
    // Builds the chain from the outside in, since each object needs its parent. The slot's box is
    // 1 m high and centred 0.5 m up, so it stands on the ground, and it is a trigger the car can
    // drive into. The holder's number is the count before adding, so the first is Holder0.
    engine::GameObject* AddSlot(const glm::vec3& position) {
        const int index = static_cast<int>(list->FinishPoints.size());
        engine::GameObject* holder = scene->CreateGameObject("Holder" + std::to_string(index), &list->GetTransform());
        engine::GameObject* bay = scene->CreateGameObject("Bay", &holder->GetTransform());
        engine::GameObject* marking = scene->CreateGameObject("Marking", &bay->GetTransform());
        marking->GetTransform().SetPosition(position + glm::vec3(0, 0.01f, 0));
        marking->AddComponent<engine::SpriteRenderer>()->size = {2.6f, 5.2f};
        engine::GameObject* slot = scene->CreateGameObject("Slot", &marking->GetTransform());
        slot->GetTransform().SetPosition(position + glm::vec3(0, 0.5f, 0));
        auto* box = slot->AddComponent<engine::BoxCollider>();
        box->size = {2.4f, 1.0f, 4.8f};
        box->isTrigger = true;
        slot->AddComponent<FinishPoint>();
        list->FinishPoints.emplace_back(slot);
        return slot;
    }
    static engine::Color SpriteColour(const engine::GameObject* slot) {
        // The slot has no sprite of its own, so the search upwards ends at its marking, whose
        // colour shows whether the slot is armed.
        return slot->GetComponentInParent<engine::SpriteRenderer>()->color;
    }
    FakeWorldLevel* level = nullptr;
    ob* camera = nullptr;
    ListFinishPoint* list = nullptr;
};

TEST_F(SlotTest, OnlySlotOneIsArmedAndEverySlotCarriesItsNumberOverItsMarking) {
    engine::GameObject* slots[3] = {AddSlot({0, 0, 10}), AddSlot({5, 0, 10}), AddSlot({10, 0, 10})};
    Steps(2);
    ASSERT_EQ(list->Numbers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(SpriteColour(slots[i]), i == 0 ? ListFinishPoint::kTargetColor : ListFinishPoint::kWaitingColor);
        // A waiting slot has its collider switched off, which is why driving into slot 2 further
        // down completes nothing.
        EXPECT_EQ(slots[i]->GetComponent<engine::BoxCollider>()->IsEnabled(), i == 0);
        engine::GameObject* number = list->Numbers[i].Get();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->name, "Number " + std::to_string(i + 1));
        // Three steps up from the slot: marking, bay, holder. The number hangs on the holder,
        // beside the bay and not under the marking.
        const engine::Transform* holder = slots[i]->GetTransform().GetParent()->GetParent()->GetParent();
        EXPECT_EQ(number->GetTransform().GetParent(), holder);
        const glm::vec3 marking = slots[i]->GetTransform().GetParent()->GetPosition();
        const glm::vec3 at = number->GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(at.x, marking.x);
        EXPECT_FLOAT_EQ(at.z, marking.z);
        // The marking lies at 0.01 m, so the number floats at 0.26 m.
        EXPECT_NEAR(at.y, marking.y + 0.25f, 1e-5f);
        EXPECT_NEAR(number->GetTransform().GetLossyScale().x, 1.2f, 1e-5f);
    }

    // Driving into slot 2 does nothing; slot 1 completes once, however long the car rests on it.
    MakeCar({5, 0, 0});
    Drive({0, 0, 5.0f});
    Seconds(2.0f);
    EXPECT_EQ(level->completes, 0);
    EXPECT_FALSE(camera->autoRotateOn);
    // Puts the car 6 m before the centre of slot 1. At 3 m/s for 3 s it could go 9 m, so without
    // the freeze it would run on past the slot's middle.
    car.root->GetTransform().SetPosition({0, 0.5f, 4});
    Drive({0, 0, 3.0f});
    Seconds(3.0f);
    EXPECT_EQ(level->completes, 1);
    EXPECT_TRUE(slots[0]->GetComponent<FinishPoint>()->IsReached());
    EXPECT_TRUE(car.body->isKinematic) << "the car freezes where it stands";
    EXPECT_TRUE(camera->autoRotateOn) << "the camera circles the parked car";
    // The freeze is lifted and the car put back before the slot, so it can arrive a second time;
    // the reached slot must ignore it.
    car.body->SetKinematic(false);
    car.root->GetTransform().SetPosition({0, 0.5f, 4});
    Seconds(3.0f);
    EXPECT_EQ(level->completes, 1) << "a second arrival changes nothing";
}

TEST_F(SlotTest, ASolidSlotCompletesOnContactAndAListWithoutSlotsDoesNothing) {
    engine::GameObject* slot = AddSlot({0, 0, 10});
    // The slot is reshaped before the first step: no longer a trigger but a solid block 0.2 m
    // high, its centre at 0.1 m so that it rests on the ground. Completion must then come from a
    // collision, not from entering a trigger.
    slot->GetComponent<engine::BoxCollider>()->isTrigger = false;
    slot->GetComponent<engine::BoxCollider>()->size = {2.4f, 0.2f, 4.8f};
    slot->GetTransform().SetPosition({0, 0.1f, 10});
    Steps(2);
    MakeCar({0, 0, 10});  // dropped onto the block
    Seconds(1.0f);
    EXPECT_EQ(level->completes, 1);

    // An empty list must survive its start: there is no first slot to arm and nothing to number.
    ListFinishPoint* empty = scene->CreateGameObject("NoSlots")->AddComponent<ListFinishPoint>();
    Steps(2);
    EXPECT_TRUE(empty->Numbers.empty());
}

TEST_F(SlotTest, AMissingMarkerIsNamedAndTheOtherSlotsStillGetTheirs) {
    for (int i = 0; i < 13; ++i) AddSlot({6.0f * float(i), 0, 10});
    // Capturing has to begin before the steps, because the markers are loaded while they run.
    engine::LogCapture log;
    Steps(2);
    EXPECT_TRUE(log.Contains("GameItem/Number/13"));
    // The thirteenth marker leaves no empty entry behind, so the size counts just the numbers that
    // were made.
    EXPECT_EQ(list->Numbers.size(), 12u) << "markers 1..12 exist";
}

}  // namespace
}  // namespace game::test
