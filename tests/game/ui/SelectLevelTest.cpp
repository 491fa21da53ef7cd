// The level selection, as its prefab is built: the page a player opens on, how far the pages go, the tiles'
// states and stars from the profile, the path bar, the slide, entering a level and refusing a locked one,
// closing back to the garage menu, and the cross-promotion links.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/core/KeyValueStore.h"
#include "game/core/GameController.h"
#include "game/core/LocalConfig.h"
#include "game/core/LevelHelper.h"
#include "game/core/PlayerModel.h"
#include "game/ui/LevelItem.h"
#include "game/ui/SelectLevelGarageLink.h"
#include "game/ui/pupSelectLevel.h"
#include "game/vehicle/ControlPreferences.h"
#include "tests/game/ui/RecordedLinks.h"

namespace game {
namespace {

// Stands in for the garage controller: records what the popup tells it.
class FakeGarage : public engine::Component, public SelectLevelGarageLink {
public:
    // Holds each value in the order it was passed, so comparing with {false} checks both the value
    // and that the popup reported exactly once.
    std::vector<bool> isSelectLevel;
    void SetSelectLevel(bool value) override { isSelectLevel.push_back(value); }
};

// Because the popup opens as soon as its prefab is instantiated, a test that needs a filled page
// calls AddProfile before AddPopup. A test that changes the profile afterwards hides and shows the
// popup to have it read again.
class SelectLevelTest : public test::MenusWorld {
protected:
    void TearDown() override {
        // The link can still point at a FakeGarage owned by the test's scene, so it is emptied
        // before the base class takes the world down. Otherwise a later test could reach a
        // component that is gone.
        engine::Link<SelectLevelGarageLink>::Provide(nullptr, nullptr);
        MenusWorld::TearDown();
    }

    // A profile with `levels` levels, on `unlockLevel` (reached: levels before it unlocked), playing `current`.
    // Made on the first call; later calls give the one GameController a new profile.
    PlayerModel& AddProfile(int unlockLevel, int current, int levels = 49) {
        if (!GameController::Instance()) AddGame();
        // A new object, not a reset of the old one, so stars or a completeCount set by an earlier
        // case cannot carry over. A PlayerModel reference kept from an earlier call must not be
        // used after this.
        GameController::Instance()->_player = std::make_shared<PlayerModel>();
        PlayerModel& profile = *GameController::Instance()->_player;
        List<std::shared_ptr<LevelModel>> list;
        for (int lv = 1; lv <= levels; ++lv) {
            auto level = std::make_shared<LevelModel>(lv, "Level");
            // The reached level itself is unlocked too: AddProfile(14, 12) unlocks 1 to 14 and
            // leaves 15 to 49 locked. This flag is separate from the profile's unlockLevel, and a
            // test may make the two disagree.
            level->unlock = lv <= unlockLevel;
            list.Add(level);
        }
        profile.levelData = list;
        profile.unlockLevel = unlockLevel;
        // Stored as given, without a range check, so that a test can put 0, -25 or 300 here.
        profile.currentLevel = current;
        return profile;
    }
    // The prefab in the active scene; it opens at once.
    pupSelectLevel& AddPopup() {
        engine::GameObject* object = engine::Resources::Instantiate("UI/Popups/pupSelectLevel");
        // The function returns a reference, so gtest's ASSERT macros, which need a void function,
        // cannot be used. Throwing fails the test before a null pointer is followed.
        if (!object) throw std::runtime_error("the level selection prefab did not load");
        return *object->GetComponent<pupSelectLevel>();
    }
    // The index is the tile's place on the page, counted from 0, and not a level number: on page
    // 1, index 2 is level 13. The same tiles serve each page and are refilled.
    static engine::Transform& Tile(const pupSelectLevel& popup, int index) { return *popup.levels->GetTransform().GetChild(index); }
    static LevelItem& Item(const pupSelectLevel& popup, int index) { return *Tile(popup, index).GetGameObject().GetComponent<LevelItem>(); }
    // Tiles that a page has no level for are switched off but remain children, so the child count
    // alone would not do. For levels 41 to 49 this gives 9.
    static int TilesShown(const pupSelectLevel& popup) {
        int shown = 0;
        for (int i = 0; i < popup.levels->GetTransform().GetChildCount(); ++i) shown += Tile(popup, i).GetGameObject().IsActiveSelf();
        return shown;
    }
    // Reads the text the player sees. It can lag behind currentTab, which changes on the click
    // while the tiles are refilled later in the slide.
    static std::string Number(const pupSelectLevel& popup, int index) { return Item(popup, index).lvName->text; }
    // Each tile's star pictures: 'y' earned, 'g' not, '-' the row hidden.
    static std::string Stars(const LevelItem& item) {
        if (!item.stars->IsActiveSelf()) return "-";
        std::string stars;
        const engine::Transform& row = item.stars->GetTransform();
        for (int k = 0; k < row.GetChildCount(); ++k) {
            const auto* image = row.GetChild(k)->GetGameObject().GetComponent<engine::UiImage>();
            // A picture that is neither of the two gives '?', so a wrong sprite fails the
            // comparison instead of passing for a gray star.
            stars += image->sprite == item.imgStarYellow ? 'y' : image->sprite == item.imgStarGray ? 'g' : '?';
        }
        return stars;
    }
    // The marker colours: 's' for colorTabShow, 'h' for colorTabHide.
    static std::string Markers(const pupSelectLevel& popup) {
        std::string markers;
        const engine::Transform& row = popup.tabButtons->GetTransform();
        for (int i = 0; i < row.GetChildCount(); ++i) {
            // The coloured picture sits on the first child of each marker, not on the marker
            // itself, so the prefab has to keep that child first.
            const auto* image = row.GetChild(i)->GetChild(0)->GetGameObject().GetComponent<engine::UiImage>();
            markers += image->color == popup.colorTabShow ? 's' : image->color == popup.colorTabHide ? 'h' : '?';
        }
        return markers;
    }
    static engine::Button& Button(const pupSelectLevel& popup, int index) {
        return *Tile(popup, index).GetGameObject().GetComponent<engine::Button>();
    }
};

TEST_F(SelectLevelTest, OpensOnThePageOfTheCurrentLevel) {
    struct Case {
        int current, page;
        const char* markers;
    };
    // Stored levels outside the list open the nearest page there is.
    pupSelectLevel& popup = AddPopup();
    // With ten levels to a page, level 10 is the last on page 0 and level 11 the first on page 1.
    // Level 300 ends on page 4, the last one for 49 levels, while 0 and -25 end on page 0.
    for (const Case& c : {Case{1, 0, "shhhh"}, Case{10, 0, "shhhh"}, Case{11, 1, "hshhh"}, Case{49, 4, "hhhhs"},
                          Case{0, 0, "shhhh"}, Case{-25, 0, "shhhh"}, Case{300, 4, "hhhhs"}}) {
        AddProfile(49, c.current);
        // The popup was already open when this profile was set. The page is chosen on opening, so
        // it has to be closed and opened again for each case.
        popup.Hide();
        popup.Show();
        EXPECT_EQ(popup.currentTab, c.page) << "current level " << c.current;
        EXPECT_EQ(Markers(popup), c.markers) << "current level " << c.current;
        // Checks the tiles as well as the page index: page 4 has to begin with level 41.
        EXPECT_EQ(Number(popup, 0), std::to_string(10 * c.page + 1)) << "current level " << c.current;
    }
}

TEST_F(SelectLevelTest, TheNextButtonStopsAtThePageOfTheLastLevel) {
    struct Case {
        int levels, lastPage, tilesOnLastPage;
    };
    // Exactly fifty levels end on page 4 too: no empty sixth page.
    pupSelectLevel& popup = AddPopup();
    // The last page is (levels - 1) / 10 in whole numbers: 49 and 50 both give 4, while 51 gives 5
    // with a single tile on it.
    for (const Case& c : {Case{49, 4, 9}, Case{50, 4, 10}, Case{51, 5, 1}, Case{7, 0, 7}}) {
        AddProfile(1, 1, c.levels);
        popup.Hide();
        popup.Show();
        // Even 51 levels need only five clicks to reach the end, so the remaining ones press
        // against the limit. No frame runs in between, so clicks must count while a slide is still
        // due.
        for (int click = 0; click < 8; ++click) popup.OnNextLevelClick();
        EXPECT_EQ(popup.currentTab, c.lastPage) << c.levels << " levels";
        // The page index is right straight after the clicks, but the tiles change only during the
        // slide. Their numbers and count are therefore read after these frames.
        engine->RunFrames(70);
        EXPECT_EQ(Number(popup, 0), std::to_string(10 * c.lastPage + 1)) << c.levels << " levels";
        EXPECT_EQ(TilesShown(popup), c.tilesOnLastPage) << c.levels << " levels";
        for (int click = 0; click < 8; ++click) popup.OnPreLevelClick();
        EXPECT_EQ(popup.currentTab, 0) << "previous stops at the first page";
        engine->RunFrames(70);
    }
}

TEST_F(SelectLevelTest, TilesShowClearedCurrentAndLockedLevelsWithTheirStars) {
    // Level 12 as the current one only picks the page, which holds levels 11 to 20. The tile
    // pictures follow the reached level, 14, so the "current" tile below is level 14 and not level
    // 12.
    PlayerModel& profile = AddProfile(14, 12);
    profile.GetLevel(11)->currentStar = 3;
    profile.GetLevel(12)->currentStar = 2;
    profile.GetLevel(13)->currentStar = 0;  // cleared without a star: the row hides
    profile.GetLevel(15)->currentStar = 2;  // beyond the reached level the stars still show what is stored
    pupSelectLevel& popup = AddPopup();
    ASSERT_EQ(popup.currentTab, 1);
    // Tile index i on this page is level 11 + i, so these three are levels 12, 14 and 16: below,
    // at and beyond the reached level.
    const LevelItem& cleared = Item(popup, 1);
    const LevelItem& current = Item(popup, 3);
    const LevelItem& locked = Item(popup, 5);
    EXPECT_EQ(cleared.bgLevelItem->sprite, cleared.imgClear);
    EXPECT_EQ(current.bgLevelItem->sprite, current.imgCurrent);
    EXPECT_EQ(locked.bgLevelItem->sprite, locked.imgLock);
    // In order, these are levels 11, 12, 13, 14, 15 and 17. No stars hides the row, as on 13 and
    // 17, except on the reached level 14, which has none either but shows three gray ones.
    EXPECT_EQ(Stars(Item(popup, 0)), "yyy");
    EXPECT_EQ(Stars(cleared), "yyg");
    EXPECT_EQ(Stars(Item(popup, 2)), "-");
    EXPECT_EQ(Stars(current), "ggg") << "the current level shows its row, all gray";
    EXPECT_EQ(Stars(Item(popup, 4)), "yyg");
    EXPECT_EQ(Stars(Item(popup, 6)), "-");
    // Levels 14 and 15, the two sides of the border between unlocked and locked.
    EXPECT_TRUE(Button(popup, 3).interactable);
    EXPECT_FALSE(Button(popup, 4).interactable);
    EXPECT_TRUE(locked.lockMark->IsActiveSelf());
    EXPECT_FALSE(current.lockMark->IsActiveSelf());

    // Arrows and circles: cleared keeps arrows plain with current-coloured circles, current is all current,
    // locked all plain.
    auto colours = [](const LevelItem& item) {
        // The arrow is the tile's second child and the circle the arrow's first, so the pair reads
        // arrow, then circle. Reordering those children in the prefab would make this read other
        // pictures.
        const engine::Transform& arrow = *item.GetTransform().GetChild(1);
        return std::make_pair(arrow.GetGameObject().GetComponent<engine::UiImage>()->color,
                              arrow.GetChild(0)->GetGameObject().GetComponent<engine::UiImage>()->color);
    };
    EXPECT_EQ(colours(cleared), std::make_pair(cleared.cLockAndClear, cleared.cCurrent));
    EXPECT_EQ(colours(current), std::make_pair(current.cCurrent, current.cCurrent));
    EXPECT_EQ(colours(locked), std::make_pair(locked.cLockAndClear, locked.cLockAndClear));
    // If the prefab gave both fields one colour, the three comparisons above would hold whatever
    // the tiles did.
    EXPECT_NE(cleared.cLockAndClear, cleared.cCurrent) << "the prefab tells the two apart";
}

TEST_F(SelectLevelTest, ATileBelowTheReachedLevelWhoseRecordIsLockedLooksClearedButCannotBeEntered) {
    PlayerModel& profile = AddProfile(5, 1);
    // Level 3 lies below the reached level 5, but its own record says locked. The picture follows
    // the reached level, while the button, the lock mark and entering follow the record.
    profile.GetLevel(3)->unlock = false;
    pupSelectLevel& popup = AddPopup();
    const LevelItem& tile = Item(popup, 2);
    EXPECT_EQ(tile.bgLevelItem->sprite, tile.imgClear);
    EXPECT_FALSE(Button(popup, 2).interactable);
    EXPECT_TRUE(tile.lockMark->IsActiveSelf());
    Button(popup, 2).Press();
    // A level's scene change comes through only as frames run, so without these the scene check
    // below would pass even if a load had been asked for.
    engine->RunFrames(3);
    EXPECT_EQ(profile.currentLevel, 1);
    EXPECT_TRUE(popup.IsShown());
    EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), "GarageScene");
}

TEST_F(SelectLevelTest, AnUnlockedTileMakesItsLevelCurrentShowsLoadingAndLoadsTheLevel) {
    PlayerModel& profile = AddProfile(14, 14);
    pupSelectLevel& popup = AddPopup();
    engine::GameObject* loading = engine->GetSceneManager().GetActiveScene()->CreateGameObject("Loading");
    loading->SetActive(false);
    popup.Loading = loading;
    auto* garage = engine->GetSceneManager().GetActiveScene()->CreateGameObject("Garage")->AddComponent<FakeGarage>();
    engine::Link<SelectLevelGarageLink>::Provide(garage, garage);
    // Level 14 was current, so a change to 13 shows that the press itself set it.
    Button(popup, 2).Press();  // level 13
    // The level, the loading picture, the hidden popup and the message to the garage are all
    // checked before a frame runs, so the press has to do them at once. Only the scene change may
    // take the frames that follow.
    EXPECT_EQ(profile.currentLevel, 13);
    EXPECT_TRUE(loading->IsActiveSelf());
    EXPECT_FALSE(popup.IsShown());
    EXPECT_EQ(garage->isSelectLevel, std::vector<bool>{false});
    engine->RunFrames(3);
    EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), "MainScene");
}

TEST_F(SelectLevelTest, ANewPlayersFirstLevelStartsWithTheControlChooserOnce) {
    // An empty scene is enough, since the test only looks at the name of the scene that becomes
    // active.
    engine->GetSceneManager().Register(LocalConfig::controlChooserScene, 3, [](engine::Scene&) {});
    struct Case {
        const char* name;
        int unlockLevel, completeCount;
        bool chooserShown;
        const char* scene;
    };
    // The chooser comes up only if three things hold: the reached level is 1, nothing has been
    // completed and the chooser has not been shown. Each later case changes just one of them and
    // must go straight to the level.
    for (const Case& c : {Case{"new player", 1, 0, false, "ControlChooser"},
                          Case{"new player who has chosen", 1, 0, true, "MainScene"},
                          Case{"past the first level", 3, 0, false, "MainScene"},
                          Case{"levels finished", 1, 2, false, "MainScene"}}) {
        // The case before ended in another scene, so each one starts again from the garage scene.
        ASSERT_TRUE(engine->GetSceneManager().LoadSceneNow(LocalConfig::sceneName[1]));
        // The mark is kept in the key-value store and not in the profile, so a new profile does
        // not clear it. Each case sets or deletes it, and the delete's result is ignored because
        // the key may not exist.
        if (c.chooserShown) {
            ControlPreferences::MarkChooserShown();
        } else {
            (void)engine::KeyValueStore::Default().DeleteKey(ControlPreferences::kChooserShownKey);
        }
        PlayerModel& profile = AddProfile(c.unlockLevel, 1);
        profile.completeCount = c.completeCount;
        pupSelectLevel& popup = AddPopup();
        Button(popup, 0).Press();
        engine->RunFrames(3);
        EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), c.scene) << c.name;
        EXPECT_EQ(profile.currentLevel, 1) << c.name;
    }
}

TEST_F(SelectLevelTest, ALockedLevelIsRefusedEvenWhenAskedByName) {
    PlayerModel& profile = AddProfile(3, 3);
    pupSelectLevel& popup = AddPopup();
    LevelItem& locked = Item(popup, 6);
    engine::LogCapture log;
    // Calls the tile directly and so bypasses its disabled button: the refusal has to come from
    // IntoLevel itself. The log capture is made first because it has to be there when the message
    // is written.
    locked.IntoLevel();
    engine->RunFrames(3);
    EXPECT_TRUE(log.Contains("level 7 is locked"));
    EXPECT_EQ(profile.currentLevel, 3);
    EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), "GarageScene");
}

TEST_F(SelectLevelTest, ThePathBarShowsHowFarTheReachedLevelLiesIntoThePage) {
    struct Case {
        int unlockLevel, page;
        float bar;
    };
    // Level 10 reached: page 0's bar stops at its tenth tile, not past it.
    for (const Case& c : {Case{14, 1, 4}, Case{14, 0, 11}, Case{14, 2, 0}, Case{1, 0, 1}, Case{10, 0, 10}, Case{10, 1, 0},
                          Case{49, 4, 9}}) {
        // The results fit the reached level minus 10 * page, held between 0 and 11. Level 14 gives
        // 4 on page 1, 11 instead of 14 on page 0, and 0 instead of -6 on page 2.
        EXPECT_EQ(pupSelectLevel::ProgressOnPage(c.unlockLevel, c.page), c.bar) << c.unlockLevel << " on page " << c.page;
    }
    AddProfile(14, 14);
    pupSelectLevel& popup = AddPopup();
    engine->RunFor(1.05);
    EXPECT_FLOAT_EQ(popup.levelsProcess->GetValue(), 4.0f) << "the bar moves there over a second";
    popup.OnPreLevelClick();
    // Longer than the wait after opening, because a click starts a page slide as well as the bar's
    // one-second move.
    engine->RunFor(2.1);
    EXPECT_FLOAT_EQ(popup.levelsProcess->GetValue(), 11.0f);
}

TEST_F(SelectLevelTest, PagesSlideOutAndTheNewPageSlidesInAndTheLatestClickWins) {
    AddProfile(1, 1);
    pupSelectLevel& popup = AddPopup();
    engine::Transform& page = popup.levels->GetTransform();
    popup.OnNextLevelClick();
    // The two waits stand on either side of the refill. At 0.25 seconds the old page is still
    // leaving with its numbers, and at 0.55 the refilled one is coming in.
    engine->RunFor(0.25);
    EXPECT_LT(page.GetLocalPosition().x, -100.0f) << "the old page leaves to the left";
    EXPECT_EQ(Number(popup, 0), "1") << "refilled only off screen";
    engine->RunFor(0.3);
    EXPECT_EQ(Number(popup, 0), "11");
    EXPECT_GT(page.GetLocalPosition().x, 100.0f) << "the new page comes in from the right";
    // From page 1 these ask for page 2 and then page 1 again while the first slide still runs. The
    // page must come to rest at 0 with the numbers of the last request.
    popup.OnNextLevelClick();
    popup.OnPreLevelClick();  // during the slide
    engine->RunFor(1.1);
    EXPECT_EQ(popup.currentTab, 1);
    EXPECT_EQ(Number(popup, 0), "11");
    EXPECT_FLOAT_EQ(page.GetLocalPosition().x, 0.0f);
}

TEST_F(SelectLevelTest, ReopeningDuringASlideOpensStillOnTheCurrentLevelsPage) {
    AddProfile(1, 1);
    pupSelectLevel& popup = AddPopup();
    popup.OnNextLevelClick();
    engine->RunFor(0.25);
    popup.Hide();
    popup.Show();
    // Shortly after reopening, the page must already stand still at 0. The longer wait below then
    // passes the time when the old slide would have refilled the tiles with page 1.
    engine->RunFor(0.2);
    EXPECT_FLOAT_EQ(popup.levels->GetTransform().GetLocalPosition().x, 0.0f) << "the old slide does not go on";
    engine->RunFor(1.1);
    EXPECT_EQ(popup.currentTab, 0);
    EXPECT_EQ(Number(popup, 0), "1");
    EXPECT_FLOAT_EQ(popup.levels->GetTransform().GetLocalPosition().x, 0.0f);
}

TEST_F(SelectLevelTest, ClosingShowsTheGarageMenuAndTellsTheGarage) {
    AddProfile(1, 1);
    pupSelectLevel& popup = AddPopup();
    engine::GameObject* menu = engine->GetSceneManager().GetActiveScene()->CreateGameObject("MainMenu");
    menu->SetActive(false);
    popup.MainMenu = menu;
    auto* garage = engine->GetSceneManager().GetActiveScene()->CreateGameObject("Garage")->AddComponent<FakeGarage>();
    engine::Link<SelectLevelGarageLink>::Provide(garage, garage);
    // Pressed through the prefab's own button, so its connection to the popup is tested along with
    // the closing.
    popup.GetTransform().Find("Panel/Close")->GetGameObject().GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(popup.IsShown());
    EXPECT_TRUE(menu->IsActiveSelf());
    EXPECT_EQ(garage->isSelectLevel, std::vector<bool>{false});
    // Unset references (the popup placed on its own) close it all the same.
    popup.Show();
    popup.MainMenu = nullptr;
    popup.OnClose();
    EXPECT_FALSE(popup.IsShown());
}

TEST_F(SelectLevelTest, WithoutAGameControllerThePageStaysUnfilled) {
    pupSelectLevel& popup = AddPopup();
    EXPECT_EQ(popup.currentTab, 0);
    EXPECT_EQ(Number(popup, 0), "1") << "the prefab's own number";
    // The tile's level number is still 0 because no profile has filled it. The 1 on its label
    // comes from the prefab and says nothing about a level.
    EXPECT_EQ(Item(popup, 0).Level, 0);
    // With no profile there are no levels to page through, so the click must leave the first page
    // in place, and entering the unfilled tile below must not load a scene.
    popup.OnNextLevelClick();
    EXPECT_EQ(popup.currentTab, 0);
    Item(popup, 0).IntoLevel();
    engine->RunFrames(3);
    EXPECT_EQ(engine->GetSceneManager().GetActiveScene()->GetName(), "GarageScene");
}

TEST_F(SelectLevelTest, TheCrossPromotionButtonsOpenTheirStoreLinks) {
    AddProfile(1, 1);
    pupSelectLevel& popup = AddPopup();
    popup.GetTransform().Find("Panel/MoreGames/Promo1")->GetGameObject().GetComponent<engine::Button>()->Press();
    popup.GetTransform().Find("Panel/MoreGames/Promo2")->GetGameObject().GetComponent<engine::Button>()->Press();
    // Compares the whole list, so the order counts and one press must not open a second link.
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.velmora.drift",
                                                "https://play.google.com/store/apps/details?id=com.velmora.truck"}));
}

TEST(LevelItemTest, TheModeOffsetIsTheLevelCountOfTheModesBefore) {
    EXPECT_EQ(LevelItem::BaseLevelFor(1), 0);
    // The offset adds up the modes before: 20 levels in mode 1, and 30 more in modes 2 and 3
    // together, give 50 for mode 4. Mode 9 is past the last, so it gets the sum of them all, 83.
    EXPECT_EQ(LevelItem::BaseLevelFor(2), 20);
    EXPECT_EQ(LevelItem::BaseLevelFor(4), 50);
    EXPECT_EQ(LevelItem::BaseLevelFor(0), 0) << "no mode before the first";
    EXPECT_EQ(LevelItem::BaseLevelFor(9), 83) << "only the modes there are";
}

}  // namespace
}  // namespace game
