// A headless world to drive real car templates in: flat ground, the engine at fixed frames, helpers to hold
// pedals and measure speed and travel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace engine {
class AudioDevice;
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class Valtro_CarControllerV3;
struct PlayerModel;

namespace test {

class CarWorld : public ::testing::Test {
protected:
    CarWorld();
    ~CarWorld() override;
    void SetUp() override;
    void TearDown() override;

    // Instantiates "Car/<name>" at the origin, facing +Z.
    Valtro_CarControllerV3& Spawn(const std::string& name = "Car2");
    // Instantiates "Car/<name>" after `edit` has changed its JSON (a template with a part taken out, say).
    // Returns the car's controller, null when the object has none.
    Valtro_CarControllerV3* SpawnEdited(const std::string& name, const std::function<void(nlohmann::json&)>& edit);
    // Runs frames of 1/60 s for `seconds`, calling `each` before every frame (to set inputs).
    void Drive(double seconds, const std::function<void(Valtro_CarControllerV3&)>& each = {});
    // Runs until the engine is running (it starts 1 s after the car appears).
    void WaitForEngine();

    [[nodiscard]] float SpeedKmh() const;
    // Velocity along the car's forward axis, m/s (negative backwards).
    [[nodiscard]] float ForwardVelocity() const;
    [[nodiscard]] glm::vec3 Position() const;

    // A GameController holding a fresh profile; its start-up (which reads the store) is skipped.
    PlayerModel& WithProfile();
    // The car's sound source of that name under "All Audio Sources".
    [[nodiscard]] engine::AudioSource& Sound(const char* name) const;

    // Events delivered in the next frame's input step: keys by SDL key code, fingers at screen pixels.
    void Key(SDL_Keycode key, bool down);
    void Finger(Uint32 type, int finger, glm::vec2 screen);

    // A loopback sound device, so sources really play (and report it) without a sound card.
    std::unique_ptr<engine::AudioDevice> sound;
    engine::Engine engine;
    std::vector<SDL_Event> pending;
    Valtro_CarControllerV3* car = nullptr;
    engine::Rigidbody* body = nullptr;
    double elapsed = 0.0;
};

}  // namespace test
}  // namespace game
