// The fail popup: restart the level, or skip to the next one for a rewarded ad.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
template <typename T>
class FieldList;
class Button;
class GameObject;
}  // namespace engine

namespace game {

class LogController;
struct PlayerModel;

// What a pending rewarded ad is for.
enum class ADTYPE { NONE = 0, SKIP_LEVEL = 1, REVIVE = 2, CLAIM_CAR = 3, CLAIM_COLOR = 4, CLAIM_STEER = 5 };

class pupFail : public PopupBase {
public:
    pupFail();
    ~pupFail() override;

    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::GameObject> listButton;
    engine::Ref<engine::GameObject> Loading;
    std::shared_ptr<PlayerModel> _player;
    std::unique_ptr<LogController> _log;
    ADTYPE _adType = ADTYPE::NONE;

    static void DescribeFields(engine::FieldList<pupFail>& fields);

    void Start() override;

    void Restart();
    void OnSkipLevel();
    // The reward-complete event's handler, subscribed only while the popup is open.
    void OnRewardAds(bool isDone);
    // The next level unlocked and started (the last level starts again); the skipped level's result stays.
    void SkipSuccess();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    engine::Subscription rewards;
};

}  // namespace game
