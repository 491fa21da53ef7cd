// The fail popup: restart the level, or skip to the next one for a rewarded ad.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/ADTYPE.h"
#include "game/core/PopupBase.h"

namespace engine {
template <typename T>
class FieldList;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LogController;
struct PlayerModel;

class pupFail : public PopupBase {
public:
    pupFail();
    ~pupFail() override;

    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::GameObject> listButton;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> Hint;  // the "show me" popup (pupHint)
    engine::Ref<engine::Text> txtFinalHit;  // what the hit that failed the level was; hidden for other failures
    engine::Ref<engine::GameObject> Replay;  // the replay view (pupReplay)
    std::shared_ptr<PlayerModel> _player;
    std::unique_ptr<LogController> _log;
    ADTYPE _adType = ADTYPE::NONE;

    static void DescribeFields(engine::FieldList<pupFail>& fields);

    void Start() override;

    void Restart();
    // The hint in place of this popup: the way to the slot from where the car stopped.
    void ShowMe();
    // The attempt played back in the replay view, which comes back here.
    void WatchReplay();
    // The last seconds before the final hit, slowed, seen from beside the contact; then back here.
    void InstantReplay();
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
