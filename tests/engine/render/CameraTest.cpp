// Camera maths (viewports, projection, screen points) and what several cameras draw.
#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// Checks that the camera's rectangle, projection, rays and view volume agree with each other and
// with the pixels the renderer draws. The earlier tests call the camera alone, with the target
// size given as numbers; the last two render frames and sample the image at places worked out with
// the camera's own functions. Two vertical directions meet here: screen points and viewport
// rectangles count up from the bottom, image rows count down from the top, so samples taken from
// them flip y.
class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ViewportRectanglesBecomePixelsFromTheBottomLeft) {
    Camera* camera = AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    // Edges are rounded, not sizes: in a target 1001 wide the middle, 500.5, becomes 501 for both
    // halves, so the right one gets 1001 - 501 = 500 pixels and the left one 501, with no gap or
    // overlap.
    const struct {
        glm::vec4 rect;
        int width, height;
        glm::ivec4 pixels;
    } cases[] = {
        {{0, 0, 1, 1}, 1280, 720, {0, 0, 1280, 720}},
        {{0.75f, 0.7f, 0.25f, 0.3f}, 1280, 720, {960, 504, 320, 216}},  // a top-right corner
        {{0.5f, 0, 0.5f, 1}, 1001, 500, {501, 0, 500, 500}},            // halves share their edge
        {{0, 0, 0.5f, 1}, 1001, 500, {0, 0, 501, 500}},
        {{-0.5f, 0.5f, 2, 2}, 100, 100, {0, 50, 100, 50}},              // clamped to the target
        {{0.2f, 0.2f, 0, 0.5f}, 100, 100, {20, 20, 0, 50}},             // empty: nothing drawn
    };
    for (const auto& entry : cases) {
        camera->rect = entry.rect;
        EXPECT_EQ(camera->GetPixelRect(entry.width, entry.height), entry.pixels)
            << entry.rect.x << "," << entry.rect.y << "," << entry.rect.z << "," << entry.rect.w;
    }
    camera->rect = {0.75f, 0.7f, 0.25f, 0.3f};
    // The aspect comes from the viewport's pixels, 320 by 216, not from the whole target.
    EXPECT_FLOAT_EQ(camera->GetAspect(1280, 720), 320.0f / 216.0f);
}

TEST_F(CameraTest, WorldPointsProjectLeftHandedAndRaysReturnThroughThem) {
    Camera* camera = AddCamera("Camera", {0, 2, -10}, {0, 2, 0});
    camera->fieldOfView = 60.0f;
    // +X is on the right, +Y up, the point straight ahead in the centre at its distance.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 2, 0}, 1280, 720);
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    // The third component is a distance in world units along the view axis, not a depth between 0
    // and 1.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 2, 0}, 1280, 720).x, 640.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 3, 0}, 1280, 720).y, 360.0f);
    // The top edge of a 60° view at distance 10 is tan(30°)·10 above the axis.
    const glm::vec3 edge = camera->WorldToScreenPoint({0, 2 + 10 * std::tan(glm::radians(30.0f)), 0}, 1280, 720);
    EXPECT_NEAR(edge.y, 720.0f, 0.05f);

    camera->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // the same maths inside a corner viewport
    for (const glm::vec3 world : {glm::vec3(1.5f, 0.5f, 3.0f), glm::vec3(-2, 4, 8), glm::vec3(0.2f, 2.2f, -5)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world, 1280, 720);
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y}, 1280, 720);
        const glm::vec3 toPoint = world - ray.origin;
        // The cross product of two unit vectors has the sine of their angle as its length, so zero
        // means the point lies on the ray's line. Measuring from ray.origin leaves open where
        // along that line the ray starts.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, ViewVolumeCornersLieOnTheScreenCornersAtTheirDistancesWithinTheClipPlanes) {
    Camera* camera = AddCamera("Camera", {1, 2, -10}, {3, 0, 0});
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 40.0f;
    const struct {
        bool orthographic;
        float from, to;
        float nearer, farther;  // the distances the faces should lie at
    } cases[] = {
        {false, 2.0f, 12.0f, 2.0f, 12.0f},
        {false, 0.0f, 100.0f, 0.5f, 40.0f},  // kept within the clip planes
        {true, 3.0f, 9.0f, 3.0f, 9.0f},
    };
    const float corners[4][2] = {{0, 0}, {320, 0}, {0, 180}, {320, 180}};  // bottom-left, bottom-right, top-left, top-right
    for (const auto& entry : cases) {
        camera->orthographic = entry.orthographic;
        // The aspect must match the 320 by 180 target used to project back, or the corners would
        // miss the screen's corners.
        const std::array<glm::vec3, 8> volume = camera->GetViewVolumeCorners(320.0f / 180.0f, entry.from, entry.to);
        // Entries 0 to 3 are the nearer face and 4 to 7 the farther, both in the order of
        // `corners`: entry 6 is the farther top-left, as 6 % 4 = 2.
        for (size_t i = 0; i < 8; ++i) {
            const glm::vec3 screen = camera->WorldToScreenPoint(volume[i], 320, 180);
            EXPECT_NEAR(screen.x, corners[i % 4][0], 0.01f) << i;
            EXPECT_NEAR(screen.y, corners[i % 4][1], 0.01f) << i;
            EXPECT_NEAR(screen.z, i < 4 ? entry.nearer : entry.farther, 1e-4f) << i;
        }
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* plain = AddCamera("Plain", {0, 0, -5}, {0, 0, 0});
    // An enabled camera without the tag is no fallback, and disabling the tagged one below takes
    // it out at once.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* tagged = AddCamera("Tagged", {0, 0, -5}, {0, 0, 0});
    tagged->GetGameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)plain;
}

TEST_F(CameraTest, ASecondCameraDrawsIntoItsCornerOverTheMainView) {
    AddCamera("Main", {0, 0, -10}, {0, 0, 0}, Color::Red())->GetGameObject().tag = "MainCamera";
    Camera* rear = AddCamera("Rear", {0, 0, -10}, {0, 0, 0}, Color{0, 0, 1, 1});
    rear->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    // Cameras draw in rising depth, so the rear view comes after the main one and covers its
    // corner.
    rear->depth = 1;
    AddMesh("Marker", Mesh::Builtin("Builtin/Box"), UnlitColor(Color{0, 1, 0, 1}), {0, 0, 0});
    Image image = RenderFrame();
    EXPECT_EQ(renderer->GetStats().cameras, 2);
    // The rectangle's top edge is y + height from the bottom, which is image row kHeight - y -
    // height; sampling 3 pixels further in stays clear of the edge.
    const glm::ivec4 corner = rear->GetPixelRect(kWidth, kHeight);
    // Image rows run from the top: the corner's top-right area.
    EXPECT_TRUE(Near(image.At(corner.x + 3, kHeight - corner.y - corner.w + 3), Color{0, 0, 1, 1}));
    EXPECT_TRUE(Near(image.At(corner.x - 3, kHeight - corner.y - corner.w + 3), Color::Red()));
    EXPECT_TRUE(Near(image.At(10, kHeight - 10), Color::Red()));
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), Color{0, 1, 0, 1}));  // main view's marker
    // The marker drawn again, small, in the middle of the corner.
    EXPECT_TRUE(Near(image.At(corner.x + corner.z / 2, kHeight - corner.y - corner.w / 2), Color{0, 1, 0, 1}));

    // With depths swapped the full view covers the corner.
    rear->depth = -1;
    image = RenderFrame();
    EXPECT_TRUE(Near(image.At(corner.x + 3, kHeight - corner.y - corner.w + 3), Color::Red()));
}

TEST_F(CameraTest, PositiveXShowsOnTheRightAndPositiveYAtTheTop) {
    AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    AddMesh("Right", Mesh::Builtin("Builtin/Box"), UnlitColor(Color::Red()), {3, 0, 0});
    AddMesh("Up", Mesh::Builtin("Builtin/Box"), UnlitColor(Color{0, 1, 0, 1}), {0, 3, 0});
    const Image image = RenderFrame();
    Camera* camera = GetScene().Find("Camera")->GetComponent<Camera>();
    const glm::vec3 right = camera->WorldToScreenPoint({3, 0, 0}, kWidth, kHeight);
    const glm::vec3 up = camera->WorldToScreenPoint({0, 3, 0}, kWidth, kHeight);
    // Both boxes must sit well off centre first; otherwise a mirrored picture could pass the
    // colour checks that follow.
    EXPECT_GT(right.x, kWidth * 0.6f);
    EXPECT_GT(up.y, kHeight * 0.6f);
    EXPECT_TRUE(Near(image.At(static_cast<int>(right.x), kHeight - 1 - static_cast<int>(right.y)), Color::Red()));
    EXPECT_TRUE(Near(image.At(static_cast<int>(up.x), kHeight - 1 - static_cast<int>(up.y)), Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine
