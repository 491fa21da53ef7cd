// The showroom: stepping through the cars with wrap-around, which car becomes the current one, the paint a car
// is shown in, the swipe that turns the turntable or the level pages, and the canvas match for narrow screens.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/PlayerModel.h"
#include "game/garage/CarColor.h"
#include "game/garage/GarageController.h"
#include "tests/game/garage/GarageWorld.h"

namespace game::test {
namespace {

// Steps through the garage's cars and swipes across it, then compares the controller's own numbers
// with what the scene shows. CarShown and TurntableYaw read the models and the turntable directly,
// so a controller field that changes without the scene following is noticed. Input is queued with
// Finger and takes effect as Run advances frames, which is why the swipe tests alternate the two.
// The canvas match is a static calculation and is tested without opening a garage.
class ShowroomTest : public GarageWorld {
protected:
    // The car whose showroom model is shown; 0 when none or several are.
    int CarShown() const {
        // The children stand in catalogue order, so child i is car i + 1.
        const engine::Transform& cars = Object("Showroom/CenterOfCar/Cars").GetTransform();
        int shown = 0;
        for (int i = 0; i < cars.GetChildCount(); ++i) {
            if (!cars.GetChild(i)->GetGameObject().IsActiveSelf()) continue;
            // A second active model gives 0, so a car left visible after a step fails the
            // comparison instead of being hidden behind the first one found.
            if (shown) return 0;
            shown = i + 1;
        }
        return shown;
    }
    // The turntable's turn about the vertical axis, in degrees.
    float TurntableYaw() const {
        // Turns the +Z axis by the table's rotation and measures where it points on the ground. A
        // turn of 90 degrees about up takes +Z to +X, and atan2(1, 0) gives 90. The result lies
        // between -180 and 180.
        const glm::quat turn = Object("Showroom/CenterOfCar").GetTransform().GetRotation();
        const glm::vec3 forward = turn * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

TEST_F(ShowroomTest, NextAndPreviousWrapAroundTheCatalogue) {
    PlayerModel profile;
    profile.chooseLang = true;
    // Cars 2 to 10 are added and car 1 is not, because a new profile owns it already.
    for (int car = 2; car <= 10; ++car) profile.listCar.Add(GarageHelper::GetCarInfo(car));
    // The first two rows cross the ends of the catalogue, 10 to 1 and 1 to 10, and the other two
    // step inside it in both directions.
    const struct {
        int from;
        const char* button;
        int to;
    } steps[] = {{10, "GarageCanvas/MainMenu/btnNext", 1}, {1, "GarageCanvas/MainMenu/btnPrev", 10},
                 {4, "GarageCanvas/MainMenu/btnNext", 5}, {4, "GarageCanvas/MainMenu/btnPrev", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " from " + std::to_string(step.from));
        // The starting car is set again before each opening, so a step does not depend on where
        // the one before it ended.
        profile.currentCar = step.from;
        OpenGarage(profile);
        EXPECT_EQ(Garage().totalCar, 10);
        ASSERT_EQ(CarShown(), step.from);
        Click(step.button);
        EXPECT_EQ(Garage().currentCarGarage, step.to);
        EXPECT_EQ(CarShown(), step.to);
        EXPECT_EQ(Profile().currentCar, step.to) << "every car is owned here, so the one shown becomes current";
    }
}

TEST_F(ShowroomTest, AnOwnedCarBecomesCurrentAndIsSavedWhileANewOneOnlyOffersItsPurchase) {
    OpenGarage();
    EXPECT_EQ(ActionButtons(), "btnPlay");
    Click("GarageCanvas/MainMenu/btnNext");
    EXPECT_EQ(CarShown(), 2);
    EXPECT_EQ(ActionButtons(), "btnBuyCar");
    // The garage's shown car and the profile's current car part here: 2 is on show while 1 stays
    // current. They meet again when the player steps back to an owned car.
    EXPECT_EQ(Profile().currentCar, 1) << "browsing to a car that is not owned keeps the current car";
    EXPECT_TRUE(Shown("GarageCanvas/MainMenu/LockNote")) << "the panel says why and how to unlock it";
    Click("GarageCanvas/MainMenu/btnPrev");
    EXPECT_EQ(ActionButtons(), "btnPlay");
    EXPECT_FALSE(Shown("GarageCanvas/MainMenu/LockNote"));
    EXPECT_EQ(Stored()->currentCar, 1);
}

TEST_F(ShowroomTest, ACarIsShownInTheProfilesPaintOnlyWhenItOffersItAndItIsUnlocked) {
    // The rows show that both conditions are needed. Paint 3 is offered but fails when locked, and
    // paint 1 is unlocked but lies outside the car's 2 to 8; both fall back to 6.
    const struct {
        const char* name;
        int currentColor;
        bool unlocked;
        int painted;  // car 1 offers paints 2..8, its own is 6
    } cases[] = {{"offered and unlocked", 3, true, 3},
                 {"offered but locked", 3, false, 6},
                 {"not offered by this car", 1, true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerModel profile;
        profile.chooseLang = true;
        profile.currentColor = c.currentColor;
        if (c.unlocked) profile.colorUnlocked.Add(c.currentColor);
        OpenGarage(profile);
        EXPECT_EQ(BodyPaint(1), "Paint" + std::to_string(c.painted));
        // The fallback is written to the profile too, so a profile that came in with a locked 3
        // holds 6 once the garage is open.
        EXPECT_EQ(Profile().currentColor, c.painted);
    }
}

TEST_F(ShowroomTest, AStoredCarOutsideTheCatalogueShowsCarOneWithALine) {
    PlayerModel profile;
    profile.chooseLang = true;
    profile.currentCar = 42;
    // Capturing has to begin before the garage opens, because the stored car is checked and
    // reported during the opening.
    engine::LogCapture log;
    OpenGarage(profile);
    EXPECT_EQ(Garage().currentCarGarage, 1);
    EXPECT_EQ(CarShown(), 1);
    EXPECT_EQ(Profile().currentCar, 1) << "car 1 is owned, so it becomes the current car";
    EXPECT_TRUE(log.Contains("the profile's car 42 is not in the catalogue")) << log.Text();
}

TEST_F(ShowroomTest, EveryShowroomModelOffersItsCatalogueCarsPaintsOnItsOwnBodyMaterial) {
    OpenGarage();
    const auto catalogue = GarageHelper::GetListCar();
    const engine::Transform& cars = Object("Showroom/CenterOfCar/Cars").GetTransform();
    // Equal counts are required before the loop, since the same index is used for the models and
    // for the catalogue.
    ASSERT_EQ(cars.GetChildCount(), catalogue.Count());
    for (int i = 0; i < cars.GetChildCount(); ++i) {
        const auto* paint = cars.GetChild(i)->GetGameObject().GetComponent<CarColor>();
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(paint->GetListCarColor().Items(), catalogue[i]->color.Items()) << "car " << i + 1;
        // A car falls back to its base paint when the profile's cannot be used, so that paint has
        // to be among those it offers.
        EXPECT_TRUE(paint->GetListCarColor().Contains(catalogue[i]->baseColor)) << "car " << i + 1;
    }
}

TEST_F(ShowroomTest, ASwipeTurnsTheTurntableAndItSettlesAfterTheFinger) {
    OpenGarage();
    EXPECT_NEAR(TurntableYaw(), 0.0f, 0.01f);
    Finger(SDL_FINGERDOWN, 0, {400, 300});
    // Runs a frame with the first finger alone, so it is down before the second one arrives.
    Run(1.0 / 60.0);
    // A second finger moving the other way is not the first touch.
    Finger(SDL_FINGERDOWN, 1, {900, 300});
    Run(1.0 / 60.0);
    for (int step = 1; step <= 10; ++step) {
        // Ten moves of 50 pixels take finger 0 from 400 to 900 while finger 1 mirrors it from 900
        // to 400. If both counted, the turns would cancel; if the second one led, the sign would
        // flip.
        Finger(SDL_FINGERMOTION, 0, {400.0f + 50.0f * static_cast<float>(step), 300});
        Finger(SDL_FINGERMOTION, 1, {900.0f - 50.0f * static_cast<float>(step), 300});
        Run(1.0 / 60.0);
    }
    Finger(SDL_FINGERUP, 0, {900, 300});
    Finger(SDL_FINGERUP, 1, {400, 300});
    Run(1.0 / 60.0);
    // The target has the opposite sign to the turntable's yaw: -50 here goes with a turn that
    // settles at +50 degrees.
    EXPECT_FLOAT_EQ(Garage().yPhaseTarget, -50.0f) << "500 pixels to the right at 0.1 degrees each";
    // Read one frame after the fingers lift, while the table is still on its way. The two seconds
    // that follow give it time to arrive.
    const float early = TurntableYaw();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 50.0f) << "it eases after the finger";
    Run(2.0);
    EXPECT_NEAR(TurntableYaw(), 50.0f, 0.05f) << "a swipe to the right turns it by a positive angle about up";
}

// Stands in for the level selection's two page turns.
class PageCounter : public engine::Component {
public:
    // Each direction has its own count, so a drag that turned the pages the wrong way would show
    // in the other one.
    int previous = 0, next = 0;
    // The two handlers are registered by name because this component shares no page-turning type
    // with the garage; the names are the whole link.
    PageCounter() {
        RegisterInvokable("OnPreLevelClick", [this] { ++previous; });
        RegisterInvokable("OnNextLevelClick", [this] { ++next; });
    }
};

TEST_F(ShowroomTest, WithTheLevelsOpenADragTurnsOnePageAtOnceThenOneEveryHalfSecond) {
    OpenGarage();
    engine::GameObject* levels = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Levels");
    PageCounter* pages = levels->AddComponent<PageCounter>();
    // The counter takes the level selection's place before the mode is switched, so page turns
    // made by the drag land on it.
    Garage().SelectLevel = engine::Ref<engine::GameObject>(levels);
    Garage().ChangedSelectLevel();
    Run(0.5);
    ASSERT_TRUE(Garage().isSelectLevel);
    Finger(SDL_FINGERDOWN, 0, {300, 300});
    Run(1.0 / 60.0);
    // A slow drag to the right for 1.2 seconds: a page at once, then at 0.5 s and 1.0 s.
    for (int frame = 1; frame <= 72; ++frame) {
        // 72 frames at 60 a second last 1.2 seconds, and 2 pixels a frame take the finger from 300
        // to 444. The next page would be due at 1.5 seconds, which the drag does not reach, so
        // three are expected.
        Finger(SDL_FINGERMOTION, 0, {300.0f + 2.0f * static_cast<float>(frame), 300});
        Run(1.0 / 60.0);
    }
    Finger(SDL_FINGERUP, 0, {444, 300});
    // Another second without a finger must add no page, which shows that the repeat ends with the
    // touch.
    Run(1.0);
    EXPECT_EQ(pages->previous, 3);
    EXPECT_EQ(pages->next, 0);
    EXPECT_FLOAT_EQ(Garage().yPhaseTarget, 0.0f) << "the car does not turn in page mode";
}

TEST(GarageCanvasMatch, NarrowScreensMatchTheWidthAndWideOnesKeepTheScenesFactor) {
    // The ratio of width to height decides. 2560 by 1600 is 1.6 and 1024 by 768 about 1.33, both
    // under 1.7, so they give 0 whatever factor is passed.
    EXPECT_EQ(GarageController::CanvasMatchFor(2560, 1600, 1.0f), 0.0f);
    EXPECT_EQ(GarageController::CanvasMatchFor(1024, 768, 1.0f), 0.0f);
    EXPECT_EQ(GarageController::CanvasMatchFor(1920, 1080, 1.0f), 1.0f);
    EXPECT_EQ(GarageController::CanvasMatchFor(1700, 1000, 1.0f), 1.0f) << "exactly 1.7 keeps it";
    // About 2.17 is wide, and the factor 0.5 comes back unchanged, which shows that wide screens
    // keep the scene's value and are not simply given 1.
    EXPECT_EQ(GarageController::CanvasMatchFor(1950, 900, 0.5f), 0.5f);
}

TEST_F(ShowroomTest, TheStartGameOpportunityIsUsedOnceAndTheTimeScaleIsReset) {
    // Set before the garage opens, so the value of 1 checked at the end must have come from the
    // opening.
    engine::Time::SetTimeScale(0.0f);  // as a paused level leaves it
    OpenGarage();
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_FALSE(GameController::Instance()->firstLogin);
    EXPECT_EQ(engine.GetTime().timeScale, 1.0f);
}

}  // namespace
}  // namespace game::test
