// Recording an attempt on the fixed steps.
#include "game/replay/AttemptRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/replay/ReplayStore.h"
#include "game/vehicle/Valtro_CarControllerV3.h"
#include "game/vehicle/Valtro_WheelCollider.h"
#include "game/world/CarHit.h"
#include "game/world/CollisionCar.h"

namespace game::replay {
namespace {

// The paint is the main texture of the body's first material (what the garage paints); empty when unpainted.
std::string PaintOf(const engine::GameObject& car) {
    const engine::Transform* body = car.GetTransform().Find("Body");
    const auto* renderer = body ? body->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    const engine::Material* material = renderer && !renderer->materials.empty() ? renderer->materials[0].get() : nullptr;
    const engine::Texture* texture = material ? material->GetMainTexture().get() : nullptr;
    return texture ? texture->name : std::string();
}

}  // namespace

void AttemptRecorder::DescribeFields(engine::FieldList<AttemptRecorder>& fields) {
    fields.Field("poseInterval", &AttemptRecorder::poseInterval);
}

void AttemptRecorder::Begin(int level, std::string carName, engine::GameObject& target, int hitsLeft) {
    car = &target;
    // A fresh value drops the earlier attempt's poses, inputs and hits, so two attempts never mix.
    attempt = AttemptRecording{};
    attempt.level = level;
    attempt.car = std::move(carName);
    attempt.paint = PaintOf(target);
    attempt.hitsLeft = hitsLeft;
    clock = 0.0f;
    // Due at clock 0, so the first recorded step takes a pose.
    nextPoseTime = 0.0f;
    recording = true;
    finished = false;
    paused = false;
}

void AttemptRecorder::SetPaused(bool isPaused) { paused = isPaused; }

void AttemptRecorder::OnEnable() {
    // The handler captures `this`; OnDisable resets the subscription so that no hit reaches a
    // disabled recorder.
    hits = engine::Subscription(CollisionCar::Hit, [this](const CarHit& hit) { OnHit(hit); });
}

void AttemptRecorder::OnDisable() { hits.Reset(); }

void AttemptRecorder::OnHit(const CarHit& hit) {
    if (!IsRecording()) return;
    attempt.hits.push_back({clock, hit.point, hit.normal, hit.what});
    // A running count that stops at 0. Finish overwrites it with the level's own number, so it is
    // what OnDestroy saves.
    if (attempt.hitsLeft > 0) --attempt.hitsLeft;
}

void AttemptRecorder::FixedUpdate() {
    if (!IsRecording() || paused || !car) return;
    SampleInput();
    // The tolerance absorbs rounding in the summed clock: with 0.02 s steps, a clock at 0.03999
    // would otherwise miss the pose due at 0.04 and take it at 0.06.
    if (clock >= nextPoseTime - 1e-4f) {
        SamplePose();
        // Counted from the due time, not from the clock, so lateness does not add up: an interval
        // of 0.05 on 0.02 steps samples at 0, 0.06, 0.10 and 0.16.
        nextPoseTime += poseInterval;
    }
    // Last, so the input and pose above carry the time before this step.
    clock += engine::Time::FixedDeltaTime();
}

void AttemptRecorder::SampleInput() {
    const auto* controller = car->GetComponent<Valtro_CarControllerV3>();
    if (!controller) return;
    RecordedInput input;
    input.time = clock;
    input.gas = controller->gasInput;
    input.brake = controller->brakeInput;
    input.steer = controller->steerInput;
    input.handbrake = controller->handbrakeInput;
    input.gear = controller->direction < 0 ? -1 : controller->currentGear;
    // A held input gives one entry, which stands until the next; SameInputs leaves the time out,
    // or every step would add one.
    if (attempt.inputs.empty() || !attempt.inputs.back().SameInputs(input)) attempt.inputs.push_back(input);
}

void AttemptRecorder::SamplePose() {
    const engine::Transform& transform = car->GetTransform();
    RecordedPose pose;
    pose.time = clock;
    pose.position = transform.GetPosition();
    pose.rotation = transform.GetRotation();
    // The front left wheel stands for all; without a controller or that wheel both angles stay 0.
    if (const auto* controller = car->GetComponent<Valtro_CarControllerV3>()) {
        if (Valtro_WheelCollider* front = controller->FLCollider.Get()) {
            if (const engine::WheelCollider* wheel = front->wheelCollider()) pose.steerAngle = wheel->steerAngle;
            pose.wheelTurn = front->wheelRotation;
        }
    }
    // Two samples at one time (a finish right after a step's pose) keep the newer.
    if (!attempt.poses.empty() && attempt.poses.back().time >= pose.time) attempt.poses.pop_back();
    attempt.poses.push_back(pose);
}

void AttemptRecorder::Finish(bool completed, int hitsLeft, float levelTime) {
    if (!IsRecording()) return;
    // Taken at the present clock whatever the pose rate, so the recording ends where the car
    // stopped.
    if (car) SamplePose();
    finished = true;
    attempt.completed = completed;
    attempt.hitsLeft = hitsLeft;
    attempt.levelTime = levelTime;
    // A recording that cannot be written has been logged; the level goes on without it.
    (void)ReplayStore::Save(attempt);
}

void AttemptRecorder::Resume() {
    // Valid only after a Finish. The clock and the next pose time are kept, so new samples
    // continue the same timeline and the next Finish saves the whole attempt again.
    if (!recording || !finished) return;
    finished = false;
    attempt.completed = false;
}

void AttemptRecorder::OnDestroy() {
    // A finished attempt was saved by Finish; saving it again here would mark it as not completed.
    if (!IsRecording()) return;
    finished = true;
    attempt.completed = false;
    attempt.levelTime = clock;
    (void)ReplayStore::Save(attempt);
}

}  // namespace game::replay
