// The ways out of a level the popups share: reloading the level scene, going back to the garage, and the
// profile of the run.
#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace game {

struct PlayerModel;

class LevelFlow {
public:
    // The run's profile, or null when the scene opened without the start-up scene.
    [[nodiscard]] static std::shared_ptr<PlayerModel> Player();
    // The profile has finished at least StartInter levels: leaving a level asks for an interstitial first.
    [[nodiscard]] static bool InterDue(const PlayerModel* player);
    // The click sound of the popups' buttons, when the sound player exists.
    static void Click();
    // Shows the loading popup, when the scene has one.
    static void ShowLoading(engine::GameObject* loading);
    // Loads the active scene again by its build index: the level controller then plays the profile's level.
    static void ReloadLevel();
    // The skip of the profile's current level: the next level becomes current and unlocked (the last level
    // stays current), and the profile is saved. The skipped level's result, `unlockLevel` and `completeCount`
    // stay as they were, so the level reads as skipped until the player parks it themselves.
    static void SkipLevel(PlayerModel& player);
    // Loads GarageScene, replacing the level.
    static void LoadGarage();
};

}  // namespace game
