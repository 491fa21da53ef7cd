// Getting cars, paints and wheels for a rewarded ad: the ad asked for by placement, the grant and the claim
// popup when it pays out, nothing when it does not or when there is no ad controller, and a result counted once
// for the request it answers; the paint and wheel lists with their locked and owned states; and the paint chosen
// here being the paint the car shows in the level.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/garage/CarModify.h"
#include "game/garage/GarageController.h"
#include "game/level/LevelController.h"
#include "tests/game/garage/GarageWorld.h"

namespace game::test {
namespace {

// Each test opens the garage through the GarageWorld fixture and clicks canvas paths as a player
// would, while FakeRewards::Finish plays the end of an ad. That splits a purchase into the click
// that asks and the report that grants, so the state can be checked between the two. Profile() is
// read for the live state and Stored() for what has been saved, since cars and wheels reach the
// store at different moments. ActionButtons() tells which offer the panel is making. Tests that
// need ads call WithAds before OpenGarage.
constexpr const char* kClaim = "GarageCanvas/Claim";
constexpr const char* kColors = "GarageCanvas/MainMenu/ListPanel/ListColor";
constexpr const char* kWheels = "GarageCanvas/MainMenu/ListPanel/ListSteer";

class PurchaseTest : public GarageWorld {
protected:
    // The shown colour items of the list, in their order on screen: "6,2,3".
    std::string ColorRow() const {
        // Walks the children in hierarchy order, so the string shows both which paints the car
        // offers and how the list sorts them.
        const engine::Transform& list = Object(kColors).GetTransform();
        std::string row;
        for (int i = 0; i < list.GetChildCount(); ++i) {
            const engine::GameObject& item = list.GetChild(i)->GetGameObject();
            // Tests the item's own active flag, so the row does not depend on whether the panel
            // above it is open.
            if (!item.IsActiveSelf()) continue;
            if (!row.empty()) row += ",";
            // Drops the five letters of "Color" and keeps the number, so "Color6" adds "6". A
            // child with a name shorter than five characters would make substr throw.
            row += item.name.substr(5);  // "Color6"
        }
        return row;
    }
    bool Locked(const std::string& item) const { return Shown(item + "/Lock"); }
    bool Marked(const std::string& item) const { return Shown(item + "/Selected"); }
};

TEST_F(PurchaseTest, AWatchedAdGetsTheCarOnShowAtOnceWithTheClaimPopup) {
    FakeRewards& ads = WithAds();
    OpenGarage();
    Click("GarageCanvas/MainMenu/btnNext");
    Click(std::string(kBar) + "btnBuyCar");
    // Comparing the whole list checks the placement and also that one click asked for one ad.
    EXPECT_EQ(ads.rewards, std::vector<std::string>{"Buy_car"});
    EXPECT_FALSE(Profile().HasCar(2)) << "nothing before the ad reports back";
    FakeRewards::Finish(true);
    EXPECT_TRUE(Profile().HasCar(2));
    EXPECT_EQ(Profile().currentCar, 2);
    // The store is read while the claim popup is still open, so the save cannot depend on closing
    // it or on leaving the garage.
    EXPECT_TRUE(Stored()->HasCar(2)) << "a car is saved at once";
    EXPECT_EQ(ActionButtons(), "btnPlay");
    ASSERT_TRUE(Shown(kClaim));
    EXPECT_EQ(TextAt(std::string(kClaim) + "/Panel/txtDescription"), "PURCHASE CAR SUCCESS!");
    Click(std::string(kClaim) + "/Panel/btnClose");
    EXPECT_FALSE(Shown(kClaim));
    EXPECT_TRUE(Shown(kMenu));
}

TEST_F(PurchaseTest, AnAdClosedEarlyOrMissingGrantsNothing) {
    // Both rows run the same steps. The first has an ad that ends without its reward, the second
    // has no controller to ask, and each must leave its own log line and an unchanged offer.
    const struct {
        const char* name;
        bool withAds;
        bool earned;
        const char* line;
    } cases[] = {{"closed before the reward", true, false, "the ad closed before its reward"},
                 {"no ad controller", false, false, "no ad controller: Buy_car cannot be watched"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withAds) WithAds();
        OpenGarage();
        Click("GarageCanvas/MainMenu/btnNext");
        // Capturing starts after the browsing and ends with the loop pass, so the count of one
        // below covers just the purchase attempt of this row.
        engine::LogCapture log;
        Click(std::string(kBar) + "btnBuyCar");
        FakeRewards::Finish(c.earned);
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        EXPECT_EQ(log.Count("[CarModify]"), 1) << log.Text();
        EXPECT_FALSE(Profile().HasCar(2));
        EXPECT_FALSE(Shown(kClaim));
        EXPECT_EQ(ActionButtons(), "btnBuyCar") << "the car stays on offer";
        // Withdraws the ad controller that the first row provided. Without this the second row
        // would still find one and would not test the case it names.
        engine::Link<LevelAds>::Provide(nullptr, nullptr);
    }
}

TEST_F(PurchaseTest, OnlyTheResultOfTheAdThisPanelAskedForGrantsAndOnlyOnce) {
    WithAds();
    OpenGarage();
    Click(std::string(kBar) + "btnColor");
    Click(std::string(kColors) + "/Color3");
    Click(std::string(kBar) + "btnBuyColor");
    // Answers the one request made in this test. The later Finish(true) has no buy click before
    // it, so it must find nothing waiting.
    FakeRewards::Finish(true);
    ASSERT_TRUE(Profile().colorUnlocked.Contains(3));
    Click(std::string(kClaim) + "/Panel/btnClose");
    // Another screen's rewarded ad (or the same close announced again) is not a purchase of the paint on show.
    Click(std::string(kColors) + "/Color4");
    // Paint 4 has to be locked and on offer at this point. Otherwise the second report would have
    // nothing it could wrongly grant, and the checks after it would pass without proving anything.
    ASSERT_EQ(ActionButtons(), "btnBuyColor");
    FakeRewards::Finish(true);
    EXPECT_FALSE(Profile().colorUnlocked.Contains(4));
    EXPECT_FALSE(Shown(kClaim));
    EXPECT_EQ(ActionButtons(), "btnBuyColor");
}

TEST_F(PurchaseTest, ThePaintListShowsTheCarsPaintsBaseFirstAndPreviewsALockedOneUntilClosed) {
    WithAds();
    PlayerModel profile;
    profile.chooseLang = true;
    // With just paint 2 unlocked, the list holds the three kinds the test needs: 6 is the car's
    // own, 2 is unlocked, and 3 to 5, 7 and 8 are locked.
    profile.colorUnlocked.Add(2);
    OpenGarage(profile);
    Click(std::string(kBar) + "btnColor");
    EXPECT_TRUE(Shown(kColors));
    EXPECT_EQ(ColorRow(), "6,2,3,4,5,7,8") << "car 1 offers 2..8; its own paint 6 first";
    EXPECT_TRUE(Marked(std::string(kColors) + "/Color6")) << "the profile's paint is not unlocked: the car's own";
    EXPECT_FALSE(Locked(std::string(kColors) + "/Color6")) << "a car's own paint is free for it";
    EXPECT_FALSE(Locked(std::string(kColors) + "/Color2"));
    EXPECT_TRUE(Locked(std::string(kColors) + "/Color3"));
    EXPECT_EQ(ActionButtons(), "btnPlay");

    Click(std::string(kColors) + "/Color3");
    EXPECT_EQ(BodyPaint(1), "Paint3") << "a locked paint is previewed";
    EXPECT_EQ(ActionButtons(), "btnBuyColor");
    EXPECT_TRUE(Shown("GarageCanvas/MainMenu/LockNote"));
    EXPECT_EQ(Profile().currentColor, 6) << "the profile keeps its paint";

    Click(std::string(kColors) + "/Color2");
    EXPECT_EQ(Profile().currentColor, 2) << "an unlocked paint becomes the car's";
    EXPECT_EQ(ActionButtons(), "btnPlay");
    // Leaves a locked preview on the car as the list closes. The profile holds 2 by now, so the
    // repaint must give Paint2, neither the previewed 4 nor the car's own 6.
    Click(std::string(kColors) + "/Color4");
    Click(std::string(kBar) + "btnColor");  // closes the list
    EXPECT_FALSE(Shown("GarageCanvas/MainMenu/ListPanel"));
    EXPECT_EQ(BodyPaint(1), "Paint2") << "closing repaints with the profile's paint";
    EXPECT_EQ(ActionButtons(), "btnPlay");
}

TEST_F(PurchaseTest, AFreshProfileOwnsWheelOneAndAWatchedAdGetsAnotherWithoutSavingAtOnce) {
    WithAds();
    OpenGarage();
    Click(std::string(kBar) + "btnSteer");
    EXPECT_TRUE(Shown(kWheels));
    EXPECT_FALSE(Shown(kColors)) << "one list at a time";
    EXPECT_TRUE(Marked(std::string(kWheels) + "/Steer1"));
    EXPECT_FALSE(Locked(std::string(kWheels) + "/Steer1"));
    for (int wheel = 2; wheel <= 6; ++wheel) EXPECT_TRUE(Locked(std::string(kWheels) + "/Steer" + std::to_string(wheel)));
    Click(std::string(kWheels) + "/Steer3");
    EXPECT_EQ(ActionButtons(), "btnBuySteer");
    // Picking a locked wheel is a preview only: the profile stays on wheel 1 until the ad pays
    // out, and then moves to 3 without another click.
    EXPECT_EQ(Profile().currentSteer, 1);
    Click(std::string(kBar) + "btnBuySteer");
    FakeRewards::Finish(true);
    EXPECT_EQ(Profile().currentSteer, 3);
    EXPECT_TRUE(Profile().steerUnlocked.Contains(3));
    EXPECT_FALSE(Locked(std::string(kWheels) + "/Steer3"));
    EXPECT_EQ(TextAt(std::string(kClaim) + "/Panel/txtDescription"), "PURCHASE VOLANT SUCCESS!");
    // The live profile already has wheel 3 here while the stored one does not, unlike a car, which
    // is in both as soon as the ad pays out.
    EXPECT_FALSE(Stored()->steerUnlocked.Contains(3)) << "a wheel waits for the next save";
    Click(std::string(kClaim) + "/Panel/btnNext");  // starts the garage afresh, which saves on the way
    // The scene change needs frames to happen, and the save comes with it, so the store is read
    // only after this short run.
    Run(0.1);
    EXPECT_TRUE(Stored()->steerUnlocked.Contains(3));
}

TEST_F(PurchaseTest, ClosingAListOnACarThatIsNotOwnedKeepsOfferingTheCarNotPlay) {
    OpenGarage();
    Click("GarageCanvas/MainMenu/btnNext");
    // The same button opens the list and then closes it. Closing brings the action button back,
    // and for car 2, which is not owned, that has to be the purchase.
    Click(std::string(kBar) + "btnColor");
    Click(std::string(kBar) + "btnColor");
    EXPECT_FALSE(Shown("GarageCanvas/MainMenu/ListPanel"));
    EXPECT_EQ(ActionButtons(), "btnBuyCar") << "play would start the level with another car than the one on show";
}

TEST_F(PurchaseTest, BrowsingToAnotherCarClosesAnOpenList) {
    OpenGarage();
    Click(std::string(kBar) + "btnColor");
    ASSERT_TRUE(Shown("GarageCanvas/MainMenu/ListPanel"));
    Click("GarageCanvas/MainMenu/btnNext");
    EXPECT_FALSE(Shown("GarageCanvas/MainMenu/ListPanel"));
    EXPECT_EQ(ActionButtons(), "btnBuyCar");
}

TEST_F(PurchaseTest, ThePaintChosenInTheGarageIsThePaintOfTheCarInTheLevel) {
    PlayerModel profile;
    profile.chooseLang = true;
    // Paint 4 is unlocked but not yet chosen, so finding it on the car in the level shows that the
    // click in the garage was carried over.
    profile.colorUnlocked.Add(4);
    GameController::MergeLevels(profile);
    OpenGarage(profile);
    Click(std::string(kBar) + "btnColor");
    Click(std::string(kColors) + "/Color4");
    // Play opens the level selection rather than a level, which is why a level button is clicked
    // next.
    Click(std::string(kBar) + "btnPlay");
    Click("GarageCanvas/pupSelectLevel/Panel/Page/Levels/Level1");
    Run(0.2);
    ASSERT_EQ(ActiveScene(), "ControlChooser") << "a new player's first level starts with the control chooser";
    Click("ChooserCanvas/Skip");
    Run(0.2);
    ASSERT_EQ(ActiveScene(), "MainScene");
    EXPECT_EQ(Stored()->currentColor, 4) << "leaving the garage saved the choice";
    ASSERT_NE(LevelController::Instance(), nullptr);
    // Tries the known path first. If the car sits elsewhere in the scene, the search below takes a
    // mesh renderer whose object is named "Body"; it does not stop at the first match, so the last
    // one found is used.
    engine::GameObject* body = engine.GetSceneManager().GetActiveScene()->Find("Car1/Body");
    if (!body) {
        for (auto* renderer : engine.GetSceneManager().GetActiveScene()->FindObjectsOfType<engine::MeshRenderer>()) {
            if (renderer->GetGameObject().name == "Body") body = &renderer->GetGameObject();
        }
    }
    ASSERT_NE(body, nullptr);
    const auto* renderer = body->GetComponent<engine::MeshRenderer>();
    ASSERT_FALSE(renderer->materials.empty());
    ASSERT_NE(renderer->materials[0]->GetMainTexture(), nullptr);
    // The first material's main texture carries its full resource path as its name, so the path is
    // compared here and not the short "Paint4" form that BodyPaint gives in the garage.
    EXPECT_EQ(renderer->materials[0]->GetMainTexture()->name, "Textures/Paint/Paint4");
}

}  // namespace
}  // namespace game::test
