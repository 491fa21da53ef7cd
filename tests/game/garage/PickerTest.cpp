// The animated picker (pupMainMenu) in its demo scene over the real showroom: the colour cascade and when its
// buttons come back, the marker pop on the car's own paint, choosing a locked or an unlocked paint, a wheel
// never offering a purchase, and a car change closing the lists; and the first-run language popup of the garage.
#include <gtest/gtest.h>

#include "dev/PickerDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerModel.h"
#include "game/garage/GarageController.h"
#include "tests/game/garage/GarageWorld.h"

namespace game::test {
namespace {

constexpr const char* kPicker = "PickerCanvas/Picker";
constexpr const char* kColors = "PickerCanvas/Picker/ListPanel/ListColor";
constexpr const char* kWheels = "PickerCanvas/Picker/ListPanel/ListSteer";

class PickerTest : public GarageWorld {
protected:
    void OpenPicker(PlayerModel& profile) {
        dev::PickerDemoScene::Register(engine.GetSceneManager());
        profile.chooseLang = true;
        OpenGarage(profile);  // stores it; the demo then opens on it
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow(dev::PickerDemoScene::kName));
        engine.RunFrames(1);
    }
    std::string Bar(const char* name) const { return std::string(kPicker) + "/BottomBar/" + name; }
    engine::Button& ItemButton(const std::string& item) const { return *Object(item).GetComponent<engine::Button>(); }
    // Items of the list whose button works now, by their number: "1,2,3".
    std::string Working(const char* list, int count, const char* prefix) const {
        std::string working;
        for (int i = 1; i <= count; ++i) {
            const engine::Button& button = ItemButton(std::string(list) + "/" + prefix + std::to_string(i));
            if (!button.IsEnabled() || !button.interactable) continue;
            if (!working.empty()) working += ",";
            working += std::to_string(i);
        }
        return working;
    }
    float IconHeight(const std::string& item) const { return Object(item + "/Icon").GetTransform().GetLocalPosition().y; }
};

TEST_F(PickerTest, TheColourListCascadesOverEveryPlaceAndMarksTheCarsOwnPaint) {
    PlayerModel profile;
    OpenPicker(profile);
    Click(Bar("btnColor"));
    EXPECT_TRUE(Shown(kColors));
    EXPECT_FALSE(Shown(std::string(kColors) + "/Color1")) << "car 1 does not offer paint 1";
    EXPECT_TRUE(Shown(Bar("btnBuy")));
    EXPECT_FALSE(Shown(Bar("btnStart")));
    EXPECT_EQ(Working(kColors, 8, "Color"), "") << "no item works while the cascade runs";
    Run(0.3);
    EXPECT_GT(IconHeight(std::string(kColors) + "/Color2"), 0.0f) << "item 1 jumps from 0.25 s";
    EXPECT_GT(IconHeight(std::string(kColors) + "/Color1"), 0.0f) << "the hidden place is part of the cascade";
    EXPECT_EQ(IconHeight(std::string(kColors) + "/Color8"), 0.0f) << "the last item waits until 1.75 s";
    Run(1.75);  // 2.05 s
    EXPECT_EQ(Working(kColors, 8, "Color"), "1,2,3,4,5,7,8") << "all back after 8 x 0.25 s but the car's own paint";
    EXPECT_FALSE(Shown(std::string(kColors) + "/Color6/Selected"));
    Run(0.35);  // the last jump ends at 2.25 s, the marker pops from 2.35 s
    EXPECT_TRUE(Shown(std::string(kColors) + "/Color6/Selected"));
}

TEST_F(PickerTest, ALockedPaintIsOnlyShownAndAnUnlockedOneIsKeptAtOnce) {
    PlayerModel profile;
    profile.colorUnlocked.Add(4);
    OpenPicker(profile);
    Click(Bar("btnColor"));
    Run(2.1);
    Click(std::string(kColors) + "/Color3");
    EXPECT_EQ(BodyPaint(1), "Paint3");
    EXPECT_TRUE(Shown(Bar("btnBuyColor")));
    EXPECT_FALSE(Shown(Bar("btnStart")));
    EXPECT_EQ(Profile().currentColor, 6);
    Run(1.0);
    Click(std::string(kColors) + "/Color4");
    EXPECT_EQ(BodyPaint(1), "Paint4");
    EXPECT_FALSE(Shown(Bar("btnBuyColor")));
    EXPECT_TRUE(Shown(Bar("btnStart")));
    EXPECT_EQ(Stored()->currentColor, 4) << "kept and saved at once";
    Run(1.0);
    EXPECT_TRUE(Shown(std::string(kColors) + "/Color4/Selected"));
    EXPECT_FALSE(Shown(std::string(kColors) + "/Color3/Selected"));
}

TEST_F(PickerTest, AWheelIsKeptWithoutAPurchaseAndACarChangeClosesTheLists) {
    PlayerModel profile;
    OpenPicker(profile);
    Click(Bar("btnSteering"));
    EXPECT_TRUE(Shown(kWheels));
    EXPECT_FALSE(Shown(kColors));
    Run(2.1);
    Click(std::string(kWheels) + "/Steer4");
    EXPECT_EQ(Profile().currentSteer, 4) << "the picker grants nothing and checks no lock";
    EXPECT_FALSE(Shown(Bar("btnBuySteer")));
    EXPECT_FALSE(Shown(Bar("btnBuyColor")));
    Click(std::string(kPicker) + "/btnNext");
    Run(1.0 / 60.0);
    EXPECT_FALSE(Shown(std::string(kPicker) + "/ListPanel")) << "closed within a frame of the car change";
}

TEST_F(PickerTest, UntilALanguageIsChosenTheGarageShowsItsLanguagePopupWhenItHasOne) {
    PlayerModel profile;
    profile.chooseLang = false;
    OpenGarage(profile);
    engine::GameObject* language = engine.GetSceneManager().GetActiveScene()->Find("GarageCanvas/PupSelectLanguage");
    if (!language) {
        // Without the popup in the scene the garage never leaves the player an empty screen.
        EXPECT_TRUE(Shown(kMenu));
        return;
    }
    EXPECT_TRUE(language->IsActiveInHierarchy());
    EXPECT_FALSE(Shown(kMenu));
}

}  // namespace
}  // namespace game::test
