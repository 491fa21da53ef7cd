// Touches from fingers and the mouse, key edges, smoothed axes and acceleration, through SDL events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Device.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualAxis.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreen(1000, 500, 96.0f);
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    // Window pixels (origin top left) as SDL's normalised finger coordinates.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float windowX, float windowY, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = windowX / 1000.0f;
        e.tfinger.y = windowY / 500.0f;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // One frame: begin, the given events, then axes advance.
    static void Frame(std::initializer_list<SDL_Event> events = {}) {
        Input::BeginFrame();
        for (const SDL_Event& e : events) Input::HandleEvent(e);
        Input::Update(kFrame);
    }
    static const Touch* FindFinger(int fingerId) {
        for (const Touch& t : Input::Touches()) {
            if (t.fingerId == fingerId) return &t;
        }
        return nullptr;
    }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesInScreenPixels) {
    Frame({Finger(SDL_FINGERDOWN, 42, 100, 100)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Window y 100 of a 500-pixel-high screen is 400 pixels from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 400.0f);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Frame({Finger(SDL_FINGERMOTION, 42, 110, 90), Finger(SDL_FINGERMOTION, 42, 130, 80)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both motions of the frame add up; y grows upwards.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 20.0f);

    Frame({Finger(SDL_FINGERUP, 42, 130, 80)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).startPosition.y, 400.0f);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ATouchIndexOutOfRangeIsAssertedAndReadsAsAnEmptyTouch) {
    Frame({Finger(SDL_FINGERDOWN, 42, 100, 100)});
    AssertCapture capture;
    for (int index : {-1, 1}) {
        EXPECT_EQ(Input::GetTouch(index).position, glm::vec2(0.0f)) << index << ": not the real touch at (100, 400)";
    }
    EXPECT_EQ(capture.Count(), 2);
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    Frame({Finger(SDL_FINGERDOWN, 1, 10, 10), Finger(SDL_FINGERUP, 1, 10, 10)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingersAndTheMouseAreIndependentTouches) {
    // Finger A holds still while finger B moves; the mouse is a third touch with its own id.
    Frame({Finger(SDL_FINGERDOWN, 100, 100, 400), Finger(SDL_FINGERDOWN, 200, 800, 400),
           Mouse(SDL_MOUSEBUTTONDOWN, 500, 250)});
    ASSERT_EQ(Input::TouchCount(), 3);
    ASSERT_TRUE(FindFinger(0) && FindFinger(1) && FindFinger(Input::kMouseFingerId));

    Frame({Finger(SDL_FINGERMOTION, 200, 820, 400), Mouse(SDL_MOUSEMOTION, 505, 250)});
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(FindFinger(1)->phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(FindFinger(1)->deltaPosition.x, 20.0f);
    EXPECT_EQ(FindFinger(Input::kMouseFingerId)->phase, TouchPhase::Moved);

    // A lifts; the next finger takes the lowest free id, so ids stay small as on phones.
    Frame({Finger(SDL_FINGERUP, 100, 100, 400)});
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(FindFinger(1)->phase, TouchPhase::Stationary);
    Frame({Finger(SDL_FINGERDOWN, 300, 50, 50)});
    ASSERT_NE(FindFinger(0), nullptr);
    EXPECT_EQ(FindFinger(0)->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(FindFinger(0)->position.x, 50.0f);
    EXPECT_EQ(FindFinger(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, EventsSdlSynthesisesFromTheOtherDeviceAreIgnored) {
    // SDL mirrors touches as mouse events and the mouse as touches; counting both would double every press.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, 0, 10, 10, SDL_MOUSE_TOUCHID)});
    EXPECT_EQ(Input::TouchCount(), 0);
    // Other mouse buttons do not touch; with the mouse switched off the left one does not either.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    Frame({right});
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::SetMouseActsAsTouch(false);
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)});
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 490.0f);
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesKeys) {
    Frame({Finger(SDL_FINGERDOWN, 5, 10, 10), Key(SDL_KEYDOWN, SDLK_UP)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Frame({focus});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetKey("Up"));
    EXPECT_TRUE(Input::GetKeyUp("Up"));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeysReportDownHeldAndUpByNameAndCode) {
    Frame({Key(SDL_KEYDOWN, SDLK_SPACE)});
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetKey("Space"));
    EXPECT_TRUE(Input::GetKey(SDLK_SPACE));
    EXPECT_TRUE(Input::AnyKey());
    // Auto-repeat is not a new press.
    Frame({Key(SDL_KEYDOWN, SDLK_SPACE, true)});
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetKey("Space"));
    Frame({Key(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey("Space"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("Space"));
    // Letters by either case; an unknown name reads false.
    Frame({Key(SDL_KEYDOWN, SDLK_w)});
    EXPECT_TRUE(Input::GetKey("W"));
    EXPECT_TRUE(Input::GetKey("w"));
    {
        LogCapture log;
        EXPECT_FALSE(Input::GetKey("NoSuchKey"));
        EXPECT_TRUE(log.Contains("unknown key name 'NoSuchKey'"));
    }
}

TEST_F(InputTest, AxesRiseFallAndSnapLikeCommonEngines) {
    // Sensitivity and gravity 3 per second: 10 frames of 1/60 s move the value by 0.5.
    auto frames = [](int n, std::initializer_list<SDL_Event> first = {}) {
        Frame(first);
        for (int i = 1; i < n; ++i) Frame();
    };
    frames(10, {Key(SDL_KEYDOWN, SDLK_RIGHT)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    frames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // clamped at full
    frames(10, {Key(SDL_KEYUP, SDLK_RIGHT)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Reversing snaps through zero: one frame of Left from +0.5 gives -0.05, not 0.45.
    frames(1, {Key(SDL_KEYDOWN, SDLK_a)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    // Both directions held cancel out and the value falls back.
    frames(1, {Key(SDL_KEYDOWN, SDLK_d)});
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4f);
    // Vertical uses W and the arrows, independent of Horizontal.
    frames(5, {Key(SDL_KEYDOWN, SDLK_w)});
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.25f, 1e-4f);
    frames(1, {Key(SDL_KEYUP, SDLK_w), Key(SDL_KEYDOWN, SDLK_DOWN)});
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.05f, 1e-4f);
    {
        LogCapture log;
        EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.0f);
        EXPECT_TRUE(log.Contains("unknown axis 'Nope'"));
    }
}

TEST_F(InputTest, VirtualAxisWithoutSnapAndWithADeadZone) {
    VirtualAxis axis;
    axis.snap = false;
    axis.Step(1, 0.2f);
    EXPECT_NEAR(axis.GetValue(), 0.6f, 1e-5f);
    axis.Step(-1, 0.1f);  // no snap: travels back through the positive side
    EXPECT_NEAR(axis.GetValue(), 0.3f, 1e-5f);
    axis.dead = 0.5f;
    EXPECT_FLOAT_EQ(axis.GetValue(), 0.0f);
}

TEST_F(InputTest, AccelerationComesFromTheChosenSensorInG) {
    EXPECT_EQ(Input::Acceleration(), glm::vec3(0.0f));
    Input::UseAccelerometer(77);
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = 76;  // another sensor (a gyroscope, say) is not acceleration
    e.sensor.data[0] = 1.0f;
    Frame({e});
    EXPECT_EQ(Input::Acceleration(), glm::vec3(0.0f));
    // Lying face up SDL reports +9.8 m/s² on z; we report -1 g, pointing toward the ground.
    e.sensor.which = 77;
    e.sensor.data[0] = SDL_STANDARD_GRAVITY * 0.5f;
    e.sensor.data[1] = 0.0f;
    e.sensor.data[2] = SDL_STANDARD_GRAVITY;
    Frame({e});
    EXPECT_NEAR(Input::Acceleration().x, -0.5f, 1e-5f);
    EXPECT_NEAR(Input::Acceleration().z, -1.0f, 1e-5f);
    // Without SDL's sensor subsystem there is nothing to open.
    EXPECT_FALSE(Input::OpenAccelerometer());
}

}  // namespace
}  // namespace engine
