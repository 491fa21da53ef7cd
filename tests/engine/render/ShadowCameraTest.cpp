// Fitting the shadow camera: it covers every shadowed point the viewer sees, hugs the casters, and keeps its
// texel grid fixed in the world.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/render/ShadowCamera.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

constexpr int kMapSize = 1024;
constexpr float kAspect = 16.0f / 9.0f;

Bounds Box(const glm::vec3& centre, const glm::vec3& size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// Where a ray from `point` first enters the box, as a distance along `direction`; negative when it misses or
// starts inside.
float Entry(const glm::vec3& point, const glm::vec3& direction, const Bounds& box) {
    float enter = -1e30f, leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-9f) {
            if (point[axis] < box.min[axis] || point[axis] > box.max[axis]) return -1.0f;
            continue;
        }
        const float a = (box.min[axis] - point[axis]) / direction[axis], b = (box.max[axis] - point[axis]) / direction[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave && enter > 0.0f ? enter : -1.0f;
}

glm::vec3 Clip(const ShadowCamera& shadow, const glm::vec3& world) {
    const glm::vec4 clip = shadow.viewProjection * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

// A parking lot: ground, a car, crates (one by the lot's corner), a row of cones, walls around and a tall tower
// with a long shadow.
struct Lot {
    Bounds ground = Box({0, 0, 0}, {100, 0, 100});
    std::vector<Bounds> casters = {
        Box({0, 0.75f, -14}, {2, 1.5f, 4.5f}),  Box({-7, 0.6f, 12}, glm::vec3(1.2f)), Box({4, 0.6f, 12}, glm::vec3(1.2f)),
        Box({0, 0.6f, 35}, {70, 1.2f, 0.5f}),   Box({0, 0.6f, -35}, {70, 1.2f, 0.5f}), Box({35, 0.6f, 0}, {0.5f, 1.2f, 70}),
        Box({-35, 0.6f, 0}, {0.5f, 1.2f, 70}), Box({-20, 4, 20}, {2, 8, 2}),  Box({-47, 0.6f, -47}, glm::vec3(1.2f)),
    };
    Lot() {
        for (float z = -7.0f; z <= 13.0f; z += 5.0f) casters.push_back(Box({-14, 0.4f, z}, {0.45f, 0.8f, 0.45f}));
    }
    [[nodiscard]] Bounds Scene() const {
        Bounds all = ground;
        for (const Bounds& caster : casters) {
            all.Encapsulate(caster.min);
            all.Encapsulate(caster.max);
        }
        return all;
    }
};

class ShadowCameraTest : public RenderFixture {};

TEST_F(ShadowCameraTest, EveryShadowedPointTheViewerSeesLiesInsideWithItsCasterNotCutOff) {
    const Lot lot;
    const struct {
        glm::vec3 eye, target;
    } views[] = {
        {{0, 3, -22}, {0, 1, -14}},     // behind the car, as the game follows it
        {{0, 25, -30}, {0, 0, 0}},      // high over the lot
        {{5, 1.2f, 0}, {5, 1.2f, 30}},  // low, at the horizon
        {{20, 2, 0}, {40, 1, 0}},       // at a wall
        {{-62, 6, -62}, {-45, 0, -45}}, // from outside, at the lot's corner
    };
    const glm::vec3 lights[] = {{0.43f, -0.74f, -0.51f}, {-0.3f, -0.9f, 0.3f}, {0.9f, -0.25f, 0.2f}};
    const float slices[2][2] = {{0.0f, 12.5f}, {12.5f, 50.0f}};  // as the renderer's two cascades share 50 m
    const float inset = 1.0f - 1.0f / kMapSize;                  // the lit shader's half-texel margin, in clip units
    for (const auto& view : views) {
        Camera* camera = AddCamera("Viewer", view.eye, view.target);
        int checked = 0;
        for (const glm::vec3& light : lights) {
            const glm::vec3 towardsLight = -glm::normalize(light);
            for (const auto& slice : slices) {
                const std::optional<ShadowCamera> shadow = ShadowCamera::Fit(
                    camera->GetViewVolumeCorners(kAspect, slice[0], slice[1]), lot.Scene(), lot.casters, light, kMapSize);
                for (float x = -49.75f; x < 50.0f; x += 0.5f) {
                    for (float z = -49.75f; z < 50.0f; z += 0.5f) {
                        const glm::vec3 ground(x, 0, z);
                        const glm::vec3 screen = camera->WorldToScreenPoint(ground, 1600, 900);
                        if (screen.x < 0 || screen.x > 1600 || screen.y < 0 || screen.y > 900 ||
                            screen.z < std::max(slice[0], camera->nearClipPlane) || screen.z > slice[1]) {
                            continue;
                        }
                        for (const Bounds& caster : lot.casters) {
                            const float entry = Entry(ground, towardsLight, caster);
                            if (entry < 0.0f) continue;
                            ++checked;
                            ASSERT_TRUE(shadow) << "a shadowed point is seen";
                            const glm::vec3 point = Clip(*shadow, ground), blocker = Clip(*shadow, ground + towardsLight * entry);
                            EXPECT_TRUE(std::abs(point.x) <= inset && std::abs(point.y) <= inset && std::abs(point.z) <= 1.0f)
                                << "ground " << x << "," << z << " at " << point.x << "," << point.y << "," << point.z;
                            EXPECT_GE(blocker.z, -1.0f) << "its caster is cut off by the near plane";
                        }
                    }
                }
            }
        }
        EXPECT_GT(checked, 100) << "shadows in sight from " << view.eye.x << "," << view.eye.y << "," << view.eye.z;
    }
}

TEST_F(ShadowCameraTest, ALoneCasterGetsABoxAboutItsOwnFootprintNotTheWholeView) {
    Camera* camera = AddCamera("Viewer", {0, 3, -22}, {0, 1, -14});
    const glm::vec3 light(0.43f, -0.74f, -0.51f);
    const glm::mat4 orientation = ShadowCamera::LightOrientation(light);
    // Cars of many lengths, so that some footprints fall just under a box size and some just over.
    for (float length = 3.5f; length < 5.5f; length += 0.05f) {
        const Bounds car = Box({0, 0.75f, -14}, {2, 1.5f, length});
        const std::optional<ShadowCamera> shadow = ShadowCamera::Fit(camera->GetViewVolumeCorners(kAspect, 0.0f, 12.5f),
                                                                     Box({0, 0, 0}, {100, 0, 100}), {car}, light, kMapSize);
        ASSERT_TRUE(shadow);
        // The box holds the car's footprint with a texel to spare at either end (for the 2×2 filter)...
        glm::vec2 low(1e30f), high(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? car.max.x : car.min.x, (i & 2) ? car.max.y : car.min.y,
                                   (i & 4) ? car.max.z : car.min.z);
            const glm::vec3 clip = Clip(*shadow, corner);
            EXPECT_LE(std::max(std::abs(clip.x), std::abs(clip.y)), 1.0f - 2.0f / kMapSize) << length << " " << i;
            const glm::vec2 across = glm::vec2(orientation * glm::vec4(corner, 1.0f));
            low = glm::min(low, across);
            high = glm::max(high, across);
        }
        // ...and is at most one size step (2^¼) and those spare texels larger.
        const glm::vec2 footprint = high - low, side = shadow->texelSize * static_cast<float>(kMapSize);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_LE(side[axis], footprint[axis] * 1.19f + 4.0f * shadow->texelSize[axis]) << length << " " << axis;
        }
        EXPECT_LT(shadow->texelSize.x, 0.01f);  // well under a centimetre: the near cascade keeps the car sharp
    }
}

TEST_F(ShadowCameraTest, TheTexelGridStaysFixedInTheWorldWhileTheViewerSlides) {
    // A wall longer than any view, so only the part in sight is covered and the box moves with the viewer.
    const Bounds wall = Box({0, 1, 10}, {400, 2, 0.5f});
    const Bounds scene = Box({0, 1, 0}, {400, 2, 400});
    const glm::vec3 light(0.43f, -0.74f, 0.51f);
    const glm::vec3 fixedPoint(1.234f, 0.0f, 11.5f);
    Camera* camera = AddCamera("Viewer", {0, 3, 0}, {0, 0, 10});
    glm::vec2 firstTexel(0.0f), firstPhase(0.0f), firstCorner(0.0f), lastCorner(0.0f);
    for (int step = 0; step < 20; ++step) {
        const float x = 0.037f * static_cast<float>(step);  // a fraction of a texel each step
        camera->GetTransform().SetPosition({x, 3, 0});
        const std::optional<ShadowCamera> shadow =
            ShadowCamera::Fit(camera->GetViewVolumeCorners(kAspect, 0.0f, 12.5f), scene, {wall}, light, kMapSize);
        ASSERT_TRUE(shadow);
        const glm::vec2 texels = (glm::vec2(Clip(*shadow, fixedPoint)) * 0.5f + 0.5f) * static_cast<float>(kMapSize);
        const glm::vec2 phase = texels - glm::floor(texels);
        lastCorner = glm::vec2(glm::inverse(shadow->viewProjection) * glm::vec4(-1, -1, 0, 1));
        if (step == 0) {
            firstTexel = shadow->texelSize;
            firstPhase = phase;
            firstCorner = lastCorner;
            continue;
        }
        EXPECT_EQ(shadow->texelSize, firstTexel) << step;  // the box keeps its size
        EXPECT_NEAR(phase.x, firstPhase.x, 2e-3f) << step;  // and moves by whole texels only
        EXPECT_NEAR(phase.y, firstPhase.y, 2e-3f) << step;
    }
    EXPECT_GT(glm::length(lastCorner - firstCorner), 0.5f * firstTexel.x);  // the box did follow the viewer
}

TEST_F(ShadowCameraTest, NothingToShadowInSightGivesNoShadowCamera) {
    const Bounds ground = Box({0, 0, 0}, {100, 0, 100});
    const struct {
        const char* what;
        glm::vec3 eye, target;
        std::vector<Bounds> casters;
    } cases[] = {
        {"no casters", {0, 3, 0}, {0, 0, 10}, {}},
        {"a caster aside, shadowing away from the view", {0, 3, 0}, {0, 0, 10}, {Box({-30, 1, 10}, {1, 2, 1})}},
        {"the viewer looks at the sky", {0, 5, 0}, {0, 50, 10}, {Box({0, 1, 10}, {1, 2, 1})}},
    };
    for (const auto& entry : cases) {
        Camera* camera = AddCamera("Viewer", entry.eye, entry.target);
        Bounds scene = ground;
        for (const Bounds& caster : entry.casters) scene.Encapsulate(caster.max);
        EXPECT_FALSE(ShadowCamera::Fit(camera->GetViewVolumeCorners(kAspect, 0.0f, 12.5f), scene, entry.casters,
                                       glm::vec3(-1, -1, 0), kMapSize))
            << entry.what;
    }
}

TEST_F(ShadowCameraTest, ACasterAtInfinityIsRefusedAndTheOthersStillFit) {
    Camera* camera = AddCamera("Viewer", {0, 3, 0}, {0, 0, 10});
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<Bounds> casters = {{{-infinity, 0, 9}, {infinity, 2, 10}}, Box({0, 1, 8}, {1, 2, 1})};
    AssertCapture capture;
    const std::optional<ShadowCamera> shadow = ShadowCamera::Fit(camera->GetViewVolumeCorners(kAspect, 0.0f, 12.5f),
                                                                 Box({0, 1, 0}, {100, 2, 100}), casters,
                                                                 glm::vec3(0.43f, -0.74f, 0.51f), kMapSize);
    EXPECT_EQ(capture.Count(), 1);
    ASSERT_TRUE(shadow);
    EXPECT_LT(shadow->texelSize.x, 0.01f);  // fitted to the one-metre box alone
}

}  // namespace
}  // namespace engine
