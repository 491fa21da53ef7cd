// Watching an attempt again.
#include "game/level/pupReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/LevelModel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelFlow.h"
#include "game/replay/ContactShot.h"
#include "game/replay/GhostCar.h"
#include "game/replay/ReplayCamera.h"
#include "game/replay/ReplayCar.h"
#include "game/replay/ReplayStore.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/HitKinds.h"
#include "game/world/ob.h"
#include "sdk/localization/Localization.h"

namespace game {
namespace {

// Plays a recorded attempt inside the level's scene with a car built from the recording, while the
// live car stays in place undrawn. WatchLast and WatchLastHit load the recording and pass it to
// Open, in Full mode with a timeline or in Instant mode for the last hit. The optional player
// holds time, speed and pose, and is empty while the view is closed. Update advances it and
// Refresh copies its state to the car and the controls. Return closes the view, and OnHidden
// undoes what Open changed in the scene.
constexpr float kWheelZoomPerNotch = 1.15f;
constexpr engine::Color kTickColor{0.95f, 0.25f, 0.2f, 1.0f};
constexpr engine::Color kSpeedChosen{0.18f, 0.56f, 0.31f, 1.0f};
constexpr engine::Color kSpeedOther{0.14f, 0.19f, 0.26f, 0.9f};

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

std::optional<int> PlayedLevel() {
    const LevelController* level = LevelController::Instance();
    if (!level || !level->levelModel) return std::nullopt;
    return level->levelModel->levelId;
}

// Null means nothing to watch, with the reason logged; both callers then return false before any
// popup is hidden.
std::shared_ptr<const replay::AttemptRecording> LoadLastOfLevel() {
    const std::optional<int> level = PlayedLevel();
    if (!level) {
        engine::Log::Warning("[pupReplay] no level is played: nothing to watch");
        return nullptr;
    }
    engine::Result<replay::AttemptRecording> recording = replay::ReplayStore::LoadLast(*level);
    if (!recording) {
        engine::Log::Warning("[pupReplay] no recording of level " + std::to_string(*level) + " to watch: " +
                             recording.Failure().message);
        return nullptr;
    }
    return std::make_shared<const replay::AttemptRecording>(recording.Take());
}

// "12.3 / 40.0"
std::string Clock(float time, float end) {
    char text[48];
    // The size passed in bounds the write, so a very long time is cut short rather than run past
    // the buffer.
    std::snprintf(text, sizeof(text), "%.1f / %.1f", static_cast<double>(time), static_cast<double>(end));
    return text;
}

}  // namespace

pupReplay::pupReplay() {
    RegisterInvokable("TogglePlay", [this] { TogglePlay(); });
    // Refresh compares speeds exactly, so a button lights up only if its value here equals its
    // entry in ReplayPlayer::Speeds.
    RegisterInvokable("HalfSpeed", [this] { SetSpeed(0.5f); });
    RegisterInvokable("NormalSpeed", [this] { SetSpeed(1.0f); });
    RegisterInvokable("DoubleSpeed", [this] { SetSpeed(2.0f); });
    RegisterInvokable("Close", [this] { Close(); });
}

pupReplay::~pupReplay() = default;

void pupReplay::DescribeFields(engine::FieldList<pupReplay>& f) {
    f.Field("Complete", &pupReplay::Complete)
        .Field("Fail", &pupReplay::Fail)
        .Field("Bar", &pupReplay::Bar)
        .Field("InstantBar", &pupReplay::InstantBar)
        .Field("txtInstantCaption", &pupReplay::txtInstantCaption)
        .Field("Timeline", &pupReplay::Timeline)
        .Field("Ticks", &pupReplay::Ticks)
        .Field("PlayIcon", &pupReplay::PlayIcon)
        .Field("imgPlay", &pupReplay::imgPlay)
        .Field("imgPause", &pupReplay::imgPause)
        .Field("SpeedButtons", &pupReplay::SpeedButtons)
        .Field("txtTime", &pupReplay::txtTime);
}

pupReplay* pupReplay::Of(engine::GameObject* object) {
    pupReplay* view = object ? object->GetComponent<pupReplay>() : nullptr;
    // The assertion only reports; null is still returned, so callers test the result before use.
    VELMORA_ASSERT(view, "a popup's Replay is the scene's pupReplay");
    return view;
}

bool pupReplay::WatchLast(From origin) {
    LevelFlow::Click();
    std::shared_ptr<const replay::AttemptRecording> recording = LoadLastOfLevel();
    if (!recording) return false;
    Open(std::move(recording), origin, Mode::Full);
    return true;
}

bool pupReplay::WatchLastHit(From origin) {
    LevelFlow::Click();
    std::shared_ptr<const replay::AttemptRecording> recording = LoadLastOfLevel();
    if (!recording) return false;
    // Checked here so that the popup stays up when there is no hit; Open would otherwise fall back
    // to the full replay.
    if (recording->hits.empty()) {
        engine::Log::Warning("[pupReplay] the last attempt has no hit to replay");
        return false;
    }
    Open(std::move(recording), origin, Mode::Instant);
    return true;
}

void pupReplay::Open(std::shared_ptr<const replay::AttemptRecording> recording, From origin, Mode shown) {
    if (!VELMORA_ASSERT(recording, "the replay view opens on a recording")) return;
    // Runs before from, mode and player are overwritten, so the first replay's car, ticks and
    // hidden renderers are cleaned up before new ones are made.
    if (player) OnHidden();  // a second open replaces the first
    from = origin;
    mode = shown;
    SetShown(FromPopup(), false);
    if (const LevelController* level = LevelController::Instance()) SetShown(level->IngameCanvas.Get(), false);
    Show();
    // The pointer is copied, not moved, because the car, paint and hits of the recording are still
    // read below.
    player.emplace(recording);
    if (replay::ReplayCar* built = replay::ReplayCar::Build("Car/" + recording->car, recording->paint, GetScene())) {
        car = built;
        built->GetGameObject().name = "ReplayCar";
    } else {
        engine::Log::Error("[pupReplay] the recording's car 'Car/" + recording->car + "' could not be loaded: the replay shows no car");
    }
    HideLiveCar(true);
    // Comes before Camera(), which finds nothing until the replay camera component has been added
    // here.
    UseReplayCamera(true);
    replay::ReplayCamera* camera = Camera();
    if (mode == Mode::Instant && !recording->hits.empty()) {
        const replay::RecordedHit& last = recording->hits.back();
        // The range ends at the contact itself: with InstantSeconds at 2, a hit at 12 s would play
        // from 10 s to 12 s.
        player->SetRange(last.time - InstantSeconds, last.time);
        player->SetSpeed(InstantSpeed);
        if (engine::Text* caption = txtInstantCaption.Get()) {
            caption->text = sdk::Localization::Instance().Format("replay.instantCaption", {HitKinds::Name(last.what)});
        }
        const LevelController* level = LevelController::Instance();
        const engine::GameObject* liveCar = level ? level->Car.Get() : nullptr;
        // Where the car was when the range begins, which tells the shot from which side it came.
        const glm::vec3 approach = recording->PoseAt(last.time - InstantSeconds).position;
        if (camera) {
            camera->Shoot(replay::ContactShot::Place(last.point, last.normal, approach, liveCar), last.point,
                          car ? &car->GetGameObject() : nullptr);
        }
    } else {
        // An instant replay without a hit becomes a full one here, so the bar, the ticks and the
        // camera controls agree on the mode.
        mode = Mode::Full;
    }
    // The car takes its opening pose before the camera starts to follow it.
    if (car) car->Place(player->Pose());
    // Behind the car as it stands at the start.
    if (camera && car && mode == Mode::Full) camera->Follow(&car->GetGameObject());
    player->Play();
    // The slider needs this recording's range before Refresh sets the time on it.
    ShowBar();
    Refresh();
}

void pupReplay::ShowBar() {
    SetShown(Bar.Get(), mode == Mode::Full);
    SetShown(InstantBar.Get(), mode == Mode::Instant);
    if (engine::Slider* timeline = Timeline.Get()) {
        timeline->minValue = player->RangeStart();
        timeline->maxValue = player->RangeEnd();
        // A negative value means no listener yet. One is added for the slider and serves later
        // replays too, which is why it tests player at each call.
        if (scrubListener < 0) {
            scrubListener = timeline->onValueChanged.AddListener([this](float value) {
                if (player) player->Seek(value);
            });
        }
    }
    MarkHits();
}

void pupReplay::MarkHits() {
    // Old ticks go before the checks below, so an instant replay doesn't keep those of an earlier
    // full one.
    for (const engine::Ref<engine::GameObject>& tick : ticks) engine::GameObject::Destroy(tick.Get());
    ticks.clear();
    engine::GameObject* holder = Ticks.Get();
    if (!holder || !player || mode != Mode::Full) return;
    const float start = player->RangeStart(), span = player->RangeEnd() - player->RangeStart();
    for (const replay::RecordedHit& hit : player->Recording().hits) {
        // The hit's share of the range: from 0 to 40 s, a hit at 12 s lands at 0.3. An empty range
        // puts the tick at 0 instead of dividing by zero.
        const float at = span > 0.0f ? std::clamp((hit.time - start) / span, 0.0f, 1.0f) : 0.0f;
        engine::GameObject* tick = GetScene().CreateGameObject("Hit", &holder->GetTransform());
        auto* rect = tick->AddComponent<engine::RectTransform>();
        // Equal x anchors pin the tick to one point of the bar, with TickWidth as its width; y
        // anchors of 0 and 1 stretch it over the holder's full height.
        rect->anchorMin = {at, 0.0f};
        rect->anchorMax = {at, 1.0f};
        rect->sizeDelta = {TickWidth, 0.0f};
        auto* image = tick->AddComponent<engine::UiImage>();
        image->color = kTickColor;
        image->raycastTarget = false;  // a press on a tick scrubs the timeline under it
        ticks.emplace_back(tick);
    }
}

void pupReplay::TogglePlay() {
    if (!player) return;
    LevelFlow::Click();
    if (player->IsPlaying()) player->Pause();
    else player->Play();
    // Updates the icon at once instead of at the next frame.
    Refresh();
}

void pupReplay::SetSpeed(float speed) {
    if (!player) return;
    LevelFlow::Click();
    player->SetSpeed(speed);
    Refresh();
}

void pupReplay::Close() {
    LevelFlow::Click();
    Return();
}

// Kept apart from Close because Update also ends an instant replay through it, where no click
// should sound.
void pupReplay::Return() {
    engine::GameObject* back = FromPopup();
    // OnHidden empties the player but leaves from alone, so it can still be tested below.
    Hide();
    SetShown(back, true);
    // Watched before playing (the command line's): the level goes on, its controls back once the car runs.
    LevelController* level = LevelController::Instance();
    if (from != From::None || !level) return;
    const Valtro_CarControllerV3* controller = level->Car ? level->Car->GetComponent<Valtro_CarControllerV3>() : nullptr;
    // Before the engine runs, the controls stay hidden here.
    if (controller && controller->engineRunning) SetShown(level->IngameCanvas.Get(), true);
}

// Puts the scene back as Open found it. Open also calls it directly, when a replay is already
// running.
void pupReplay::OnHidden() {
    if (replay::ReplayCar* shown = car.Get()) engine::GameObject::Destroy(&shown->GetGameObject());
    car = nullptr;
    for (const engine::Ref<engine::GameObject>& tick : ticks) engine::GameObject::Destroy(tick.Get());
    ticks.clear();
    HideLiveCar(false);
    UseReplayCamera(false);
    player.reset();
    // Forgotten so that the next replay's first pinch isn't measured against this one's fingers.
    pinchSpan.reset();
}

replay::ReplayCar* pupReplay::Car() const { return car.Get(); }

replay::ReplayCamera* pupReplay::Camera() const {
    const ob* orbit = ob::OfMainCamera(GetScene());
    // The tag is the fallback when no ob is found. The result is still null if that object has no
    // replay camera yet.
    engine::GameObject* camera = orbit ? &orbit->GetGameObject() : GetScene().FindWithTag("MainCamera");
    return camera ? camera->GetComponent<replay::ReplayCamera>() : nullptr;
}

const char* pupReplay::StateName() const {
    if (!player) return "closed";
    // Tested before AtEnd, so "ended" is reported only once playback has stopped at the end.
    if (player->IsPlaying()) return "playing";
    return player->AtEnd() ? "ended" : "paused";
}

engine::GameObject* pupReplay::FromPopup() const {
    switch (from) {
        case From::Complete: return Complete.Get();
        case From::Fail: return Fail.Get();
        case From::None: break;
    }
    // From::None has no popup to return to; SetShown ignores the null.
    return nullptr;
}

void pupReplay::HideLiveCar(bool hidden) {
    if (!hidden) {
        for (const engine::Ref<engine::Renderer>& renderer : hiddenRenderers) {
            // A renderer may have been destroyed during the replay, so each reference is checked
            // again.
            if (engine::Renderer* shown = renderer.Get()) shown->SetEnabled(true);
        }
        hiddenRenderers.clear();
        if (engine::GameObject* ghost = hiddenGhost.Get()) ghost->SetActive(true);
        hiddenGhost = nullptr;
        return;
    }
    // The best run's ghost stands aside too.
    if (replay::GhostCar* ghost = GetScene().FindObjectOfType<replay::GhostCar>()) {
        ghost->GetGameObject().SetActive(false);
        hiddenGhost = &ghost->GetGameObject();
    }
    const LevelController* level = LevelController::Instance();
    const engine::GameObject* live = level ? level->Car.Get() : nullptr;
    // A filled list means the car is already hidden, and the list must survive until it is shown
    // again.
    if (!live || !hiddenRenderers.empty()) return;
    // Only what draws it: the car stays where it stopped, in the physics as it was.
    for (engine::Renderer* renderer : live->GetComponentsInChildren<engine::Renderer>()) {
        // Renderers that were already off are not listed, so showing the car again doesn't switch
        // them on.
        if (!renderer->IsEnabled()) continue;
        renderer->SetEnabled(false);
        hiddenRenderers.emplace_back(renderer);
    }
}

void pupReplay::UseReplayCamera(bool use) {
    engine::GameObject* camera = GetScene().FindWithTag("MainCamera");
    if (!camera) return;
    // The two camera components take turns: one is enabled exactly when the other is disabled, so
    // they don't both move the camera.
    if (ob* orbit = camera->GetComponent<ob>()) orbit->SetEnabled(!use);
    auto* replayCamera = camera->GetComponent<replay::ReplayCamera>();
    // Added only on first use, then kept on the camera and just disabled between replays.
    if (!replayCamera && use) replayCamera = camera->AddComponent<replay::ReplayCamera>();
    if (replayCamera) replayCamera->SetEnabled(use);
}

void pupReplay::OnDrag(engine::PointerEventData& eventData) {
    // The instant replay keeps its placed shot, so dragging turns the camera only in Full mode.
    if (mode != Mode::Full || engine::Input::TouchCount() >= 2) return;  // two fingers pinch
    if (replay::ReplayCamera* camera = Camera()) camera->Orbit(eventData.delta);
}

void pupReplay::Update() {
    if (!player) return;
    if (replay::ReplayCamera* camera = Camera(); camera && mode == Mode::Full) {
        if (const float notches = engine::Input::MouseScroll(); notches != 0.0f) {
            // A power makes notches multiply: two give 1.15 * 1.15 = 1.3225, and one back gives 1
            // / 1.15, which cancels one forward.
            camera->Zoom(std::pow(kWheelZoomPerNotch, notches));
        }
        if (engine::Input::TouchCount() == 2) {
            const float span = glm::distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
            // The first frame of a pinch only stores its span. After that, fingers going from 200
            // to 220 apart zoom by 1.1; a span of 1 or less is skipped, as dividing by it would
            // make the zoom jump.
            if (pinchSpan && *pinchSpan > 1.0f) camera->Zoom(span / *pinchSpan);
            pinchSpan = span;
        } else {
            // Without this, a new pinch would zoom by the ratio to the span of the last one.
            pinchSpan.reset();
        }
    }
    // Unscaled time keeps the replay running even if the game's time scale is slowed or zero.
    player->Advance(engine::Time::UnscaledDeltaTime());
    Refresh();
    // Comes last, after Refresh has shown the final pose, because Return empties the player.
    if (mode == Mode::Instant && player->AtEnd()) Return();
}

void pupReplay::Refresh() {
    if (!player) return;
    if (replay::ReplayCar* shown = car.Get()) shown->Place(player->Pose());
    if (engine::Slider* timeline = Timeline.Get()) {
        // A plain set would notify the scrub listener, which would seek the player at every frame.
        timeline->SetValueWithoutNotify(player->Time());
    }
    if (engine::UiImage* icon = PlayIcon.Get()) icon->sprite = player->IsPlaying() ? imgPause : imgPlay;
    // Stops at the shorter of the two lists, so a missing button or speed is not read past its
    // end.
    for (size_t i = 0; i < SpeedButtons.size() && i < replay::ReplayPlayer::Speeds.size(); ++i) {
        if (engine::UiImage* button = SpeedButtons[i].Get()) {
            // A speed that isn't in the list, as an instant replay's may be, leaves each button in
            // the unchosen colour.
            button->color = replay::ReplayPlayer::Speeds[i] == player->Speed() ? kSpeedChosen : kSpeedOther;
        }
    }
    if (engine::Text* clock = txtTime.Get()) clock->text = Clock(player->Time(), player->RangeEnd());
}

}  // namespace game
