// The controller and its wheels on a real car template: what reaches the physics wheels, the timed engine
// start and gear changes, the roll-over reset, the car's sounds, keyboard driving and template errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/PlayerModel.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_CreateAudioSource.h"
#include "game/vehicle/Valtro_Settings.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "engine/core/Link.h"
#include "game/vehicle/VehicleLevelLink.h"
#include "game/world/ob.h"
#include "tests/game/vehicle/CarWorld.h"
#include "tests/game/vehicle/FakeLevel.h"

namespace game::test {
namespace {

// Drives a car built from the Car2 template through simulated 60 Hz frames and checks what its
// controller leaves on the physics wheels, the camera, the sound sources and the log. Most tests
// spawn the car, wait for the timed engine start, call Drive with a callback that rewrites the
// inputs before each frame, then read the result. Spawning replaces the shared car and body
// pointers, so a test that spawns in a loop destroys the old car between cases. The template tests
// edit the JSON through the helper functions before the car is built from it.
class CarControllerTest : public CarWorld {
protected:
    // Goes from the game's wheel component to the physics wheel behind it, which holds the torque
    // and steer values under test. Neither link is checked, so both parts must still exist.
    engine::WheelCollider& Wheel(const engine::Ref<Valtro_WheelCollider>& wheel) { return *wheel->wheelCollider(); }
    // Puts the camera component into the active scene, which starts with nothing but the ground.
    ob& OrbitCamera() {
        engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Main Camera");
        return *object->AddComponent<ob>();
    }
    // Static, so that it can be passed straight to Drive as the per-frame callback.
    static void GasAndSteer(Valtro_CarControllerV3& driven) {
        driven.gasInput = 1.0f;
        driven.steerInput = 0.5f;
    }
};

TEST_F(CarControllerTest, EveryWheelIsDrivenButNoneWithTheEngineOffOrAboveTopSpeed) {
    Spawn("Car2");
    EXPECT_FALSE(car->engineRunning) << "the engine starts a second after the car appears";
    // 0.9 s is 54 frames, just short of the one-second start, so an engine that started early
    // would show here.
    Drive(0.9);
    EXPECT_FALSE(car->engineRunning);
    WaitForEngine();
    const auto gas = [](Valtro_CarControllerV3& c) { c.gasInput = 1.0f; };
    Drive(0.5, gas);
    for (auto* wheel : {&car->FLCollider, &car->FRCollider, &car->RLCollider, &car->RRCollider}) {
        EXPECT_GT(Wheel(*wheel).motorTorque, 0.0f) << (*wheel)->GetGameObject().name << " is driven";
    }
    // Written straight to the field, so no timed step comes between. One frame must then be enough
    // to clear the torque the earlier frames left on the wheels.
    car->engineRunning = false;
    Drive(1.0 / 60.0, gas);
    for (auto* wheel : {&car->FLCollider, &car->FRCollider, &car->RLCollider, &car->RRCollider}) {
        EXPECT_EQ(Wheel(*wheel).motorTorque, 0.0f) << "engine off";
    }
    car->engineRunning = true;
    // The limit is lowered below the speed the car already has, which saves a run up to its real
    // top speed. The ASSERT after the drive makes sure the car is faster than 2, since otherwise
    // the zero torque would prove nothing.
    car->maxspeed = 2.0f;
    Drive(0.1, gas);
    ASSERT_GT(car->speed, 2.0f);
    EXPECT_EQ(Wheel(car->RLCollider).motorTorque, 0.0f) << "above top speed";
}

TEST_F(CarControllerTest, PedalBrakeSplitsFrontAndRearAndTheHandbrakeTakesOnlyTheRear) {
    Spawn("Car2");
    WaitForEngine();
    const float full = car->brakeTorque;
    Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) { c.brakeInput = 0.5f; });
    EXPECT_FLOAT_EQ(Wheel(car->FLCollider).brakeTorque, 0.5f * full);
    EXPECT_FLOAT_EQ(Wheel(car->FRCollider).brakeTorque, 0.5f * full);
    // The rear gets half of the front's share: a pedal at 0.5 gives 0.5 of full in front and 0.5 *
    // 0.5 = 0.25 behind.
    EXPECT_FLOAT_EQ(Wheel(car->RLCollider).brakeTorque, 0.25f * full);
    Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) {
        // The pedal goes to full along with the handbrake so that the two can be told apart. If
        // the pedal still counted, the front would read 1.0 of full instead of the 0.5 left by the
        // frame before.
        c.brakeInput = 1.0f;
        c.handbrakeInput = 1.0f;
    });
    EXPECT_FLOAT_EQ(Wheel(car->RLCollider).brakeTorque, 1.5f * full);
    EXPECT_FLOAT_EQ(Wheel(car->RRCollider).brakeTorque, 1.5f * full);
    EXPECT_FLOAT_EQ(Wheel(car->FLCollider).brakeTorque, 0.5f * full) << "the front keeps what it had";
}

TEST_F(CarControllerTest, FrontWheelsSteerWithinTheLimitAndTheRearNever) {
    Spawn("Car2");
    WaitForEngine();
    // At rest the limit still equals orgSteerAngle, so half input gives half of that angle.
    Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) { c.steerInput = 0.5f; });
    EXPECT_FLOAT_EQ(Wheel(car->FLCollider).steerAngle, 0.5f * car->orgSteerAngle);
    EXPECT_FLOAT_EQ(Wheel(car->FRCollider).steerAngle, 0.5f * car->orgSteerAngle);
    EXPECT_EQ(Wheel(car->RLCollider).steerAngle, 0.0f);
    Drive(6.0, [](Valtro_CarControllerV3& c) {
        c.gasInput = 1.0f;
        // -2 lies outside the input range. The wheel ending at -steerAngle, not at twice that,
        // shows that the input is clamped before it is scaled.
        c.steerInput = -2.0f;
    });
    EXPECT_LT(car->steerAngle, car->orgSteerAngle) << "the limit shrinks with speed";
    EXPECT_FLOAT_EQ(Wheel(car->FLCollider).steerAngle, -car->steerAngle);
}

TEST_F(CarControllerTest, AGearChangeSwingsTheOrbitCameraAndEndsAfterTheDelay) {
    ob& camera = OrbitCamera();
    Spawn("Car2");
    Drive(0.1);
    car->canControl = false;  // no automatic gearbox in the way
    // Asks for reverse. The sign ends up in direction alone, while currentGear settles at 0.
    car->ChangingGear(-1);
    EXPECT_TRUE(car->changingGear);
    EXPECT_TRUE(camera.revert) << "reversing looks to the front";
    // The camera flag flips at the call, but the gear waits: after 18 frames (0.3 s) nothing has
    // changed yet, and 6 frames later the change has landed.
    Drive(0.3);
    EXPECT_EQ(car->direction, 1);
    Drive(0.1);
    EXPECT_EQ(car->direction, -1);
    EXPECT_EQ(car->currentGear, 0);
    EXPECT_FALSE(car->changingGear);
    car->ChangingGear(0);
    EXPECT_FALSE(camera.revert);
    Drive(0.4);
    EXPECT_EQ(car->direction, 1);
}

TEST_F(CarControllerTest, ANewerGearChangeSupersedesOneUnderWay) {
    Spawn("Car2");
    Drive(0.1);
    car->canControl = false;
    car->ChangingGear(-1);
    Drive(0.2);
    car->ChangingGear(0);
    // The reverse change is now 0.4 s old and would have landed, while the newer one is only 0.2 s
    // old. A direction still at 1 therefore means that the first change was dropped, not that it
    // is late.
    Drive(0.2);
    EXPECT_TRUE(car->changingGear) << "the newer change is still under way";
    EXPECT_EQ(car->direction, 1) << "the older one did not apply";
    Drive(0.2);
    EXPECT_FALSE(car->changingGear);
    EXPECT_EQ(car->direction, 1);
}

TEST_F(CarControllerTest, ARolledOverCarIsSetUprightAndLiftedAfterThreeSeconds) {
    Spawn("Car2");
    Drive(1.0);
    engine::Transform& t = car->GetTransform();
    // On its roof (roll 180): on a side the lower wheels would tip this low car back onto its wheels.
    t.SetPositionAndRotation(t.GetPosition() + glm::vec3(0, 1.8f, 0), engine::QuatFromEulerDegrees({0, 30, 180}));
    // Clears the motion left from the first second, so that the car drops onto its roof without
    // rolling on.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    const double tipped = elapsed;
    Drive(2.5);
    ASSERT_LT(t.Up().y, -0.9f) << "lying on its roof";
    double righted = -1;
    float rise = 0.0f;
    // Goes frame by frame for up to two seconds, so that the rise is measured across the very
    // frame that turns the car over, before it falls again. If that never happens, righted stays
    // at -1 and the lower bound below fails.
    for (int i = 0; i < 120 && righted < 0; ++i) {
        const float before = t.GetPosition().y;
        Drive(1.0 / 60.0);
        if (t.Up().y > 0.99f) {
            righted = elapsed;
            rise = t.GetPosition().y - before;
        }
    }
    EXPECT_GT(righted - tipped, 3.0) << "only after more than 3 s upside down (counting from the fall's end)";
    EXPECT_LT(righted - tipped, 3.8);
    EXPECT_NEAR(rise, 3.0f, 0.3f) << "lifted by 3";
    // 30 is the yaw the car was given when it was turned over: the roll of 180 is undone and the
    // yaw kept.
    EXPECT_NEAR(t.GetEulerAngles().y, 30.0f, 1.0f) << "keeping its heading";
    EXPECT_FLOAT_EQ(car->resetTime, 0.0f);
}

TEST_F(CarControllerTest, EngineSoundsAtIdleFollowTheSoundSetting) {
    // The profile holds the sound level that scales the engine volumes. The reference is kept so
    // that the level can be changed in the middle of the drive.
    PlayerModel& player = WithProfile();
    Spawn("Car2");
    WaitForEngine();
    Drive(1.5);
    engine::AudioSource& on = Sound("Engine On");
    engine::AudioSource& idle = Sound("Engine Idle");
    EXPECT_TRUE(on.IsPlaying() && idle.IsPlaying());
    EXPECT_TRUE(on.GetLoop());
    EXPECT_FLOAT_EQ(on.GetMinDistance(), 5.0f);
    EXPECT_FLOAT_EQ(on.GetMaxDistance(), 50.0f);
    EXPECT_FLOAT_EQ(idle.GetMaxDistance(), 25.0f);
    EXPECT_FLOAT_EQ(on.GetSpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(on.GetVolume(), 0.05f) << "no throttle: the least load volume";
    // With the figures of the sound rule test, 0.85 as the loudest volume and 1000 of 7000 revs,
    // the idle volume is 0.607, which lies inside this band.
    EXPECT_GT(idle.GetVolume(), 0.55f);
    EXPECT_LT(idle.GetVolume(), 0.70f) << "idle speed under a third of the half-limit";
    EXPECT_FALSE(Sound("Reverse Sound").IsPlaying());
    // The squeal source keeps running and is silenced through its volume, so IsPlaying alone does
    // not tell whether it can be heard.
    EXPECT_TRUE(Sound("Brake Sound").IsPlaying());
    EXPECT_EQ(Sound("Brake Sound").GetVolume(), 0.0f) << "nothing squeals at rest";

    player.sound = 0.0f;
    // Full throttle would bring the load sound to its loudest, so a volume of 0 here can only come
    // from the setting.
    Drive(0.5, [](Valtro_CarControllerV3& c) { c.gasInput = 1.0f; });
    EXPECT_EQ(on.GetVolume(), 0.0f);
    EXPECT_EQ(idle.GetVolume(), 0.0f);
}

TEST_F(CarControllerTest, EngineOffStopsTheEngineSoundsAndPauseResumeStopTouchOnlyThem) {
    WithProfile();
    Spawn("Car2");
    WaitForEngine();
    Drive(0.2);
    engine::AudioSource& on = Sound("Engine On");
    engine::AudioSource& idle = Sound("Engine Idle");
    car->PauseCarSound();
    EXPECT_FALSE(on.IsPlaying() || idle.IsPlaying());
    EXPECT_TRUE(Sound("Brake Sound").IsPlaying()) << "the squeal is not the engine";
    car->ResumeCarSound();
    EXPECT_TRUE(on.IsPlaying() && idle.IsPlaying());
    car->StopCarSound();
    EXPECT_FALSE(on.IsPlaying());
    // The sounds must be running again before the engine goes off. Otherwise the check for silence
    // below would pass because of StopCarSound and say nothing about the pitch.
    car->ResumeCarSound();

    car->engineRunning = false;  // as the level pause does
    Drive(0.1);
    EXPECT_LE(on.GetPitch(), 0.1f);
    EXPECT_FALSE(on.IsPlaying() || idle.IsPlaying()) << "stopped once the pitch has glided down";
    car->engineRunning = true;
    Drive(0.1);
    EXPECT_TRUE(on.IsPlaying() && idle.IsPlaying());
}

TEST_F(CarControllerTest, WhileTheEnginePitchGlidesDownTheVolumesKeepFollowingTheirRules) {
    PlayerModel& player = WithProfile();
    // Set before Spawn, because the car takes the physics step from the settings when it appears.
    Valtro_Settings::Instance()->fixedTimeStep = 0.005f;  // a glide of several steps (a quarter of the way each)
    Spawn("Car2");
    WaitForEngine();
    Drive(1.0, GasAndSteer);
    engine::AudioSource& on = Sound("Engine On");
    engine::AudioSource& idle = Sound("Engine Idle");
    ASSERT_FLOAT_EQ(on.GetVolume(), car->maxEngineSoundVolume) << "full throttle";
    car->engineRunning = false;
    // Drive without a callback writes no inputs, so the values of the last callback would
    // otherwise carry over into the next frames.
    car->gasInput = 0.0f;
    car->steerInput = 0.0f;
    player.sound = 0.0f;
    // One frame of 16.7 ms holds three or four steps of 5 ms. Each step leaves three quarters of
    // the way, so after four about 0.32 of it remains (0.75 to the fourth power) and the sound is
    // still playing.
    Drive(1.0 / 60.0);
    ASSERT_GT(on.GetPitch(), 0.1f) << "still gliding";
    ASSERT_TRUE(on.IsPlaying());
    EXPECT_EQ(on.GetVolume(), 0.0f) << "the sound setting still scales the load volume";
    EXPECT_EQ(idle.GetVolume(), 0.0f);
    player.sound = 1.0f;
    Drive(1.0 / 60.0);
    ASSERT_TRUE(on.IsPlaying());
    EXPECT_FLOAT_EQ(on.GetVolume(), car->minEngineSoundVolume) << "no throttle: the least load volume";
    // Works the idle rule out again from the car's own figures. Revs count against half of the
    // limit and are capped at 1: 1750 of 7000 gives 0.5 and leaves half of the loudest volume, and
    // from 3500 upwards nothing is left.
    const float revs = std::min(car->engineRPM / (car->maxEngineRPM * 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(idle.GetVolume(), car->maxEngineSoundVolume * (1.0f - revs));
    Drive(0.5);
    EXPECT_FALSE(on.IsPlaying() || idle.IsPlaying()) << "and both stop once the pitch is down";
}

TEST_F(CarControllerTest, TheReversingBeeperFollowsTheSpeedOnlyInReverse) {
    Spawn("Car2");
    WaitForEngine();
    // The three seconds have to cover the gear delay and still leave time to gather speed, because
    // the beeper's level is read from the speed.
    Drive(3.0, [](Valtro_CarControllerV3& c) { c.brakeInput = 1.0f; });  // automatic reverse, then backwards
    ASSERT_EQ(car->direction, -1);
    engine::AudioSource& beeper = Sound("Reverse Sound");
    EXPECT_TRUE(beeper.IsPlaying());
    // One level sets both volume and pitch: at a speed of 30 both are 0.5, and from 60 upwards
    // both stay at 1.
    EXPECT_NEAR(beeper.GetVolume(), std::min(car->speed / 60.0f, 1.0f), 1e-4f);
    EXPECT_FLOAT_EQ(beeper.GetPitch(), beeper.GetVolume());
    EXPECT_GT(beeper.GetVolume(), 0.05f);
    Drive(3.0, [](Valtro_CarControllerV3& c) {
        // The brake has to be released explicitly, since the last callback left it at 1.
        c.brakeInput = 0.0f;
        c.gasInput = 1.0f;
    });
    ASSERT_EQ(car->direction, 1);
    EXPECT_FALSE(beeper.IsPlaying());
    EXPECT_EQ(beeper.GetVolume(), 0.0f);
}

TEST_F(CarControllerTest, OneShotSourcesGoAfterTheirClipAndSourcesWithoutDistancesAreFlat) {
    engine::GameObject* owner = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Owner");
    // Moved away from the origin, so that a source left at the default position would fail the
    // check below.
    owner->GetTransform().SetPosition({3, 0, 0});
    auto clip = std::make_shared<engine::AudioClip>(
        engine::AudioClip::FromSamples("Blip", 1, 8000, std::vector<std::int16_t>(4000, 1000)));  // 0.5 s
    // Zero for both distances gives a flat source with blend 0, while the 1 and 10 of the second
    // source make it fully spatial.
    engine::AudioSource* shot =
        Valtro_CreateAudioSource::NewAudioSource(0, 0, 0.7f, *owner, "Shot", clip, false, true, true);
    engine::AudioSource* silent =
        Valtro_CreateAudioSource::NewAudioSource(1, 10, 1, *owner, "Nothing", nullptr, false, false, true);
    engine::Transform* holder = owner->GetTransform().Find("All Audio Sources");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetChildCount(), 2) << "both under the one holder";
    EXPECT_EQ(shot->GetTransform().GetPosition(), glm::vec3(3, 0, 0)) << "at the owner";
    EXPECT_EQ(shot->GetSpatialBlend(), 0.0f) << "no distances: flat";
    EXPECT_EQ(silent->GetSpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(shot->GetDopplerLevel(), 0.5f);
    EXPECT_TRUE(shot->IsPlaying());
    Drive(1.0 / 60.0);
    EXPECT_EQ(holder->GetChildCount(), 1) << "no clip: gone at once";
    // 27 more frames make 28 in all, or 0.47 s, still inside the clip's 0.5 s. The next 6 bring it
    // to 0.57 s, past the end.
    Drive(0.45);
    EXPECT_EQ(holder->GetChildCount(), 1);
    Drive(0.1);
    EXPECT_EQ(holder->GetChildCount(), 0) << "gone after the clip's length";
}

TEST_F(CarControllerTest, AWheelWithoutItsModelSaysSoAndStops) {
    Spawn("Car2");
    car->FLCollider->wheelModel.Reset();
    engine::LogCapture log;
    // Two frames run but one message is expected, so the wheel must report the loss once and then
    // leave itself out.
    Drive(2.0 / 60.0);
    EXPECT_EQ(log.Count("FL wheel of the Car2 is missing wheel model. This wheel is disabled"), 1);
    EXPECT_FALSE(car->FLCollider->IsEnabled());
    EXPECT_TRUE(car->FRCollider->IsEnabled());
}

// Template surgery: the object at `path` below the car's root ("WheelColliders/FL"), and its component list.
nlohmann::json& Node(nlohmann::json& root, const std::string& path) {
    nlohmann::json* node = &root;
    size_t from = 0;
    while (from < path.size()) {
        // Without another slash find returns npos, and min turns that into the end of the path, so
        // the last name is cut like the others. For "WheelColliders/FL" the first slash is at 14,
        // the next name starts at 15, and from ends at 18, past the size of 17.
        const size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        nlohmann::json* next = nullptr;
        // On a node without children the index operator adds a null entry, which loops zero times,
        // so the search ends in the throw below. If two children share a name, the last one wins.
        for (nlohmann::json& child : (*node)["children"]) {
            if (child["name"] == name) next = &child;
        }
        if (!next) throw std::runtime_error("no " + path);
        node = next;
        from = to + 1;
    }
    return *node;
}
// Takes out each component of the type on this one node and leaves its children alone. A type that
// is not there is passed over silently, so a misspelt name would leave the template whole.
void RemoveComponent(nlohmann::json& node, const std::string& type) {
    auto& components = node["components"];
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [&](const nlohmann::json& c) { return c["type"] == type; }),
                     components.end());
}
// Searches only the root's own components and returns a reference into the template, so assigning
// through it edits the car about to be built.
nlohmann::json& Controller(nlohmann::json& root) {
    for (nlohmann::json& c : root["components"]) {
        if (c["type"] == "Valtro_CarControllerV3") return c;
    }
    throw std::runtime_error("no controller");
}
// A wheel object with the car's wheel component but, unless `physics`, no physics wheel.
nlohmann::json ExtraWheel(const std::string& name, bool physics) {
    // The component list is made as an explicit empty array, so that the lines below have a list
    // to append to.
    nlohmann::json wheel = {{"name", name}, {"position", {0, 0.3, -1.6}}, {"components", nlohmann::json::array()}};
    if (physics) wheel["components"].push_back({{"type", "WheelCollider"}, {"radius", 0.3}});
    wheel["components"].push_back({{"type", "Valtro_WheelCollider"}});
    return wheel;
}

TEST_F(CarControllerTest, AnIncompleteTemplateSaysWhichPartIsMissingInOneLineAndTheCarStaysOff) {
    struct Case {
        const char* name;
        // Breaks the parsed template in one way before the car is built from it.
        std::function<void(nlohmann::json&)> edit;
        const char* named;  // what the log line names
    };
    const Case cases[] = {
        {"a wheel without its physics wheel",
         [](nlohmann::json& value) { RemoveComponent(Node(value, "WheelColliders/FL"), "WheelCollider"); },
         "lacks the physics wheel of FLCollider ('FL')"},
        {"a wheel not set", [](nlohmann::json& value) { Controller(value)["RRCollider"] = nullptr; }, "lacks RRCollider"},
        {"no centre of mass", [](nlohmann::json& value) { Controller(value)["COM"] = nullptr; }, "lacks COM"},
        {"no body", [](nlohmann::json& value) { RemoveComponent(value, "Rigidbody"); }, "lacks its rigid body"},
        {"an extra rear wheel without its physics wheel",
         [](nlohmann::json& value) {
             // The object joins the tree first, and the controller then refers to it by its path,
             // which starts at the car's root name.
             Node(value, "WheelColliders")["children"].push_back(ExtraWheel("Extra", false));
             // One brace level is the list, one the object in it and one the key with its value,
             // which gives a list holding a single reference.
             Controller(value)["ExtraRearWheelsCollider"] = {{{"ref", "Car2/WheelColliders/Extra"}}};
         },
         "lacks the physics wheel of ExtraRearWheelsCollider[0] ('Extra')"},
        {"a wheel no field names, without its physics wheel",
         [](nlohmann::json& value) { Node(value, "WheelColliders")["children"].push_back(ExtraWheel("Spare", false)); },
         "lacks the physics wheel of 'Spare'"},
        {"two parts at once",
         [](nlohmann::json& value) {
             // Two parts go missing in separate places, which shows that the gaps are gathered
             // into one message and not reported one by one.
             Controller(value)["COM"] = nullptr;
             RemoveComponent(Node(value, "WheelColliders/RL"), "WheelCollider");
         },
         "lacks COM, the physics wheel of RLCollider ('RL')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the spawn, because the car is checked and switched off while it is being
        // built.
        engine::LogCapture log;
        Valtro_CarControllerV3* broken = SpawnEdited("Car2", c.edit);
        ASSERT_NE(broken, nullptr);
        EXPECT_FALSE(broken->IsEnabled());
        Drive(1.5, GasAndSteer);  // every frame and step with the part missing
        EXPECT_EQ(log.Count(c.named), 1) << log.Text();
        // Counting line breaks counts the whole log, so a second message with other wording would
        // fail here too.
        EXPECT_EQ(log.Count("\n"), 1) << "one line in all: " << log.Text();
        EXPECT_FALSE(broken->IsEnabled());
        // The frame after Destroy lets the removal take effect before the next case spawns its
        // car. That Drive must have no callback, because car still points at the object being
        // removed.
        engine::GameObject::Destroy(&broken->GetGameObject());
        Drive(1.0 / 60.0);
    }
}

TEST_F(CarControllerTest, ACarWithoutItsWheelsIsATemplateErrorAndStaysOff) {
    engine::LogCapture log;
    engine::GameObject* object = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Broken");
    // With a body in place, the centre of mass and the four wheels are what the controller lacks.
    object->AddComponent<engine::Rigidbody>();
    auto* broken = object->AddComponent<Valtro_CarControllerV3>();
    EXPECT_FALSE(broken->IsEnabled());
    EXPECT_TRUE(log.Contains("car 'Broken' lacks COM, FLCollider, FRCollider, RLCollider, RRCollider")) << log.Text();
    Drive(0.5);  // and nothing runs on the missing parts
}

TEST_F(CarControllerTest, APartDestroyedWhileDrivingDisablesTheCarWithOneLine) {
    struct Case {
        const char* name;
        // Acts on a complete car that is already driving, so the loss has to be noticed at run
        // time and not when the car is built.
        std::function<void(Valtro_CarControllerV3&)> destroy;
        const char* named;
    };
    // The first case removes only the physics component, so the message can still name the wheel
    // that lost it. The second removes the whole wheel object, and the controller's own field then
    // counts as unset.
    const Case cases[] = {
        {"a physics wheel",
         [](Valtro_CarControllerV3& c) { engine::GameObject::Destroy(c.FRCollider->wheelCollider()); },
         "lacks the physics wheel of FRCollider ('FR')"},
        {"a whole wheel", [](Valtro_CarControllerV3& c) { engine::GameObject::Destroy(&c.RLCollider->GetGameObject()); },
         "lacks RLCollider"},
        {"the centre of mass", [](Valtro_CarControllerV3& c) { engine::GameObject::Destroy(c.COM.Get()); }, "lacks COM"},
        {"the body", [](Valtro_CarControllerV3& c) { engine::GameObject::Destroy(c.rigid.Get()); },
         "lacks its rigid body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn("Car2");
        WaitForEngine();
        Drive(0.5, GasAndSteer);
        // Opened after the first drive, so that the line count covers only what the loss brings
        // about.
        engine::LogCapture log;
        c.destroy(*car);
        Drive(1.0, GasAndSteer);
        EXPECT_EQ(log.Count(c.named), 1) << log.Text();
        EXPECT_EQ(log.Count("\n"), 1) << "one line in all: " << log.Text();
        EXPECT_FALSE(car->IsEnabled());
        // As with the broken templates, the old car goes before the next case, and the frame after
        // it runs without a callback because car is no longer usable.
        engine::GameObject::Destroy(&car->GetGameObject());
        Drive(1.0 / 60.0);
    }
}

TEST_F(CarControllerTest, AnExtraRearWheelBrakesWithThePedalButNotWithTheHandbrake) {
    Valtro_CarControllerV3* truck = SpawnEdited("Car2", [](nlohmann::json& value) {
        Node(value, "WheelColliders")["children"].push_back(ExtraWheel("Extra", true));
        Controller(value)["ExtraRearWheelsCollider"] = {{{"ref", "Car2/WheelColliders/Extra"}}};
        // The extra wheel has no model of its own, so it borrows the one of the rear left wheel.
        Controller(value)["ExtraRearWheelsTransform"] = {{{"ref", "Car2/WheelModels/RL"}}};
    });
    ASSERT_NE(truck, nullptr);
    EXPECT_TRUE(truck->IsEnabled()) << "a whole template";
    // SpawnEdited also sets the shared car, so WaitForEngine and Drive act on the truck.
    WaitForEngine();
    engine::WheelCollider& extra = Wheel(truck->ExtraRearWheelsCollider[0]);
    const float full = truck->brakeTorque;
    Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) { c.brakeInput = 0.5f; });
    EXPECT_FLOAT_EQ(extra.brakeTorque, 0.25f * full) << "like a rear wheel";
    Drive(1.0 / 60.0, [](Valtro_CarControllerV3& c) {
        // The pedal is released so that only the handbrake acts. The rear wheel rises to 1.5 of
        // full, while the extra wheel still holds the 0.25 written one frame earlier.
        c.brakeInput = 0.0f;
        c.handbrakeInput = 1.0f;
    });
    EXPECT_FLOAT_EQ(Wheel(truck->RLCollider).brakeTorque, 1.5f * full);
    EXPECT_FLOAT_EQ(extra.brakeTorque, 0.25f * full) << "the handbrake leaves it as it was";
}

TEST_F(CarControllerTest, TheCarAnnouncesItselfAndEachActivationStartsInFirstGear) {
    int announced = 0;
    // Subscribed before the spawn, because the first announcement comes during it.
    const int token = Valtro_CarControllerV3::OnValtroPlayerSpawned.Subscribe([&](Valtro_CarControllerV3&) { ++announced; });
    Spawn("Car2");
    Drive(1.0 / 60.0);
    EXPECT_EQ(announced, 2) << "when it became active and before its first frame";
    // Any gear but the first will do, so that the 0 read below must come from the new activation.
    // No frame runs in between, so the third announcement belongs to the activation itself.
    car->currentGear = 3;
    car->GetGameObject().SetActive(false);
    car->GetGameObject().SetActive(true);
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(car->currentGear, 0);
    // The event is static and the handler refers to a local counter. Left subscribed, it would be
    // called by cars of later tests after the counter is gone.
    Valtro_CarControllerV3::OnValtroPlayerSpawned.Unsubscribe(token);
}

TEST_F(CarControllerTest, KeyboardDrivesInKeyboardModeAndOnlyTheThrottleStartsTheLevelClock) {
    // The settings object is shared between tests; SetUp and TearDown reset it, so this change
    // does not carry over.
    Valtro_Settings::Instance()->controllerType = Valtro_Settings::ControllerType::Keyboard;
    engine::GameObject* levelObject = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Level");
    FakeLevel* level = levelObject->AddComponent<FakeLevel>();
    engine::Link<VehicleLevelLink>::Provide(level, level);
    Spawn("Car2");
    WaitForEngine();

    // A key counts as held until its release is sent, so one event serves all the frames that
    // follow.
    Key(SDLK_DOWN, true);
    Drive(0.5);
    EXPECT_GT(car->brakeInput, 0.5f);
    EXPECT_FALSE(level->started) << "braking does not start the clock";
    Key(SDLK_DOWN, false);
    Key(SDLK_SPACE, true);
    Drive(0.2);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    Key(SDLK_SPACE, false);
    Key(SDLK_UP, true);
    Key(SDLK_RIGHT, true);
    Drive(0.5);
    EXPECT_GT(car->gasInput, 0.5f);
    EXPECT_GT(car->steerInput, 0.5f);
    EXPECT_TRUE(level->started && level->countTime) << "the first throttle starts the clock";
    Key(SDLK_UP, false);
    Key(SDLK_i, true);
    Drive(1.0 / 60.0);
    EXPECT_FALSE(car->engineRunning) << "I switches the engine off";
    // Released for one frame, so that the next press counts as a new one and not as the same key
    // still held.
    Key(SDLK_i, false);
    Drive(1.0 / 60.0);
    Key(SDLK_i, true);
    // 1.2 s covers the one-second start, with a little to spare.
    Drive(1.2);
    EXPECT_TRUE(car->engineRunning) << "and on again, after the timed start";
    // The link is static and outlives the test, so it must let go of the level before the scene is
    // torn down.
    engine::Link<VehicleLevelLink>::Withdraw(level);
}

TEST_F(CarControllerTest, SettingsComeFromTheirResourceAndCarsSetThePhysicsStep) {
    const Valtro_Settings& settings = *Valtro_Settings::Instance();
    EXPECT_EQ(settings.controllerType, Valtro_Settings::ControllerType::Mobile) << "the resource's value";
    EXPECT_TRUE(settings.reversingClip && settings.brakeClip) << "clips by resource path";
    // Set before the spawn, since the appearing car is what passes the step on to the engine's
    // clock.
    Valtro_Settings::Instance()->fixedTimeStep = 0.01f;
    Spawn("Car2");
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.01f);
}

TEST(SettingsFallbackTest, AMissingResourceGivesTheConstructionDefaults) {
    engine::Engine engine;
    engine::Resources::SetDataRoot(std::filesystem::temp_directory_path() / "velmora-no-settings-here");
    // Drops any instance an earlier test has loaded. Otherwise Instance would hand that one back
    // and not look in the empty data root.
    Valtro_Settings::ResetInstance();
    engine::LogCapture log;
    const Valtro_Settings& settings = *Valtro_Settings::Instance();
    // The resource says Mobile, as the test above shows, so Keyboard can only come from the
    // defaults.
    EXPECT_EQ(settings.controllerType, Valtro_Settings::ControllerType::Keyboard);
    EXPECT_FLOAT_EQ(settings.maxAngularVelocity, 6.0f);
    EXPECT_EQ(settings.shiftGearDown, "Left Ctrl");
    EXPECT_TRUE(log.Contains("Valtro_Settings"));
    // Both the instance and the data root are global, so the defaults are dropped and the root is
    // set back for the tests that follow.
    Valtro_Settings::ResetInstance();
    engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
}

}  // namespace
}  // namespace game::test
