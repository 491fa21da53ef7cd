// The controller of one level attempt in MainScene: loads the layout and the car, counts time and hits, pauses
// and resumes the car for the popups, and runs the complete and fail sequences that open the results popups.
// It is the level the world's components and the car's controls reach through their links.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "game/core/DriveMobile.h"
#include "game/level/LevelHit.h"
#include "game/ui/SettingsLevelLink.h"
#include "game/vehicle/VehicleLevelLink.h"
#include "game/world/WorldLevelLink.h"

namespace engine {
template <typename T>
class FieldList;
class CanvasScaler;
class GameObject;
class Routine;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class LogController;
class ob;
namespace replay {
class AttemptRecorder;
struct AttemptRecording;
}
class pupComplete;
struct LevelModel;
struct PlayerModel;

class LevelController : public engine::Component,
                        public engine::SingleInstance<LevelController>,
                        public WorldLevelLink,
                        public VehicleLevelLink,
                        public SettingsLevelLink {
public:
    LevelController();
    ~LevelController() override;

    std::shared_ptr<PlayerModel> _player;
    std::shared_ptr<LevelModel> levelModel;
    int32_t currentLevel = 0;  // set with the scene; the level played is the profile's
    float timeLevel = 0.0f;
    bool countTime = false;
    engine::Ref<engine::GameObject> Car;
    bool started = false;
    bool shield = false;
    bool isComplete = false;
    engine::Ref<engine::GameObject> IngameCanvas;
    engine::Ref<engine::GameObject> Complete, Fail, Pause, Setting;
    engine::Ref<engine::GameObject> Hint;  // the "show me" popup (pupHint), opened from Pause or Fail
    engine::Ref<engine::GameObject> Replay;  // the replay view (pupReplay), opened from Complete or Fail
    engine::Ref<engine::GameObject> Flip;
    engine::Ref<engine::CanvasScaler> scaler;
    engine::Ref<engine::GameObject> orbitCamera;
    engine::Ref<engine::GameObject> btnChangeDriveType;
    engine::Ref<engine::GameObject> btnSteering;
    engine::Ref<engine::GameObject> btnTapping;
    std::shared_ptr<engine::Sprite> imgSteering, imgTapping;
    int32_t hit_counter = 5;
    engine::Ref<engine::Text> hit_counter_text;
    engine::Ref<engine::Text> txtLevel;
    std::unique_ptr<LogController> _log;

    static void DescribeFields(engine::FieldList<LevelController>& fields);

    // Claims the instance; provides the world's, the car's and the settings popup's links while enabled.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The time scales, the controls for the profile's layout, the level and car, music, banner, scaling.
    void Start() override;
    // The clock, and the back key: it closes the replay view, takes the hint back to its popup, closes the open
    // pause or settings popup, or opens the pause popup.
    void Update() override;
    // Stops every tween without completing it (the scene is closing).
    void OnDestroy() override;

    void PrepareLevel(int32_t level);
    void LoadLevel(int32_t levelId);
    // WorldLevelLink.
    void StartLevel() override;
    void CompleteLevel() override;
    void CrashCar() override;
    void FailLevel() override;
    [[nodiscard]] bool IsShielded() const override { return shield; }
    void PauseCar(bool isPause) override;
    // VehicleLevelLink.
    void StartClockAtFirstThrottle() override;
    void HideDriveTypeSwitch() override;

    // The autopilot drives the rest of this attempt for the player (the hint's "drive it for me"): if it is still
    // driving (or has just arrived) when the car parks, the level is skipped instead of completed. Once it has
    // stopped short (it gave up, or a new hint took over), a parking is the player's own.
    void DriveForPlayer() { drivenForPlayer = true; }
    [[nodiscard]] bool DrivenForPlayer() const;

    void OnPauseLevel();
    void OnSetting();
    // SettingsLevelLink (the pause popup's Resume calls it too).
    void ResumeLevel() override;
    // Revive after a failure: full hits, 15 s back, the shield for 3 more seconds.
    void ContinueLevel();
    void EndShield();
    void ChangeDriveType(DriveMobile driveMobile) override;
    // The controls go to `side` at once (Flip mirrored, its children flipped back) and the profile says so.
    void ChangeDriveDirect(DriveDirect side) override;
    void OnChangeDriveType();
    void ShowPopupWin();
    void ShowPopupFail();

    // The attempt's recording so far (null before StartLevel); after a finish, what was saved as the last attempt.
    [[nodiscard]] const replay::AttemptRecording* LastRecording() const;

    // "playing", "completed", "skipped" (parked by the autopilot for the player) or "failed".
    [[nodiscard]] const char* StateName() const;
    // The last counted hit of this attempt, and the one that failed it (none when it did not fail on a hit).
    [[nodiscard]] const std::optional<LevelHit>& LastHit() const { return lastHit; }
    [[nodiscard]] const std::optional<LevelHit>& FinalHit() const { return finalHit; }

    // The names of the open level popups (complete, fail, pause, settings), in that order.
    [[nodiscard]] std::vector<std::string> OpenPopups() const;

private:
    bool failed = false;
    bool drivenForPlayer = false;
    bool skipped = false;  // completed by the autopilot for the player
    std::optional<LevelHit> lastHit, finalHit;
    engine::Subscription hits;  // the obstacles' announcements, which come just before their CrashCar
    std::string carSource;  // the car template's name under "Car/"
    engine::Ref<replay::AttemptRecorder> recorder;
    void PauseRecording(bool paused);
    bool controlsOnRight = false;  // the side Flip shows now
    void MirrorControls();
    engine::Routine ShowComplete();
    // The end of an attempt the autopilot parked: the car rests in the slot, then the next level opens.
    engine::Routine ShowSkip();
    engine::Routine ShowFail();
    void SettleCamera();
    void OpenPopup(engine::GameObject* popup);
};

}  // namespace game
