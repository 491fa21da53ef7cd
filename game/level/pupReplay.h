// The replay view, opened from the results or the fail popup (or by the command line): the level with the
// attempt's car played back from its recording, a free orbit camera (drag to turn, pinch or wheel to zoom) and a
// bar with play/pause, a timeline that scrubs and shows the hits as ticks, the three speeds and a close button
// back to the popup it came from. The fail popup's instant replay is the same view in a short form: the last
// seconds before the final hit, slowed, from a camera placed to see the contact, then back to the popup.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/PopupBase.h"
#include "game/replay/ReplayPlayer.h"

namespace engine {
template <typename T>
class FieldList;
class GameObject;
class Renderer;
class Slider;
struct Sprite;
class Text;
class UiImage;
}  // namespace engine

namespace game {

namespace replay {
class ReplayCamera;
class ReplayCar;
}  // namespace replay

class pupReplay : public PopupBase, public engine::IDragHandler {
public:
    // The popup the view was opened from and goes back to (None: the command line's; closing goes on playing).
    enum class From { None, Complete, Fail };
    enum class Mode { Full, Instant };
    static constexpr float InstantSeconds = 3.0f;  // how much of the attempt before the final hit
    static constexpr float InstantSpeed = 0.5f;
    static constexpr float TickWidth = 8.0f;  // pixels of the reference canvas

    pupReplay();
    ~pupReplay() override;

    engine::Ref<engine::GameObject> Complete, Fail;  // the popups it is opened from
    engine::Ref<engine::GameObject> Bar;             // the full view's bottom bar
    engine::Ref<engine::GameObject> InstantBar;      // the instant replay's caption and close button
    engine::Ref<engine::Slider> Timeline;
    engine::Ref<engine::GameObject> Ticks;  // stretched over the timeline's track: one tick per hit
    engine::Ref<engine::UiImage> PlayIcon;
    std::shared_ptr<engine::Sprite> imgPlay, imgPause;
    std::vector<engine::Ref<engine::UiImage>> SpeedButtons;  // in ReplayPlayer::Speeds order
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Text> txtInstantCaption;  // the instant replay's caption, naming what was hit

    static void DescribeFields(engine::FieldList<pupReplay>& fields);
    // The view on `object` (a popup's Replay field); asserts that it is one.
    [[nodiscard]] static pupReplay* Of(engine::GameObject* object);

    // The results and fail popups' "watch replay": the level's last recorded attempt in place of `from`.
    // False, with a line, when there is none (the popup stays).
    bool WatchLast(From from);
    // The fail popup's instant replay of the last recording's final hit. False, with a line, without one.
    bool WatchLastHit(From from);
    // Shows `recording` in place of `from`.
    void Open(std::shared_ptr<const replay::AttemptRecording> recording, From from, Mode mode);

    // The bar's buttons.
    void TogglePlay();
    void SetSpeed(float speed);
    void Close();

    [[nodiscard]] const replay::ReplayPlayer* Player() const { return player ? &*player : nullptr; }
    [[nodiscard]] Mode GetMode() const { return mode; }
    [[nodiscard]] From GetFrom() const { return from; }
    [[nodiscard]] replay::ReplayCar* Car() const;
    [[nodiscard]] replay::ReplayCamera* Camera() const;
    // "playing", "paused" or "ended".
    [[nodiscard]] const char* StateName() const;

    // Drags on the view (not on its bar) turn the camera.
    void OnDrag(engine::PointerEventData& eventData) override;

    // Pinch and wheel zoom; the clock, the car and the bar follow the frame; the instant replay's end closes it.
    void Update() override;

protected:
    void OnHidden() override;

private:
    // Hides the view and shows the popup it came from (the level's controls, for the command line's).
    void Return();
    void ShowBar();
    void MarkHits();
    void HideLiveCar(bool hidden);
    void UseReplayCamera(bool use);
    void Refresh();
    [[nodiscard]] engine::GameObject* FromPopup() const;

    std::optional<replay::ReplayPlayer> player;
    engine::Ref<replay::ReplayCar> car;
    From from = From::None;
    Mode mode = Mode::Full;
    std::vector<engine::Ref<engine::Renderer>> hiddenRenderers;  // the live car's, shown again at the close
    engine::Ref<engine::GameObject> hiddenGhost;                  // the best run's ghost, likewise
    std::vector<engine::Ref<engine::GameObject>> ticks;
    std::optional<float> pinchSpan;  // the distance between two fingers last frame
    int scrubListener = -1;
};

}  // namespace game
