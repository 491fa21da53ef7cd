// One level attempt, from loading to the results popup.
#include "game/level/LevelController.h"

#include <SDL_keycode.h>

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/LogController.h"
#include "game/autopilot/Autopilot.h"
#include "game/audio/AudioController.h"
#include "game/core/GameController.h"
#include "game/core/GarageHelper.h"
#include "game/core/LevelHelper.h"
#include "game/core/PlayerModel.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelFlow.h"
#include "game/level/pupComplete.h"
#include "game/level/pupHint.h"
#include "game/level/pupReplay.h"
#include "game/replay/AttemptRecorder.h"
#include "game/replay/GhostCar.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/world/CollisionCar.h"
#include "game/world/ob.h"
#include "sdk/localization/Localization.h"

namespace game {
namespace {

// Runs one attempt at a level. Start applies the profile's controls and loads the layout and the
// car, StartLevel starts the engine, the HUD and the recording, and the first throttle starts the
// clock. Hits count down in CrashCar until FailLevel; reaching the goal goes through
// CompleteLevel. Both endings hide the HUD and start a routine that waits before a popup opens or
// the level reloads. The flags shield, isComplete, started and countTime are shared by these
// steps, and a pause stops the clock, the recording and the car together.
constexpr int32_t kHitsPerAttempt = 5;
// Seconds that ContinueLevel takes off the clock.
constexpr float kReviveTimeBack = 15.0f;

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Does nothing when the parent is null or has no child at that index.
void SetChildShown(engine::GameObject* parent, int index, bool shown) {
    if (!parent) return;
    if (engine::Transform* child = parent->GetTransform().GetChild(index)) child->GetGameObject().SetActive(shown);
}

void ShowNumber(engine::Text* label, const std::string& value) {
    if (label) label->text = value;
}

}  // namespace

// The strings have to match those given to Invoke and StartRoutine further down, such as
// "EndShield" or "ShowFail", since these calls find their target by name. The routines ignore the
// float they are passed.
LevelController::LevelController() {
    RegisterInvokable("ShowPopupWin", [this] { ShowPopupWin(); });
    RegisterInvokable("ShowPopupFail", [this] { ShowPopupFail(); });
    RegisterInvokable("EndShield", [this] { EndShield(); });
    RegisterRoutine("ShowComplete", [this](float) { return ShowComplete(); });
    RegisterRoutine("ShowFail", [this](float) { return ShowFail(); });
    RegisterRoutine("ShowSkip", [this](float) { return ShowSkip(); });
    RegisterInvokable("OnPauseLevel", [this] { OnPauseLevel(); });
    RegisterInvokable("OnSetting", [this] { OnSetting(); });
    RegisterInvokable("ResumeLevel", [this] { ResumeLevel(); });
    RegisterInvokable("OnChangeDriveType", [this] { OnChangeDriveType(); });
}

LevelController::~LevelController() = default;

void LevelController::DescribeFields(engine::FieldList<LevelController>& f) {
    f.Field("currentLevel", &LevelController::currentLevel)
        .Field("countTime", &LevelController::countTime)
        .Field("started", &LevelController::started)
        .Field("shield", &LevelController::shield)
        .Field("IngameCanvas", &LevelController::IngameCanvas)
        .Field("Complete", &LevelController::Complete)
        .Field("Fail", &LevelController::Fail)
        .Field("Pause", &LevelController::Pause)
        .Field("Setting", &LevelController::Setting)
        .Field("Hint", &LevelController::Hint)
        .Field("Replay", &LevelController::Replay)
        .Field("Flip", &LevelController::Flip)
        .Field("scaler", &LevelController::scaler)
        .Field("orbitCamera", &LevelController::orbitCamera)
        .Field("btnChangeDriveType", &LevelController::btnChangeDriveType)
        .Field("btnSteering", &LevelController::btnSteering)
        .Field("btnTapping", &LevelController::btnTapping)
        .Field("imgSteering", &LevelController::imgSteering)
        .Field("imgTapping", &LevelController::imgTapping)
        .Field("hit_counter", &LevelController::hit_counter)
        .Field("hit_counter_text", &LevelController::hit_counter_text)
        .Field("txtLevel", &LevelController::txtLevel);
}

void LevelController::Awake() {
    // A second controller is only reported here; the check in OnEnable then keeps it from
    // providing the links or listening for hits.
    if (!ClaimInstance(this)) engine::Log::Warning("[LevelController] a second level controller in the scene");
}

void LevelController::OnEnable() {
    if (Instance() != this) return;
    engine::Link<WorldLevelLink>::Provide(this, this);
    engine::Link<VehicleLevelLink>::Provide(this, this);
    engine::Link<SettingsLevelLink>::Provide(this, this);
    // Each hit overwrites lastHit, stamped with the attempt's clock. CrashCar copies it to
    // finalHit when the attempt fails.
    hits = engine::Subscription(CollisionCar::Hit, [this](const CarHit& hit) {
        lastHit = LevelHit{hit.what, hit.point, hit.normal, timeLevel};
    });
}

void LevelController::OnDisable() {
    engine::Link<WorldLevelLink>::Withdraw(this);
    engine::Link<VehicleLevelLink>::Withdraw(this);
    engine::Link<SettingsLevelLink>::Withdraw(this);
    // The callback captures this, so the subscription must not outlast the enabled controller.
    hits = {};
}

void LevelController::Start() {
    // Game time and tweens have separate scales, and both are set outside this controller's own
    // state, so a slowed or stopped scale from before would otherwise carry into the level.
    engine::Time::SetTimeScale(1.0f);
    engine::Tweens::SetTimeScale(1.0f);
    // The HUD stays hidden until StartLevel shows it.
    SetShown(IngameCanvas.Get(), false);
    // Created before PrepareLevel, which uses _log without a null check.
    _log = std::make_unique<LogController>();

    GameController* bootstrap = GameController::Instance();
    // Without a profile no layout and no car are loaded; the music, the banner and the scaler
    // below are still set up.
    if (bootstrap && bootstrap->_player) {
        _player = bootstrap->_player;
        Valtro_Settings::Instance()->useSteeringWheelForSteering = _player->driveType == DriveMobile::Steer;
        ChangeDriveType(_player->driveType);
        ChangeDriveDirect(_player->driveDirect);
        PrepareLevel(_player->currentLevel);
    }
    if (AudioController* audio = AudioController::Instance()) audio->MusicMainGame();
    LevelAds::Banner(true);
    // Both sides are cast first, as whole-number division would turn 1280 / 960 into 1 instead of
    // 1.33.
    const float aspect = static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(engine::Device::ScreenHeight());
    // The limit is 16:9. A 4:3 screen gives 1.33 and has its match set to 0; a 2400 x 1080 screen
    // gives 2.22 and keeps the value the scene set.
    if (aspect < 1.7777778f) {
        if (engine::CanvasScaler* canvasScaler = scaler.Get()) canvasScaler->matchWidthOrHeight = 0.0f;
    }
}

void LevelController::Update() {
    if (countTime) timeLevel += engine::Time::DeltaTime();
    if (engine::Input::GetKeyDown(SDLK_ESCAPE) || engine::Input::GetKeyDown(SDLK_AC_BACK)) {
        // The back key deals with one screen per press, the topmost first: the replay view, then
        // the hint, then pause or settings. Only when none of them is open does it pause the
        // level.
        if (pupReplay* view = Replay && Replay->IsActiveSelf() ? Replay->GetComponent<pupReplay>() : nullptr) {
            view->Close();  // back to the popup the view came from
            return;
        }
        if (pupHint* hint = Hint && Hint->IsActiveSelf() ? Hint->GetComponent<pupHint>() : nullptr) {
            hint->Back();  // back to the popup the hint came from
            return;
        }
        const bool pauseOpen = Pause && Pause->IsActiveSelf();
        const bool settingOpen = Setting && Setting->IsActiveSelf();
        if (pauseOpen || settingOpen) {
            ResumeLevel();
        } else if (started || (IngameCanvas && IngameCanvas->IsActiveSelf())) {
            // Only a level in play pauses: the opening sweep and the end sequences run to their popups.
            if (!isComplete && !shield) OnPauseLevel();
        }
    }
}

void LevelController::OnDestroy() {
    engine::Tweens::KillAll(false);
    engine::Resources::ClearCache();
    ReleaseInstance(this);
}

// The clock and the flags are reset even when loading fails, because LoadLevel only logs a failure
// and returns.
void LevelController::PrepareLevel(int32_t level) {
    ShowNumber(hit_counter_text.Get(), std::to_string(hit_counter));
    ShowNumber(txtLevel.Get(), sdk::Localization::Instance().Format("level.number", {std::to_string(level)}));
    LoadLevel(level);
    timeLevel = 0.0f;
    started = false;
    shield = false;
    if (_player) _log->LevelStart(_player->currentMode, _player->currentLevel, _player->currentCar);
}

// When the layout cannot be loaded no car is loaded either. When only the car fails, the layout
// stays and Car is left unset, which is why later methods check it before use.
void LevelController::LoadLevel(int32_t levelId) {
    levelModel = LevelHelper::GetLevel(levelId);
    // The path uses the id of the model that was found, not the argument: a model with levelId 12
    // gives "Data/Levels/Lv 12", with the space.
    const std::string layoutPath = "Data/Levels/Lv " + std::to_string(levelModel->levelId);
    engine::GameObject* layout = engine::Resources::Instantiate(layoutPath, &GetGameObject().GetTransform());
    if (!layout) {
        engine::Log::Error("[LevelController] the level layout '" + layoutPath + "' could not be loaded");
        return;
    }
    layout->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // glm::quat takes w first, so these values are the identity rotation.
    layout->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    const int32_t carId = _player ? _player->currentCar : 1;
    carSource = GarageHelper::GetCarInfo(carId)->carSource.value_or(std::string());
    const std::string carPath = "Car/" + carSource;
    engine::GameObject* car = engine::Resources::Instantiate(carPath);
    if (!car) {
        engine::Log::Error("[LevelController] the car '" + carPath + "' could not be loaded");
        return;
    }
    Car = car;
    // The layout's first child is the start slot, so the order of its children matters. Without
    // one the car stays where it was instantiated.
    if (engine::Transform* startSlot = layout->GetTransform().GetChild(0)) {
        car->GetTransform().SetPositionAndRotation(startSlot->GetPosition(), startSlot->GetRotation());
    }
    if (ob* camera = orbitCamera ? orbitCamera->GetComponent<ob>() : nullptr) {
        // The car's camera pivot frames the car; a car without one is framed by its root.
        engine::Transform* pivot = car->GetTransform().Find("CameraPivot");
        camera->target = pivot ? &pivot->GetGameObject() : car;
    }
}

void LevelController::StartLevel() {
    if (AudioController* audio = AudioController::Instance()) audio->EngineStart();
    if (Valtro_CarControllerV3* controller = Car ? Car->GetComponent<Valtro_CarControllerV3>() : nullptr) {
        controller->StartEngine();
    }
    // A replay watched from the start (the command line's) keeps the screen until it closes.
    const bool watching = Replay && Replay->IsActiveSelf();
    SetShown(IngameCanvas.Get(), !watching);
    isComplete = false;
    // Nor is the attempt recorded: it would replace the last attempt, which may be the one being watched.
    if (engine::GameObject* car = Car.Get(); car && levelModel && !recorder && !watching) {
        recorder = GetGameObject().AddComponent<replay::AttemptRecorder>();
        recorder->Begin(levelModel->levelId, carSource, *car, hit_counter);
        replay::GhostCar::SpawnForLevel(GetGameObject().GetScene(), levelModel->levelId, recorder);
    }
}

void LevelController::StartClockAtFirstThrottle() {
    // Since `started` stays true once set, throttle during a pause, when countTime is false, does
    // not set the clock running again.
    if (!countTime && !started) countTime = started = true;
}

void LevelController::HideDriveTypeSwitch() { SetShown(btnChangeDriveType.Get(), false); }

void LevelController::CrashCar() {
    AudioController* audio = AudioController::Instance();
    // The counter is tested before it is lowered: from 5, five hits bring it to 0 and the sixth
    // fails the attempt.
    if (hit_counter <= 0) {
        finalHit = lastHit;
        if (audio) audio->CarHit();
        FailLevel();
        return;
    }
    --hit_counter;
    ShowNumber(hit_counter_text.Get(), std::to_string(hit_counter));
    if (audio) audio->AlertBuzzer();
}

void LevelController::FailLevel() {
    if (shield) return;  // one failure per attempt: a second hazard in the same moment changes nothing
    // Stays set until EndShield, so it also covers the first three seconds after ContinueLevel.
    shield = true;
    failed = true;
    // The recorder is finished before the routine's waits, so it gets the hits and the time of the
    // failure itself.
    if (replay::AttemptRecorder* attempt = recorder.Get()) attempt->Finish(false, hit_counter, timeLevel);
    SetShown(IngameCanvas.Get(), false);
    StartRoutine("ShowFail", 0.0f);
}

// The car rolls on for one second and is then frozen; the game-over sound comes at two seconds.
// With no interstitial due the popup opens at 2.5 seconds, otherwise half a second after the ad's
// continuation runs.
engine::Routine LevelController::ShowFail() {
    if (_player) _log->LevelFail(_player->currentMode, _player->currentLevel, _player->currentCar, "crash");
    co_await engine::WaitForSeconds(1.0);
    PauseCar(true);
    co_await engine::WaitForSeconds(1.0);
    if (AudioController* audio = AudioController::Instance()) audio->GameOver();
    if (!LevelFlow::InterDue(_player.get())) {
        co_await engine::WaitForSeconds(0.5);
        ShowPopupFail();
    } else {
        // The continuation may run long after this routine has ended, so the last half second is
        // an Invoke by name and not a wait.
        LevelAds::Inter("Level_fail", [this] { Invoke("ShowPopupFail", 0.5f); });
    }
}

void LevelController::ShowPopupFail() { OpenPopup(Fail.Get()); }

void LevelController::CompleteLevel() {
    if (isComplete) return;
    // Must also stay above the next line: once isComplete is set, DrivenForPlayer returns
    // `skipped` itself and would give back the old value.
    skipped = DrivenForPlayer();  // read while the autopilot still drives
    isComplete = true;
    countTime = false;
    // An attempt the autopilot drove is passed on as not won, so it does not count as the player's
    // own success.
    if (replay::AttemptRecorder* attempt = recorder.Get()) attempt->Finish(!skipped, hit_counter, timeLevel);
    if (AudioController* audio = AudioController::Instance()) audio->Complete();
    SetShown(IngameCanvas.Get(), false);
    if (skipped) {
        StartRoutine("ShowSkip", 0.0f);
        return;
    }
    if (_player) _log->LevelSuccess(_player->currentMode, _player->currentLevel, _player->currentCar, 3);
    StartRoutine("ShowComplete", 0.0f);
}

// A skipped level opens no popup: after two seconds the profile goes through SkipLevel and the
// level reloads. SkipLevel comes first so that its changes are in place for the reload; without a
// profile only the reload happens.
engine::Routine LevelController::ShowSkip() {
    co_await engine::WaitForSeconds(2.0);
    if (_player) LevelFlow::SkipLevel(*_player);
    LevelFlow::ReloadLevel();
}

// With no interstitial due the camera settles at 2.0 seconds and the results open at 2.3.
// Otherwise both wait for the ad's continuation and keep the same 0.3 seconds between them.
engine::Routine LevelController::ShowComplete() {
    co_await engine::WaitForSeconds(2.0);
    if (!LevelFlow::InterDue(_player.get())) {
        SettleCamera();
        co_await engine::WaitForSeconds(0.3);
        ShowPopupWin();
    } else {
        LevelAds::Inter("Level_complete", [this] {
            SettleCamera();
            Invoke("ShowPopupWin", 0.3f);
        });
    }
}

void LevelController::ShowPopupWin() {
    // Opened first, so the popup is active when SetLevelData fills it.
    OpenPopup(Complete.Get());
    if (pupComplete* results = Complete ? Complete->GetComponent<pupComplete>() : nullptr) results->SetLevelData();
}

// Both ways to the results popup call this 0.3 seconds before it opens.
void LevelController::SettleCamera() {
    if (ob* camera = orbitCamera ? orbitCamera->GetComponent<ob>() : nullptr) {
        camera->autoRotateOn = false;
        camera->started = false;
    }
}

void LevelController::OpenPopup(engine::GameObject* popup) {
    // An unset popup fails the assertion and the method returns, so the null pointer is not used.
    if (!VELMORA_ASSERT(popup, "the level scene sets every popup of the level controller")) return;
    popup->SetActive(true);
}

// Stops or releases the engine, the collider object and the body. Each part is optional, and a
// missing car makes the call do nothing.
void LevelController::PauseCar(bool isPause) {
    engine::GameObject* car = Car.Get();
    if (!car) return;
    if (Valtro_CarControllerV3* controller = car->GetComponent<Valtro_CarControllerV3>()) {
        controller->engineRunning = !isPause;
        SetShown(controller->coliderBox.Get(), !isPause);
    }
    if (engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>()) {
        // Resuming writes None and not an earlier value, so the car's body is expected to have no
        // constraints of its own while driving.
        body->SetConstraints(isPause ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
    }
}

void LevelController::OnPauseLevel() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    countTime = false;
    // Paused along with the clock, so the time spent in the popup does not enter the recording.
    PauseRecording(true);
    PauseCar(true);
    SetShown(IngameCanvas.Get(), false);
    SetShown(Pause.Get(), true);
}

// Takes the same steps as OnPauseLevel but opens the settings; a step added to one pause has to be
// added to the other and undone in ResumeLevel.
void LevelController::OnSetting() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    countTime = false;
    PauseRecording(true);
    PauseCar(true);
    SetShown(IngameCanvas.Get(), false);
    SetShown(Setting.Get(), true);
}

void LevelController::ResumeLevel() {
    countTime = true;
    PauseRecording(false);
    PauseCar(false);
    SetShown(IngameCanvas.Get(), true);
    // Both popups are hidden without asking which was open, so one method ends either kind of
    // pause.
    SetShown(Pause.Get(), false);
    SetShown(Setting.Get(), false);
}

// Revives a failed attempt in place: the layout, the car and the recorder stay, while the hits are
// refilled and the marks of the failure are cleared.
void LevelController::ContinueLevel() {
    hit_counter = kHitsPerAttempt;
    failed = false;
    finalHit.reset();
    ShowNumber(hit_counter_text.Get(), std::to_string(hit_counter));
    // A clock at 42 seconds goes back to 27; one at 9 becomes 0 and never negative.
    timeLevel = timeLevel > kReviveTimeBack ? timeLevel - kReviveTimeBack : 0.0f;
    countTime = true;
    // FailLevel had finished this recorder, so it has to be resumed for the rest of the drive to
    // be recorded.
    if (replay::AttemptRecorder* attempt = recorder.Get()) attempt->Resume();
    PauseCar(false);
    SetShown(IngameCanvas.Get(), true);
    // The shield is still up from FailLevel, so for three more seconds FailLevel returns at once
    // and the revived car cannot fail again.
    Invoke("EndShield", 3.0f);
}

void LevelController::EndShield() { shield = false; }

// Brings the switch's icon, the on-screen controls, the profile and the shared vehicle setting to
// the same mode. The profile is changed in memory only; nothing is saved here.
void LevelController::ChangeDriveType(DriveMobile driveMobile) {
    const bool wheel = driveMobile == DriveMobile::Steer;
    if (btnChangeDriveType) {
        engine::Transform* icon = btnChangeDriveType->GetTransform().GetChild(0);
        engine::UiImage* image = icon ? icon->GetGameObject().GetComponent<engine::UiImage>() : nullptr;
        // The icon shows the mode a press would switch to: while the wheel is in use it is the
        // tapping image.
        if (image) image->sprite = wheel ? imgTapping : imgSteering;
    }
    // Only the children are switched, the parents stay as they are. The wheel is one child, the
    // tapping controls are two.
    SetChildShown(btnSteering.Get(), 0, wheel);
    SetChildShown(btnTapping.Get(), 0, !wheel);
    SetChildShown(btnTapping.Get(), 1, !wheel);
    if (_player) _player->driveType = driveMobile;
    Valtro_Settings::Instance()->useSteeringWheelForSteering = wheel;
}

void LevelController::ChangeDriveDirect(DriveDirect side) {
    if (_player) _player->driveDirect = side;
    // MirrorControls is a toggle, so it may run only on a real change of side; a second call for
    // the same side would flip the controls back.
    if (ControlsOnRight(side) == controlsOnRight) return;
    controlsOnRight = !controlsOnRight;
    MirrorControls();
}

void LevelController::MirrorControls() {
    engine::GameObject* flip = Flip.Get();
    if (!flip) return;
    // The controls change sides; each child is flipped back so its face reads the right way round.
    engine::Transform& container = flip->GetTransform();
    glm::vec3 scale = container.GetLocalScale();
    // The sign is turned and the size kept: an x scale of 0.8 becomes -0.8, and 0.8 again at the
    // next change.
    container.SetLocalScale({-scale.x, scale.y, scale.z});
    for (int i = 0; i < container.GetChildCount(); ++i) {
        engine::Transform* child = container.GetChild(i);
        scale = child->GetLocalScale();
        // Two negative scales cancel out: under a container at -1 a child at -1 is drawn with +1,
        // so only its place is mirrored.
        child->SetLocalScale({-scale.x, scale.y, scale.z});
    }
}

void LevelController::OnChangeDriveType() {
    const DriveMobile current = _player ? _player->driveType : DriveMobile::Steer;
    ChangeDriveType(current == DriveMobile::Steer ? DriveMobile::Button : DriveMobile::Steer);
}

// Needs the drivenForPlayer flag first. After completion the answer stored by CompleteLevel is
// returned, whatever the autopilot does by then; before that its current state decides, and a car
// without an autopilot counts as Idle.
bool LevelController::DrivenForPlayer() const {
    if (!drivenForPlayer) return false;
    if (isComplete) return skipped;
    const autopilot::Autopilot* pilot = Car ? Car->GetComponent<autopilot::Autopilot>() : nullptr;
    const autopilot::Autopilot::State state = pilot ? pilot->GetState() : autopilot::Autopilot::State::Idle;
    // Every state of an engaged autopilot counts, Arrived too: it may end its route a moment before the slot
    // notices the car.
    return state != autopilot::Autopilot::State::Idle && state != autopilot::Autopilot::State::Failed;
}

void LevelController::PauseRecording(bool paused) {
    if (replay::AttemptRecorder* attempt = recorder.Get()) attempt->SetPaused(paused);
}

// Null until StartLevel has added a recorder. The result points at the recorder's own data and is
// not a copy, so it must not be kept longer than the recorder.
const replay::AttemptRecording* LevelController::LastRecording() const {
    const replay::AttemptRecorder* attempt = recorder.Get();
    return attempt ? &attempt->Recording() : nullptr;
}

const char* LevelController::StateName() const {
    // Completion is tested first, so it wins when both flags are set. After a revival `failed` is
    // false again and the attempt reads as "playing".
    if (isComplete) return skipped ? "skipped" : "completed";
    return failed ? "failed" : "playing";
}

std::vector<std::string> LevelController::OpenPopups() const {
    std::vector<std::string> open;
    // The loop takes the addresses of the references, so none is copied. The names come out in
    // this fixed order, and the hint and the replay view are not among them.
    for (const engine::Ref<engine::GameObject>* popup : {&Complete, &Fail, &Pause, &Setting}) {
        // A popup that is active itself but sits under an inactive parent is not counted as open.
        if (*popup && (*popup)->IsActiveInHierarchy()) open.push_back((*popup)->name);
    }
    return open;
}

}  // namespace game
