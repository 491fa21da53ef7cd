// Writing the level trace.
#include "app/LevelTrace.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/UserData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/AccessibilityPreferences.h"
#include "game/core/LevelModel.h"
#include "game/level/LevelController.h"
#include "game/level/pupReplay.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "sdk/localization/Localization.h"

namespace app {
namespace {

// To `decimals` places, so the lines read as typed numbers (20.2, not 20.200000000000003).
double Rounded(double value, int decimals) {
    // Shifts the wanted digits before the point, rounds and shifts back: 20.237 to 2 places is
    // 2023.7, then 2024, then 20.24. Halves round away from zero.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The car's painted body: its child "Body", whose first material the garage paints.
const engine::GameObject* Body(const engine::GameObject& car) {
    const engine::Transform& transform = car.GetTransform();
    // Looks at direct children only, and the first match wins.
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        const engine::GameObject& child = transform.GetChild(i)->GetGameObject();
        if (child.name == "Body") return &child;
    }
    return nullptr;
}

// Keys depend on the car's parts: without a controller gear, steer, gas and brake are absent, and
// without a "Body" child so is paint. Speed is written either way, as 0 without a Rigidbody.
nlohmann::json CarState(const engine::GameObject& car) {
    nlohmann::json state;
    const engine::Transform& transform = car.GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const glm::vec3 forward = transform.TransformDirection({0.0f, 0.0f, 1.0f});
    state["position"] = {Rounded(position.x, 3), Rounded(position.y, 3), Rounded(position.z, 3)};
    // x comes before z so that 0 lies on +z: forward (1, 0, 0) gives atan2(1, 0), which is 90. The
    // result stays within -180 to 180, and pitch hardly matters since y is left out.
    state["heading"] = Rounded(std::atan2(forward.x, forward.z) * 180.0 / M_PI, 2);
    const engine::Rigidbody* body = car.GetComponent<engine::Rigidbody>();
    // Metres per second times 3.6: 10 becomes 36. A length has no sign, so reversing also reads as
    // positive; gear tells the direction.
    state["speed_kmh"] = body ? Rounded(glm::length(body->GetVelocity()) * 3.6, 2) : 0.0;
    if (const game::Valtro_CarControllerV3* controller = car.GetComponent<game::Valtro_CarControllerV3>()) {
        // A negative direction is written as gear -1, whatever currentGear holds.
        state["gear"] = controller->direction < 0 ? -1 : controller->currentGear;
        state["steer"] = Rounded(controller->steerInput, 3);
        state["gas"] = Rounded(controller->gasInput, 3);
        state["brake"] = Rounded(controller->brakeInput, 3);
    }
    if (const engine::GameObject* shell = Body(car)) {
        const auto* renderer = shell->GetComponent<engine::MeshRenderer>();
        // A missing renderer, an empty material list or a null first entry all end in a null
        // material, and so in an empty paint name.
        const engine::Material* material = renderer && !renderer->materials.empty() ? renderer->materials[0].get() : nullptr;
        const engine::Texture* paint = material ? material->GetMainTexture().get() : nullptr;
        state["paint"] = paint ? paint->name : "";
    }
    return state;
}

// The replay view while it is open: its clock, whether it plays, its speed and its form.
nlohmann::json ReplayState(const game::LevelController& level) {
    const engine::GameObject* holder = level.Replay.Get();
    const game::pupReplay* view = holder && holder->IsActiveInHierarchy() ? holder->GetComponent<game::pupReplay>() : nullptr;
    const game::replay::ReplayPlayer* player = view ? view->Player() : nullptr;
    // Becomes a JSON null, which Line tests for to leave the "replay" key out.
    if (!player) return nullptr;
    return {{"time", Rounded(player->Time(), 2)},
            {"state", view->StateName()},
            {"speed", player->Speed()},
            {"mode", view->GetMode() == game::pupReplay::Mode::Instant ? "instant" : "full"},
            {"duration", Rounded(player->RangeEnd(), 2)}};
}

}  // namespace

engine::Status LevelTrace::Open(const std::filesystem::path& file) {
    // A relative path goes into the user data folder, like everything else a run writes.
    const std::filesystem::path target = file.is_relative() ? engine::UserData::Directory() / file : file;
    // An earlier trace in the same file is emptied first.
    out.open(target, std::ios::out | std::ios::trunc);
    if (!out) return engine::Error{"--trace: cannot write '" + target.string() + "'", std::nullopt};
    return engine::Success();
}

void LevelTrace::Sample(engine::Engine& engine) {
    if (!out.is_open()) return;
    const double now = engine.GetTime().unscaledTime;
    // The small tolerance absorbs rounding in the repeated additions: three steps of 0.1 sum to
    // 0.30000000000000004, so a frame at exactly 0.3 would otherwise miss its line.
    if (now < nextTime - 1e-9) return;
    // A long frame owes several lines: at 0.35 with 0.1 due next, it writes 0.1, 0.2 and 0.3, all
    // with the present state, and leaves 0.4 as the next time.
    while (now >= nextTime - 1e-9) {
        out << Line(engine, nextTime) << '\n';
        nextTime += Interval;
    }
    // Lets another program read the lines while the run goes on; frames with no line due return
    // before this.
    out.flush();
}

std::string LevelTrace::Line(engine::Engine& engine, double time) {
    nlohmann::json line;
    line["time"] = Rounded(time, 1);
    const engine::Scene* scene = engine.GetSceneManager().GetActiveScene();
    line["scene"] = scene ? scene->GetName() : "";
    line["language"] = sdk::Localization::Instance().CurrentLanguage();
    const game::AccessibilityPreferences& access = game::AccessibilityPreferences::Current();
    line["accessibility"] = {{"largeText", access.largeText}, {"haptics", access.haptics},
                             {"reduceMotion", access.reduceMotion}};
    if (const game::LevelController* level = game::LevelController::Instance()) {
        line["level"] = level->levelModel ? level->levelModel->levelId : 0;
        line["hit_counter"] = level->hit_counter;
        line["state"] = level->StateName();
        line["popups"] = level->OpenPopups();
        // Merges the car's keys into the top level, so a key added to CarState must not repeat one
        // set above, or it would replace it.
        if (const engine::GameObject* car = level->Car.Get()) line.update(CarState(*car));
        if (const nlohmann::json replay = ReplayState(*level); !replay.is_null()) line["replay"] = replay;
    }
    return line.dump();
}

}  // namespace app
