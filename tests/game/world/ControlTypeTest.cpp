// The control-type code of the player's layout, with and without a running game.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameController.h"
#include "game/core/PlayerModel.h"
#include "game/core/Utility.h"

namespace game {
namespace {

// Checks that Utility::GetControlType turns the profile's drive type and side into a code from 1
// to 4, and returns 1 when there is no GameController. That first check must run before the
// controller is created, in a scene whose builder adds nothing.
TEST(ControlTypeTest, WheelOrButtonsPlusOneOnTheRightAndOneWithoutAGame) {
    engine::Engine engine;
    engine.GetSceneManager().Register("Test", 0, [](engine::Scene&) {});
    engine.GetSceneManager().LoadSceneNow("Test");
    EXPECT_EQ(Utility::GetControlType(), 1) << "no GameController";

    GameController* game = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Game")->AddComponent<GameController>();
    game->SetEnabled(false);  // its start-up reads the store; the profile is set here instead
    game->_player = std::make_shared<PlayerModel>();
    struct Case {
        DriveMobile type;
        DriveDirect side;
        int code;
    };
    // The wheel counts from 1 and the buttons from 3, with 1 added on the right: Button with Right
    // gives 3 + 1 = 4. Steer with Left gives the same 1 as having no game, so it is the other
    // three cases that prove the profile is read.
    for (const Case c : {Case{DriveMobile::Steer, DriveDirect::Left, 1}, Case{DriveMobile::Steer, DriveDirect::Right, 2},
                         Case{DriveMobile::Button, DriveDirect::Left, 3}, Case{DriveMobile::Button, DriveDirect::Right, 4}}) {
        game->_player->driveType = c.type;
        game->_player->driveDirect = c.side;
        EXPECT_EQ(Utility::GetControlType(), c.code) << int(c.type) << "/" << int(c.side);
    }
}

}  // namespace
}  // namespace game
