// Camera matrices, viewport maths and the main-camera lookup.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Finds cameras in the loaded scenes and turns a camera's fields and its object's transform into
// viewports, matrices, screen points and rays. The methods that take a target size build on
// GetPixelRect: its rectangle gives the aspect, the aspect shapes the projection, and projection
// times view takes world points to clip space. WorldToScreenPoint and ScreenPointToRay follow that
// path in opposite directions, so a round trip needs the same target size in both.
Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The active scene is searched first: its camera is the one the game looks through.
    std::vector<Scene*> scenes = engine->GetLoadedScenes();
    // Searching the active scene first relies on it being the last entry of the list.
    std::reverse(scenes.begin(), scenes.end());
    for (Scene* scene : scenes) {
        for (Camera* camera : scene->FindObjectsOfType<Camera>()) {
            if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    Engine* engine = Engine::Current();
    if (!engine) return cameras;
    for (Scene* scene : engine->GetLoadedScenes()) {
        for (Camera* camera : scene->FindObjectsOfType<Camera>()) cameras.push_back(camera);
    }
    // The stable sort keeps cameras of equal depth in the order they were collected: depths 1, 0,
    // 0 come out as second, third, first.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

glm::ivec4 Camera::GetPixelRect(int targetWidth, int targetHeight) const {
    // Clamping the edges, not the size, cuts off whatever lies outside the target: x -0.25 with
    // width 0.5 covers 0 to 0.25.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    const auto w = static_cast<float>(targetWidth), h = static_cast<float>(targetHeight);
    // On a target 101 pixels wide, two half-width viewports meet at lround(50.5) = 51, so they are
    // 51 and 50 pixels wide and fill it exactly.
    const int left = static_cast<int>(std::lround(x0 * w)), right = static_cast<int>(std::lround(x1 * w));
    const int bottom = static_cast<int>(std::lround(y0 * h)), top = static_cast<int>(std::lround(y1 * h));
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

float Camera::GetAspect(int targetWidth, int targetHeight) const {
    const glm::ivec4 pixels = GetPixelRect(targetWidth, targetHeight);
    // A viewport without height has no ratio, so 1 avoids a division by zero.
    return pixels.w > 0 ? static_cast<float>(pixels.z) / static_cast<float>(pixels.w) : 1.0f;
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::vec3 eye = transform.GetPosition();
    return glm::lookAtLH(eye, eye + transform.Forward(), transform.Up());
}

// Both branches map the near plane to depth -1 and the far plane to 1, GL's clip range.
// ScreenPointToRay unprojects at those two depths, so the conventions must change together.
glm::mat4 Camera::GetProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float halfHeight = orthographicSize, halfWidth = orthographicSize * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::GetViewProjection(int targetWidth, int targetHeight) const {
    return GetProjectionMatrix(GetAspect(targetWidth, targetHeight)) * GetViewMatrix();
}

std::array<glm::vec3, 8> Camera::GetViewVolumeCorners(float aspect, float from, float to) const {
    const Transform& transform = GetTransform();
    const glm::vec3 eye = transform.GetPosition(), forward = transform.Forward();
    const glm::vec3 right = transform.Right(), up = transform.Up();
    // std::clamp requires that nearClipPlane is not greater than farClipPlane.
    const float distances[2] = {std::clamp(from, nearClipPlane, farClipPlane), std::clamp(to, nearClipPlane, farClipPlane)};
    std::array<glm::vec3, 8> corners;
    for (int face = 0; face < 2; ++face) {
        const float along = distances[face];
        // A perspective view widens with distance: at 60 degrees and 10 units, half the height is
        // tan(30°) × 10, about 5.77. An orthographic one keeps its size.
        const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * along;
        const float halfWidth = halfHeight * aspect;
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of the index picks right over left and bit 1 top over bottom, so corner 2 is
            // top-left, stored at 2 for the first face and 6 for the second.
            const float x = (corner & 1) ? halfWidth : -halfWidth, y = (corner & 2) ? halfHeight : -halfHeight;
            corners[static_cast<size_t>(face * 4 + corner)] = eye + forward * along + right * x + up * y;
        }
    }
    return corners;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int targetWidth, int targetHeight) const {
    const glm::ivec4 pixels = GetPixelRect(targetWidth, targetHeight);
    const glm::vec4 clip = GetViewProjection(targetWidth, targetHeight) * glm::vec4(world, 1.0f);
    // In perspective w is the distance along the view, so a point level with the eye would divide
    // by zero. A point behind the eye still gets an x and y; only the negative z returned below
    // tells it apart.
    const glm::vec3 ndc = glm::vec3(clip) / (std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f);
    const float x = static_cast<float>(pixels.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(pixels.z);
    const float y = static_cast<float>(pixels.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixels.w);
    const float along = glm::dot(world - GetTransform().GetPosition(), GetTransform().Forward());
    return {x, y, along};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, int targetWidth, int targetHeight) const {
    const glm::ivec4 pixels = GetPixelRect(targetWidth, targetHeight);
    // Undoes the viewport mapping: x 960 in a 1280-pixel viewport starting at 0 gives 960 / 1280 ×
    // 2 - 1 = 0.5. The minimum of 1 keeps an empty viewport from dividing by zero.
    const float nx = (screen.x - static_cast<float>(pixels.x)) / std::max(1.0f, static_cast<float>(pixels.z)) * 2.0f - 1.0f;
    const float ny = (screen.y - static_cast<float>(pixels.y)) / std::max(1.0f, static_cast<float>(pixels.w)) * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(GetViewProjection(targetWidth, targetHeight));
    // The ray joins the points under this pixel on the near and far planes, so it starts on the
    // near plane, not at the eye. This also suits orthographic cameras, whose rays are parallel.
    glm::vec4 nearPoint = inverse * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(nx, ny, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, Device::ScreenWidth(), Device::ScreenHeight());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ScreenPointToRay(screen, Device::ScreenWidth(), Device::ScreenHeight());
}

}  // namespace engine
