// The bootstrap of SplashScene: the single instance that loads the profile once per run, brings its level list up
// to the catalogue and starts the first ad network; it survives every scene change.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/core/GaragePopup.h"
#include "game/core/PlayerModel.h"
#include "game/core/RemoteConfig.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace game {

class GameController : public engine::Component, public engine::SingleInstance<GameController> {
public:
    // The bootstrap's record: the defaults for the remote configuration service, and a new profile's record.
    std::shared_ptr<RemoteConfig> remoteConfig = std::make_shared<RemoteConfig>();
    const int32_t loadingStep = 5;
    // The one profile of the run, loaded before the first frame.
    std::shared_ptr<PlayerModel> _player;
    GaragePopup showPopup = GaragePopup::NONE;
    // True until the start-game ad opportunity of this run has been used.
    bool firstLogin = true;

    static void DescribeFields(engine::FieldList<GameController>& fields);

    // Claims the instance (a second copy destroys its object) and survives scene changes.
    void Awake() override;
    // Loads the profile, forces ShowInter and ShowBanner on, merges the level list; a frame later starts ads.
    void Start() override;
    void OnDestroy() override;

    // A start-up milestone: a non-empty event is sent as a regular analytics event; `step` is not used.
    void StepLoading(int32_t step, std::string_view _event);

    // The level list made the catalogue's length, keeping stored entries by position; saves when the counts
    // differed (a profile that may not be stored yet is not). True when the counts differed.
    static bool MergeLevels(PlayerModel& player);

private:
    engine::Routine StartUp();
};

}  // namespace game
