// The results popup of a completed level: grades the attempt by hits left, records the result, unlocks and
// moves on to the next level, saves, and shows the stars, the score and, on some first completions, the
// driver-licence progress.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
template <typename T>
class FieldList;
class Button;
class GameObject;
class Slider;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class LogController;
struct PlayerModel;

class pupComplete : public PopupBase {
public:
    pupComplete();
    ~pupComplete() override;

    int32_t RewardCoin = 0;
    std::shared_ptr<PlayerModel> _player;
    int32_t currentLevel = 1;
    int32_t excellence = 150;
    int32_t totalScore = 0;
    int32_t hitpoint = 0;
    engine::Ref<engine::Button> btnRestart, btnNext;
    engine::Ref<engine::GameObject> Rate;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> Replay;  // the replay view (pupReplay)
    engine::Ref<engine::GameObject> listButton;
    engine::Ref<engine::GameObject> Stars;
    engine::Ref<engine::Text> txtTotalScore, txtHitpoint;
    std::shared_ptr<engine::Sprite> imgStarShow, imgStarHide;
    engine::Ref<engine::GameObject> pnlCompletedLevel;
    engine::Ref<engine::GameObject> pnlDriverLicense;
    std::string licenseClass = "A";
    engine::Ref<engine::Text> txtLicenseClass, txtLicense, txtProcessValue;
    engine::Ref<engine::Slider> processLicense;
    engine::Ref<engine::GameObject> handleProcessLicense;
    std::unique_ptr<LogController> _log;

    static void DescribeFields(engine::FieldList<pupComplete>& fields);

    // Before the first frame: the analytics front and the profile.
    void Start() override;

    // Grades, records, unlocks the next level, advances the profile to it and saves. Called once, right after
    // the level controller shows the popup.
    void SetLevelData();
    // The licence bar filled to `value` tenths over a second; at 10 with a next class, the panel moves on to it.
    void SetProcessLicenseValue(int32_t value, const std::string& nextDriver);
    void ActiveButton();
    void OnRestart();
    void OnNext();
    // The attempt played back in the replay view, which comes back here.
    void WatchReplay();

protected:
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace game
