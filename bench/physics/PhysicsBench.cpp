// The car's physics step: our suspension wheels against Bullet's btRaycastVehicle on the same scene (flat ground,
// static boxes, the 1,200 kg car circling under throttle), 3,000 steps of 0.02 s per iteration. Goal: ours costs
// at most 1.5 × the peer per step. `--count own|peer N` runs N steps once, for valgrind's callgrind:
//   valgrind --tool=callgrind --toggle-collect='*RunSteps*' ./bench_physics --count own 3000
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {

using namespace engine;

// Steps the same car through the same boxes in two physics setups and compares the cost. OwnScene
// and PeerScene both offer a constructor taking a box count, Step and Speed, so the templates
// RunSteps and BM_CarStep can drive either one. Throttle, PlaceBoxes and the constants here are
// shared, but shell size, mass centre and spawn height are written out in each class and must be
// changed together. Each run's time per step goes through RatioReporter to main, which prints own
// cost over peer cost.
constexpr float kStep = 0.02f;
// One iteration is 3,000 × 0.02 s = 60 s of simulated driving.
constexpr int kStepsPerIteration = 3000;
constexpr float kMass = 1200.0f;
constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.2f;
// The axles are 2.6 m apart, and 2.6 / tan(15°) gives a turning radius of about 9.7 m.
constexpr float kSteer = 15.0f;   // degrees: circles of about 10 m
// Throttle gives 600 per m/s of error, clamped to 300 either way: full torque up to 7.5 m/s, 120
// at 7.8, zero at 8 and full braking torque from 8.5.
constexpr float kCruise = 8.0f;   // m/s held by the throttle
// The front pair comes first, since both scenes steer the wheels with index below 2.
const glm::vec3 kWheelPlaces[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};

// Wheel torque that holds the cruising speed, the same rule for both cars.
float Throttle(float speed) { return std::clamp(600.0f * (kCruise - speed), -300.0f, 300.0f); }

// Parked cars and wall pieces on a 6 m grid, clear of the circle the car drives (centre near x = 10).
template <typename Place>
void PlaceBoxes(int count, Place place) {
    int placed = 0;
    // Walks outward in square rings until enough boxes are placed, so a larger count keeps the
    // positions of a smaller one and adds more around them.
    for (int ring = 0; placed < count; ++ring) {
        for (int i = -ring; i <= ring && placed < count; ++i) {
            for (int j = -ring; j <= ring && placed < count; ++j) {
                // The loops cover the whole square, and cells inside its border belonged to
                // earlier rings; without this skip they would get a second box.
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const glm::vec3 at(10.0f + 6.0f * static_cast<float>(i), 0.0f, 6.0f * static_cast<float>(j));
                // Cells nearer than 24 m to the circle's centre stay empty. Rings 0 to 2 place
                // nothing, ring 3 only its corners (25.5 m away), and cell (4, 0) at exactly 24 m
                // is kept.
                if (glm::length(at - glm::vec3(10, 0, 0)) < 24.0f) continue;
                const bool wall = (i + j) % 3 == 0;
                // The height offset is half the box height, 1.0 for a 2 m wall and 0.75 for a 1.5
                // m car, so each box stands on the ground at y = 0.
                place(at + glm::vec3(0, wall ? 1.0f : 0.75f, 0), wall ? glm::vec3(5.5f, 2.0f, 0.3f) : glm::vec3(1.8f, 1.5f, 4.2f));
                ++placed;
            }
        }
    }
}

class OwnScene {
public:
    explicit OwnScene(int boxes) {
        engine.GetSceneManager().Register("Bench", 0, [](Scene&) {});
        engine.GetSceneManager().LoadSceneNow("Bench");
        scene = engine.GetSceneManager().GetActiveScene();
        // The ground's top face is at y = 0: centre -0.5 plus half of its 1 m thickness.
        AddBox({0, -0.5f, 0}, {400, 1, 400});
        PlaceBoxes(boxes, [&](const glm::vec3& at, const glm::vec3& size) { AddBox(at, size); });
        GameObject* root = scene->CreateGameObject("Car");
        root->GetTransform().SetPosition({0, 0.366f, 0});
        body = root->AddComponent<Rigidbody>();
        body->mass = kMass;
        // With the root at 0.366, this puts the mass centre at a height of 0.566, which is where
        // PeerScene starts its body.
        body->centerOfMass = {0, 0.2f, 0};
        BoxCollider* box = scene->CreateGameObject("Shell", &root->GetTransform())->AddComponent<BoxCollider>();
        box->size = {1.8f, 0.6f, 4.2f};
        box->center = {0, 0.35f, 0};
        for (int i = 0; i < 4; ++i) {
            GameObject* object = scene->CreateGameObject("Wheel", &root->GetTransform());
            object->GetTransform().SetLocalPosition(kWheelPlaces[i]);
            WheelCollider* wheel = object->AddComponent<WheelCollider>();
            wheel->radius = kRadius;
            wheel->suspensionDistance = kTravel;
            wheel->forwardFriction = {0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
            wheel->sidewaysFriction = {0.25f, 1.0f, 0.5f, 0.75f, 1.0f};
            wheel->steerAngle = i < 2 ? kSteer : 0.0f;
            wheels.push_back(wheel);
        }
        world = &PhysicsWorld::Of(*scene);
    }

    void Step() {
        // Torque is set from the speed before the step. The physics world is stepped directly,
        // without running engine frames, so only physics and its event dispatch are timed.
        const float torque = Throttle(glm::length(body->GetVelocity()));
        for (WheelCollider* wheel : wheels) wheel->motorTorque = torque;
        world->Step(kStep);
        world->DispatchEvents();
    }
    [[nodiscard]] float Speed() const { return glm::length(body->GetVelocity()); }

private:
    void AddBox(const glm::vec3& at, const glm::vec3& size) {
        GameObject* object = scene->CreateGameObject("Box");
        object->GetTransform().SetPosition(at);
        object->AddComponent<BoxCollider>()->size = size;
    }

    Engine engine;
    // These raw pointers refer to objects made through the engine's scene; nothing here deletes
    // them, and they are usable only while the engine lives.
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

// The peer: the same scene in a bare Bullet world with the same settings our world uses (static objects asleep,
// no per-step bounds update for them), driven by btRaycastVehicle tuned to the same springs and grip.
class PeerScene {
public:
    explicit PeerScene(int boxes) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        AddBox({0, -0.5f, 0}, {400, 1, 400});
        PlaceBoxes(boxes, [&](const glm::vec3& at, const glm::vec3& size) { AddBox(at, size); });
        // Bullet takes half extents, so this is the same 1.8 × 0.6 × 4.2 shell as in OwnScene.
        chassisBox = std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.1f));
        chassis = std::make_unique<btCompoundShape>(false);
        // A Bullet body's origin is its mass centre, so the shell's offset of 0.35 from the root
        // becomes 0.35 - 0.2 = 0.15.
        chassis->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.15f, 0)), chassisBox.get());
        btVector3 inertia;
        chassisBox->calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, chassis.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(0, 0.566f, 0));
        body = std::make_unique<btRigidBody>(info);
        // A sleeping car would make the steps cheaper and spoil the comparison.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 35000.0f / kMass;  // Bullet's springs are per kilogram of chassis
        tuning.m_suspensionCompression = 4500.0f / kMass;
        tuning.m_suspensionDamping = 4500.0f / kMass;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 100000.0f;
        // This setting is in centimetres: 0.2 m becomes 20.
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        // Right, up and forward are the x, y and z axes, matching the wheel places.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 p = kWheelPlaces[i] - glm::vec3(0, 0.2f, 0);  // relative to the centre of mass
            vehicle->addWheel(btVector3(p.x, p.y, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius,
                              tuning, i < 2);
        }
        // As an action of the world, the vehicle is updated inside stepSimulation, so its wheel
        // work falls within the timed step.
        world.addAction(vehicle.get());
        vehicle->setSteeringValue(kSteer * SIMD_RADS_PER_DEG, 0);  // with this axle, positive turns right
        vehicle->setSteeringValue(kSteer * SIMD_RADS_PER_DEG, 1);
    }

    // Members are destroyed in reverse order, the vehicle and bodies before the world. They have
    // to leave the world first, or its destructor would reach bodies that are already freed.
    ~PeerScene() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(body.get());
        for (auto& object : statics) world.removeRigidBody(object.get());
    }

    void Step() {
        // The peer takes a force at the wheel, not a torque, hence the division by the radius: 300
        // / 0.35 is about 857 N per wheel.
        const float force = Throttle(Speed()) / kRadius;
        for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(force, i);
        // Zero substeps makes Bullet advance once by exactly kStep. Its default would split time
        // into 1/60 s ticks, and 0.02 s is 1.2 of those, so the step counts would no longer match.
        world.stepSimulation(kStep, 0);
    }
    [[nodiscard]] float Speed() const { return body->getLinearVelocity().length(); }
    void Probe() {
        const btVector3 p = body->getWorldTransform().getOrigin();
        std::printf("pos %.3f %.3f %.3f v %.3f act %d", p.x(), p.y(), p.z(), Speed(), body->getActivationState());
        for (int i = 0; i < 4; ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            std::printf(" | c%d len %.3f F %.0f eng %.0f", w.m_raycastInfo.m_isInContact, w.m_raycastInfo.m_suspensionLength, w.m_wheelsSuspensionForce, w.m_engineForce);
        }
        std::printf("\n");
    }

private:
    // Bullet's vehicle ray caster only takes rigid bodies as ground, so statics are massless rigid bodies here.
    void AddBox(const glm::vec3& at, const glm::vec3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        // Zero mass makes the body static. The body keeps a plain pointer to its shape, which
        // stays valid when the vector grows because each shape has its own allocation.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        statics.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(statics.back().get());
    }

    // The world holds pointers to these four objects, so they must be declared before it to be
    // built earlier and destroyed later.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::unique_ptr<btBoxShape> chassisBox;
    std::unique_ptr<btCompoundShape> chassis;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// Kept out of line so that callgrind's toggle on this name finds a real function to count, leaving
// scene construction out.
template <typename SceneType>
__attribute__((noinline)) void RunSteps(SceneType& scene, int steps) {
    for (int i = 0; i < steps; ++i) scene.Step();
}

template <typename SceneType>
void BM_CarStep(benchmark::State& state) {
    SceneType scene(static_cast<int>(state.range(0)));
    RunSteps(scene, 200);  // up to cruising speed, on the circle
    for (auto _ : state) RunSteps(scene, kStepsPerIteration);
    // Inverting the rate gives seconds per step: an iteration of 30 ms over 3,000 steps is
    // reported as 0.00001 s.
    state.counters["per_step"] = benchmark::Counter(kStepsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
    // Shows whether the car was really driving near the cruising speed at the end of the run.
    state.counters["speed"] = scene.Speed();
}

void BM_CarStep_OwnWheels(benchmark::State& state) { BM_CarStep<OwnScene>(state); }
void BM_CarStep_BulletRaycastVehicle(benchmark::State& state) { BM_CarStep<PeerScene>(state); }

// The box counts and both function names form the keys that main looks up, such as
// BM_CarStep_OwnWheels/60, so a change here needs the same change there.
BENCHMARK(BM_CarStep_OwnWheels)->Arg(60)->Arg(240)->Arg(960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarStep_BulletRaycastVehicle)->Arg(60)->Arg(240)->Arg(960)->Unit(benchmark::kMillisecond);

// Keeps each run's seconds per step to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("per_step");
            // Only plain iteration runs are kept, so aggregates such as a mean or deviation are
            // not taken for a measurement. A repetition under the same name replaces the earlier
            // value.
            if (found != run.counters.end() && run.run_type == Run::RT_Iteration) perStep[run.benchmark_name()] = found->second;
        }
        // The base class still has to be called, or the normal console table would not appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perStep;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--probe") == 0) {
        PeerScene scene(60);
        // 300 steps are 6 s of driving, printed every 30 steps from the first, which makes ten
        // lines.
        for (int i = 0; i < 300; ++i) {
            scene.Step();
            if (i % 30 == 0) scene.Probe();
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
        // Text that is not a number gives 0 and so no steps. This mode has no warm-up: the counted
        // steps begin with the car at its spawn point.
        const int steps = std::atoi(argv[3]);
        if (std::strcmp(argv[2], "own") == 0) {
            OwnScene scene(60);
            RunSteps(scene, steps);
        } else {
            // Any word other than "own" selects the peer.
            PeerScene scene(60);
            RunSteps(scene, steps);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nper step (us):        own wheels   btRaycastVehicle   ratio (goal <= 1.5)\n");
    for (int boxes : {60, 240, 960}) {
        const std::string suffix = "/" + std::to_string(boxes);
        const auto own = reporter.perStep.find("BM_CarStep_OwnWheels" + suffix);
        const auto peer = reporter.perStep.find("BM_CarStep_BulletRaycastVehicle" + suffix);
        // A filter on the command line can leave out either side; without both there is no ratio,
        // so the row is skipped.
        if (own == reporter.perStep.end() || peer == reporter.perStep.end()) continue;
        // Seconds are scaled to microseconds for print. With 12 us against 10 us the ratio is 1.20
        // and the row carries no mark.
        std::printf("%4d static boxes:   %9.2f   %16.2f   %6.2f%s\n", boxes, own->second * 1e6, peer->second * 1e6,
                    own->second / peer->second, own->second / peer->second <= 1.5 ? "" : "  (over the goal)");
    }
    benchmark::Shutdown();
    return 0;
}
