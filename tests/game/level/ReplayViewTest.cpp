// The replay view in a real level: the results and fail popups open it on the level's last recording and it comes
// back to them; its bar plays, pauses, scrubs and changes speed; the hits are ticked at their times; the same
// recording played the same way shows the same car every time; the fail popup's instant replay looks at the
// final hit from a spot that sees it, then returns.
#include <cmath>
#include <vector>

#include <SDL_keycode.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/GarageHelper.h"
#include "game/core/PlayerModel.h"
#include "game/level/LevelController.h"
#include "game/level/pupReplay.h"
#include "game/replay/RecordingFile.h"
#include "game/replay/ReplayCamera.h"
#include "game/replay/ReplayCar.h"
#include "game/replay/ReplayStore.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/world/ob.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/support/InputEvents.h"

namespace game::test {
namespace {

using replay::AttemptRecording;

// Checks the replay view against a recording whose every pose is computed, so the car's place and
// the clock at any moment are known in advance. The usual path is to end the level, overwrite its
// stored recording with this one, and open the view from a popup's button. The tests then drive
// the view by its bar, its timeline or touch events, and read back the player, the replayed car
// and the main camera. One test replays a real drive instead, and another hands the recording
// straight to the view while the level opens.
constexpr int kLevel = 4;
// The wall the recorded car drives into: across the lot, its near face at z = 20.
constexpr float kWallFace = 20.0f;

class ReplayViewTest : public LevelWorld {
protected:
    // 12 s from 0.5 s on, driving up +z at 2 m/s, turning its wheels; hits at 4 s and (the wall) 11 s.
    AttemptRecording Recording() {
        AttemptRecording recording;
        recording.level = kLevel;
        // Uses the profile's current car, with an empty source if it has none. Profile() throws
        // without a loaded level, so a level has to be open first.
        recording.car = GarageHelper::GetCarInfo(Profile().currentCar)->carSource.value_or("");
        recording.paint = "Textures/Paint/Paint6";
        // 241 poses 0.05 s apart, from 0.5 s to 12.5 s, both ends included.
        for (int i = 0; i <= 240; ++i) {
            replay::RecordedPose pose;
            pose.time = 0.5f + 0.05f * static_cast<float>(i);
            // z runs from -2 at 0.5 s to 22 at 12.5 s. At the final hit, 11 s, it is 2 * 10.5 - 2
            // = 19, one metre short of the wall's face.
            pose.position = {0.0f, 0.05f, 2.0f * (pose.time - 0.5f) - 2.0f};
            pose.steerAngle = 10.0f * std::sin(pose.time);
            pose.wheelTurn = 90.0f * pose.time;
            recording.poses.push_back(pose);
        }
        recording.hits.push_back({4.0f, {0.9f, 0.5f, 5.0f}, {-1.0f, 0.0f, 0.0f}, "cone"});
        // The last hit, and so the one an instant replay is about. It lies on the wall's near
        // face, and its direction points back along -z, the side the car comes from.
        recording.hits.push_back({11.0f, {0.0f, 0.6f, kWallFace}, {0.0f, 0.0f, -1.0f}, "wall"});
        return recording;
    }

    // Call it once the level has ended: the attempt's own recording is kept at the same path when
    // it fails, and would otherwise replace this one.
    void StoreRecording() { ASSERT_TRUE(replay::WriteRecording(replay::ReplayStore::LastPath(kLevel), Recording())); }

    // The level ended, failed or completed, and its popup open.
    void EndAndOpenThePopup(bool failed) {
        OpenLevel(kLevel);
        Level().StartLevel();
        if (failed) Level().FailLevel();
        else Level().CompleteLevel();
        Run(2.6);
        ASSERT_TRUE(Shown(failed ? "Popups/Fail" : "Popups/Complete"));
    }
    void FailAndOpenThePopup() { EndAndOpenThePopup(true); }

    // One press, the given time with the key down, then the release and 0.1 s for it to take
    // effect. PressKey, by contrast, holds a key for a single frame.
    void PressAndHold(SDL_Keycode key, double seconds) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.sym = key;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            pending.push_back(event);
            Run(down ? seconds : 0.1);
        }
    }

    engine::Scene& Scene() { return *engine.GetSceneManager().GetActiveScene(); }
    pupReplay& View() { return *Scene().Find("Popups/Replay")->GetComponent<pupReplay>(); }
    engine::Slider& Timeline() { return *Scene().Find("Popups/Replay/Bar/Timeline")->GetComponent<engine::Slider>(); }
    engine::GameObject& MainCamera() { return *Scene().FindWithTag("MainCamera"); }
    // Follows the view's pointer directly, so the view must have been opened on a recording.
    const replay::ReplayPlayer& Player() { return *View().Player(); }

    // True when every renderer of the level's own car is enabled; a single disabled one makes it
    // false.
    bool LiveCarDrawn() {
        for (engine::Renderer* renderer : Level().Car->GetComponentsInChildren<engine::Renderer>()) {
            if (!renderer->IsEnabled()) return false;
        }
        return true;
    }

    // The replayed car's place and its front left wheel's turn, frame by frame.
    struct Frame {
        glm::vec3 position;
        glm::quat rotation;
        glm::quat wheel;
        glm::vec3 camera;
        float time;
        // Compares the floats exactly, without a tolerance, as a paused or repeated replay has to
        // give identical values and not just close ones.
        bool operator==(const Frame&) const = default;
    };
    Frame Now() {
        const engine::Transform& car = View().Car()->GetTransform();
        // Takes the wheel's local rotation, so it shows the wheel's own turn and steering apart
        // from the movement of the car.
        return {car.GetPosition(), car.GetRotation(), car.Find("WheelModels")->GetChild(0)->GetLocalRotation(),
                MainCamera().GetTransform().GetPosition(), Player().Time()};
    }
};

TEST_F(ReplayViewTest, EachPopupsWatchReplayOpensTheViewAndItsCloseComesBack) {
    struct Case {
        const char* popup;
        bool failed;
    };
    for (const Case& c : {Case{"Popups/Fail", true}, Case{"Popups/Complete", false}}) {
        EndAndOpenThePopup(c.failed);
        // After the popup has opened, so that the button finds the computed recording and not that
        // of the short attempt.
        StoreRecording();
        Click(std::string(c.popup) + "/WatchReplay");
        EXPECT_TRUE(Shown("Popups/Replay")) << c.popup;
        EXPECT_TRUE(Shown("Popups/Replay/Bar")) << c.popup;
        EXPECT_FALSE(Shown("Popups/Replay/InstantBar")) << c.popup;
        EXPECT_FALSE(Shown(c.popup)) << "the view takes the popup's place";
        ASSERT_NE(View().Car(), nullptr) << c.popup;
        EXPECT_FALSE(LiveCarDrawn()) << "only the replayed car is seen";
        EXPECT_FALSE(MainCamera().GetComponent<ob>()->IsEnabled()) << "the replay's camera has the view";
        // Colliders on the replayed car could push against the level or the stopped car, which is
        // still in the scene.
        EXPECT_TRUE(View().Car()->GetGameObject().GetComponentsInChildren<engine::Collider>().empty())
            << "the replayed car has no colliders";
        const auto* body = View().Car()->GetTransform().Find("Body")->GetGameObject().GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(body->materials[0]->GetMainTexture()->name, "Textures/Paint/Paint6") << "in the recorded paint";
        Run(1.0);
        // The first pose is at 0.5 s, so one second at normal speed leads to 1.5 s.
        EXPECT_NEAR(Player().Time(), 1.5f, 1e-3) << "it plays from the first pose at normal speed";

        Click("Popups/Replay/Bar/Close");
        EXPECT_TRUE(Shown(c.popup)) << "back to " << c.popup;
        EXPECT_FALSE(Shown("Popups/Replay"));
        // Gives the closed view a few frames to remove its car before the scene is searched for
        // it.
        Run(0.1);
        EXPECT_EQ(Scene().Find("ReplayCar"), nullptr) << "the replayed car is gone";
        EXPECT_TRUE(LiveCarDrawn());
        EXPECT_TRUE(MainCamera().GetComponent<ob>()->IsEnabled());

        Click(std::string(c.popup) + "/WatchReplay");
        ASSERT_TRUE(Shown("Popups/Replay"));
        PressKey(SDLK_ESCAPE);
        EXPECT_FALSE(Shown("Popups/Replay")) << "the back key closes the view too";
        EXPECT_TRUE(Shown(c.popup));
    }
}

TEST_F(ReplayViewTest, TheFailPopupsReplayIsTheAttemptJustDriven) {
    OpenLevel(kLevel);
    // StartLevel is not called here: the opening sweep has to start the level by itself, as it
    // does for a player.
    Run(6.0);
    ASSERT_TRUE(Shown("IngameCanvas")) << "the opening sweep has started the level";
    const glm::vec3 start = Level().Car->GetTransform().GetPosition();
    PressAndHold(SDLK_UP, 2.0);
    const glm::vec3 stopped = Level().Car->GetTransform().GetPosition();  // where the attempt ends
    Level().FailLevel();
    Run(2.6);
    // Guards the checks below: for a car that never moved, the start and the end would be the same
    // place and both comparisons would mean little.
    ASSERT_GT(glm::distance(start, stopped), 1.0f) << "the car drove";
    Click("Popups/Fail/WatchReplay");
    ASSERT_TRUE(Shown("Popups/Replay"));
    EXPECT_LT(glm::distance(View().Car()->GetTransform().GetPosition(), start), 0.2f) << "it starts where the car did";
    // The end of the range is the last moment the player can show; one frame then moves the car to
    // that pose.
    Timeline().SetValue(Player().RangeEnd());
    Run(0.02);
    EXPECT_LT(glm::distance(View().Car()->GetTransform().GetPosition(), stopped), 0.2f) << "and ends where it stopped";
}

TEST_F(ReplayViewTest, AReplayWatchedAsTheLevelOpensLetsTheLevelStartBehindItAndGoOnAfter) {
    OpenLevel(kLevel);
    // Opened directly, without a popup. From::None means there is no popup to return to, so
    // closing the view has to give the screen back to the level.
    View().Open(std::make_shared<const AttemptRecording>(Recording()), pupReplay::From::None, pupReplay::Mode::Full);
    // Long enough for the opening sweep to finish behind the replay; the engine running afterwards
    // is the sign that it did.
    Run(8.0);
    EXPECT_TRUE(Level().Car->GetComponent<Valtro_CarControllerV3>()->engineRunning) << "the opening sweep ran to its end";
    EXPECT_FALSE(Shown("IngameCanvas")) << "the replay keeps the screen";
    Click("Popups/Replay/Bar/Close");
    EXPECT_TRUE(Shown("IngameCanvas")) << "the level goes on";
    EXPECT_TRUE(MainCamera().GetComponent<ob>()->IsEnabled());
}

TEST_F(ReplayViewTest, TheCameraTurnsWithADragZoomsWithTheWheelOrAPinchAndFollowsTheCar) {
    FailAndOpenThePopup();
    StoreRecording();
    Click("Popups/Fail/WatchReplay");
    // With the replay paused the car stands still, so a change in the camera's angles or distance
    // comes from the gesture alone.
    Click("Popups/Replay/Bar/Play");  // paused: the car stands
    replay::ReplayCamera& camera = *MainCamera().GetComponent<replay::ReplayCamera>();
    // Queues one event for each finger and then runs a single frame, so fingers given together
    // move in the same frame and each call is a separate step of the gesture.
    auto fingers = [this](Uint32 type, std::vector<std::pair<int, glm::vec2>> at) {
        for (const auto& [finger, screen] : at) pending.push_back(testsupport::FingerEvent(type, finger, screen));
        engine.RunFrames(1);
    };
    // A drag over the scene turns the view; one along the bar's timeline scrubs and leaves it.
    const float yaw = camera.yaw, pitch = camera.pitch;
    fingers(SDL_FINGERDOWN, {{0, {300.0f, 500.0f}}});
    // Five steps of 40 pixels to the right and 8 up, from (300, 500) to (500, 460), where the
    // finger is lifted.
    for (int step = 1; step <= 5; ++step) fingers(SDL_FINGERMOTION, {{0, {300.0f + 40.0f * step, 500.0f - 8.0f * step}}});
    fingers(SDL_FINGERUP, {{0, {500.0f, 460.0f}}});
    EXPECT_GT(camera.yaw - yaw, 25.0f) << "turned right";
    EXPECT_GT(camera.pitch, pitch) << "and raised";
    const float turned = camera.yaw;
    const glm::vec2 track = Scene().Find("Popups/Replay/Bar/Timeline")->GetComponent<engine::RectTransform>()->GetWorldCenter();
    // The press lands on the middle of the timeline, which is 6.5 s in a recording from 0.5 s to
    // 12.5 s, and the drag goes 150 pixels to the right from there. The time must therefore end
    // above 6.5 s while the yaw stays as it was.
    fingers(SDL_FINGERDOWN, {{0, track}});
    for (int step = 1; step <= 5; ++step) fingers(SDL_FINGERMOTION, {{0, track + glm::vec2(30.0f * step, 0.0f)}});
    fingers(SDL_FINGERUP, {{0, track + glm::vec2(150.0f, 0.0f)}});
    EXPECT_FLOAT_EQ(camera.yaw, turned);
    EXPECT_GT(Player().Time(), 6.5f) << "the drag scrubbed past the middle";

    const float far = camera.distance;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    pending.push_back(wheel);
    engine.RunFrames(1);
    // Each notch divides the distance by 1.15, so two divide it by 1.3225.
    EXPECT_NEAR(camera.distance, far / (1.15f * 1.15f), 1e-3) << "two notches closer";
    const float near = camera.distance;
    fingers(SDL_FINGERDOWN, {{0, {600.0f, 400.0f}}, {1, {700.0f, 400.0f}}});
    // The fingers go from 100 to 150 pixels apart, and the distance shrinks by that same ratio,
    // 1.5.
    fingers(SDL_FINGERMOTION, {{0, {575.0f, 400.0f}}, {1, {725.0f, 400.0f}}});
    fingers(SDL_FINGERUP, {{0, {575.0f, 400.0f}}, {1, {725.0f, 400.0f}}});
    EXPECT_NEAR(camera.distance, near / 1.5f, 1e-2) << "fingers half as far apart again: a third closer";

    for (const float time : {2.0f, 9.0f}) {
        Timeline().SetValue(time);
        Run(0.02);
        // The camera circles a point lookHeight above the car's origin. Measured at two times with
        // the car in different places, the distance must stay the same, which shows that the
        // camera moves along with the car.
        const glm::vec3 centre = View().Car()->GetTransform().GetPosition() + glm::vec3(0.0f, camera.lookHeight, 0.0f);
        EXPECT_NEAR(glm::distance(MainCamera().GetTransform().GetPosition(), centre), camera.distance, 1e-3) << "at " << time;
    }
}

TEST_F(ReplayViewTest, WithoutARecordingTheButtonSaysSoAndThePopupStays) {
    FailAndOpenThePopup();
    std::filesystem::remove(replay::ReplayStore::LastPath(kLevel));  // the attempt's own, kept as it failed
    // Has to exist before the clicks, as it is their log lines that are looked for.
    engine::LogCapture log;
    Click("Popups/Fail/WatchReplay");
    Click("Popups/Fail/InstantReplay");
    EXPECT_TRUE(log.Contains("no recording of level 4"));
    EXPECT_TRUE(Shown("Popups/Fail"));
    EXPECT_FALSE(Shown("Popups/Replay"));
}

TEST_F(ReplayViewTest, TheBarPausesScrubsAndChangesSpeed) {
    FailAndOpenThePopup();
    StoreRecording();
    Click("Popups/Fail/WatchReplay");
    Run(0.5);
    Click("Popups/Replay/Bar/Play");
    EXPECT_FALSE(Player().IsPlaying());
    // The whole state at the pause, camera included; a second later it must be equal to the last
    // bit.
    const Frame paused = Now();
    Run(1.0);
    EXPECT_EQ(Now(), paused) << "paused, nothing moves";

    Timeline().SetValue(6.0f);  // as a drag along the timeline does
    EXPECT_FLOAT_EQ(Player().Time(), 6.0f);
    Run(0.02);
    // At 6 s the car has driven for 5.5 s at 2 m/s from z = -2, so it stands at z = 9.
    EXPECT_NEAR(View().Car()->GetTransform().GetPosition().z, 2.0f * 5.5f - 2.0f, 1e-3) << "the car at 6 s";

    struct Case {
        const char* button;
        float speed;
    };
    for (const Case& c : {Case{"HalfSpeed", 0.5f}, Case{"DoubleSpeed", 2.0f}, Case{"NormalSpeed", 1.0f}}) {
        Click(std::string("Popups/Replay/Bar/") + c.button);
        EXPECT_FLOAT_EQ(Player().Speed(), c.speed) << c.button;
        // Back to 2 s before each measurement, so that even a second at double speed, up to 4 s,
        // stays well inside the recording and is not cut short by its end.
        Timeline().SetValue(2.0f);
        // Play is a toggle: pressing it while the replay runs would pause it. On the first pass
        // the replay is still paused from above.
        if (!Player().IsPlaying()) Click("Popups/Replay/Bar/Play");
        const float before = Player().Time();
        Run(1.0);
        // The clock gains as many seconds in one real second as the speed says. The tolerance of
        // 0.02 is a little over one frame at normal speed.
        EXPECT_NEAR(Player().Time() - before, c.speed, 0.02f) << c.button;
    }
    // The last case left the speed at normal, so 0.5 s of frames is more than enough to pass the
    // end at 12.5 s.
    Timeline().SetValue(12.3f);  // 0.2 s before the end
    Run(0.5);
    EXPECT_STREQ(View().StateName(), "ended") << "the end of the attempt stops the replay";
}

TEST_F(ReplayViewTest, TheHitsAreTickedOnTheTimelineWhereTheirTimesAre) {
    FailAndOpenThePopup();
    StoreRecording();
    Click("Popups/Fail/WatchReplay");
    Run(0.05);
    const engine::Transform& ticks = Scene().Find("Popups/Replay/Bar/Timeline/Ticks")->GetTransform();
    ASSERT_EQ(ticks.GetChildCount(), 2);
    // The handle serves as the ruler: the slider places it for a given time, so a tick at the same
    // x is at the right time whatever the bar's width or margins.
    const auto& handle = *Scene().Find("Popups/Replay/Bar/Timeline/HandleArea/Handle")->GetComponent<engine::RectTransform>();
    const std::vector<replay::RecordedHit>& hits = Player().Recording().hits;
    for (int i = 0; i < 2; ++i) {
        // The handle at the hit's time stands on the hit's tick.
        Click("Popups/Replay/Bar/Play");
        Timeline().SetValue(hits[static_cast<size_t>(i)].time);
        Run(0.02);
        const auto* tick = ticks.GetChild(i)->GetGameObject().GetComponent<engine::RectTransform>();
        EXPECT_NEAR(tick->GetWorldCenter().x, handle.GetWorldCenter().x, 0.5f) << "hit at " << hits[static_cast<size_t>(i)].time;
    }
    // The hit at 4 s stands left of the one at 11 s, so the ticks follow the order of time.
    EXPECT_LT(ticks.GetChild(0)->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCenter().x,
              ticks.GetChild(1)->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCenter().x);
}

TEST_F(ReplayViewTest, TheSameRecordingPlayedTheSameWayShowsTheSameCarEveryTime) {
    FailAndOpenThePopup();
    StoreRecording();
    // Playing, pausing, a scrub and two speed changes, frame by frame.
    auto watch = [this] {
        std::vector<Frame> frames;
        Click("Popups/Fail/WatchReplay");
        // The actions are tied to frame numbers, which makes both viewings alike. From 0.5 s, 60
        // frames at normal speed lead to 1.5 s, and 90 more at double speed to 4.5 s, where the
        // replay is paused.
        for (int frame = 0; frame < 400; ++frame) {
            if (frame == 60) Click("Popups/Replay/Bar/DoubleSpeed");
            if (frame == 150) Click("Popups/Replay/Bar/Play");
            if (frame == 170) Timeline().SetValue(3.3f);
            if (frame == 190) Click("Popups/Replay/Bar/Play");
            if (frame == 250) Click("Popups/Replay/Bar/HalfSpeed");
            Run(1.0 / 60.0);
            frames.push_back(Now());
        }
        // Closes the view and lets its car go, so the second viewing begins from the same popup
        // with a new car.
        Click("Popups/Replay/Bar/Close");
        Run(0.1);
        return frames;
    };
    const std::vector<Frame> first = watch();
    const std::vector<Frame> second = watch();
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first frame that differs, since the frames after it would most likely differ
    // too and bury the place where it began.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    EXPECT_NE(first.front().position, first.back().position) << "the car moved";
    // Guards against two viewings that agree because nothing moves. Thirty frames at normal speed
    // are 0.5 s, in which the wheels turn 45 degrees.
    EXPECT_NE(first[10].wheel, first[40].wheel) << "its wheels turned";
}

TEST_F(ReplayViewTest, TheInstantReplayShowsTheLastSecondsBeforeTheFinalHitFromASpotThatSeesIt) {
    FailAndOpenThePopup();
    // The wall of the final hit, and a second one close beside the contact on the open side.
    engine::Transform& layout = *Level().GetTransform().GetChild(0);
    // Adds a box to the layout, so that it belongs to the level like the rest of the lot. Both
    // walls must stand before the view opens, as the camera's spot has to take them into account.
    auto wall = [&](const glm::vec3& centre, const glm::vec3& size) {
        engine::GameObject* object = Scene().CreateGameObject("Wall", &layout);
        object->GetTransform().SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->size = size;
    };
    // Centred a quarter metre behind the contact and half a metre thick, so its near face is
    // exactly at kWallFace.
    wall({0.0f, 1.5f, kWallFace + 0.25f}, {30.0f, 3.0f, 0.5f});
    // Reaches from z = 15 to z = 20 at x = -3, which closes off the view of the contact from that
    // side and leaves the other side open.
    wall({-3.0f, 1.5f, kWallFace - 2.5f}, {0.4f, 3.0f, 5.0f});
    Run(0.05);
    StoreRecording();
    Click("Popups/Fail/InstantReplay");
    EXPECT_EQ(View().GetMode(), pupReplay::Mode::Instant);
    EXPECT_TRUE(Shown("Popups/Replay/InstantBar"));
    EXPECT_FALSE(Shown("Popups/Replay/Bar"));
    // The range covers the three seconds up to the final hit, 11 - 3 = 8, and ends at the hit, not
    // at the last pose at 12.5 s.
    EXPECT_FLOAT_EQ(Player().RangeStart(), 8.0f);
    EXPECT_FLOAT_EQ(Player().RangeEnd(), 11.0f);
    EXPECT_FLOAT_EQ(Player().Speed(), pupReplay::InstantSpeed);
    EXPECT_EQ(TextAt("Popups/Replay/InstantBar/Caption/Text"), "The last hit (Wall), at half speed")
        << "the caption names what the final hit was";
    Run(0.05);

    // The same point as the final hit in Recording(); the two must be changed together.
    const glm::vec3 point{0.0f, 0.6f, kWallFace};
    const engine::Transform& camera = MainCamera().GetTransform();
    const glm::vec3 toPoint = point - camera.GetPosition();
    const float distance = glm::length(toPoint);
    EXPECT_LT(camera.GetPosition().z, kWallFace) << "on the open side of the wall";
    const float halfView = glm::radians(MainCamera().GetComponent<engine::Camera>()->fieldOfView / 2.0f);
    const auto inView = [&](const glm::vec3& at) {
        // Both vectors have length one, so their dot product is the cosine of the angle between
        // them. A cosine above that of half the field of view means a smaller angle, so the point
        // lies within that cone around the camera's forward direction.
        return glm::dot(camera.Forward(), glm::normalize(at - camera.GetPosition())) > std::cos(halfView);
    };
    ASSERT_NE(View().Car(), nullptr);
    // Reads the position anew at each call, as the car has moved on by the second check.
    const auto replayedCar = [&] { return View().Car()->GetGameObject().GetTransform().GetPosition(); };
    EXPECT_TRUE(inView(point)) << "the contact is in the picture";
    EXPECT_TRUE(inView(replayedCar())) << "and so is the car, driving in";
    // The ray ends 0.1 m before the contact, since the wall that was hit begins there and would
    // otherwise count as an obstacle.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera.GetPosition(), toPoint / distance, distance - 0.1f)) {
        // The level's own car is not drawn during a replay but still has its colliders, so the ray
        // may meet it without anything blocking the picture.
        EXPECT_TRUE(hit.collider->GetTransform().IsChildOf(Level().Car->GetTransform()))
            << "nothing but the stopped car between the camera and the contact: " << hit.collider->GetGameObject().name;
    }

    // Three recorded seconds at half speed take 6 s. Stopping 0.5 s early, after the 0.05 s
    // already run, leaves the replay at about 10.8 s, just before the hit.
    Run(3.0 / pupReplay::InstantSpeed - 0.5);
    EXPECT_TRUE(Shown("Popups/Replay")) << "still replaying the three seconds";
    EXPECT_TRUE(inView(point));
    EXPECT_TRUE(inView(replayedCar())) << "the car stays in the picture up to the hit";
    // One more second goes past the 6 s, so the view has to have closed without a click and
    // brought the fail popup back.
    Run(1.0);
    EXPECT_FALSE(Shown("Popups/Replay")) << "the instant replay ends by itself";
    EXPECT_TRUE(Shown("Popups/Fail"));
}

}  // namespace
}  // namespace game::test
