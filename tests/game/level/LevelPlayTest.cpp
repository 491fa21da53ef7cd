// A real level played through the player's keys: the sweep starts it, the gas drives into the armed slot, the
// results are stored and the next level opens.
#include <SDL_keycode.h>

#include "game/core/LevelModel.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"
#include "game/level/LevelController.h"
#include "tests/game/level/LevelWorld.h"

namespace game::test {
namespace {

class LevelPlayTest : public LevelWorld {};

TEST_F(LevelPlayTest, TheFirstLevelIsWonWithTheGasAloneAndOpensTheSecond) {
    OpenLevel(1);
    Run(6.0);
    ASSERT_TRUE(Shown("IngameCanvas")) << "the opening sweep has started the level";
    SDL_Event gas{};
    gas.type = SDL_KEYDOWN;
    gas.key.keysym.sym = SDLK_UP;
    gas.key.state = SDL_PRESSED;
    pending.push_back(gas);
    for (int frame = 0; frame < 60 * 30 && Level().StateName() != std::string("completed"); ++frame) Run(1.0 / 60.0);
    ASSERT_STREQ(Level().StateName(), "completed");
    EXPECT_EQ(Level().hit_counter, 5);
    EXPECT_GT(Level().timeLevel, 1.0f) << "the first throttle (here the keys) started the clock";
    Run(2.4);
    EXPECT_TRUE(Shown("Popups/Complete"));

    const std::shared_ptr<PlayerModel> saved = Utility::LoadGameData();
    EXPECT_EQ(saved->currentLevel, 2);
    EXPECT_TRUE(saved->GetLevel(2)->unlock);
    EXPECT_EQ(saved->GetLevel(1)->currentStar, 3);
    Run(1.0);
    Click("Popups/Complete/Panel/Buttons/Next");
    ASSERT_TRUE(RunUntilSceneChange());
    EXPECT_EQ(Level().levelModel->levelId, 2);
}

}  // namespace
}  // namespace game::test
