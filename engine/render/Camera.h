// A camera: perspective projection, depth order, a viewport rectangle (a second camera can draw into a
// corner) and how it clears. The main camera is the first enabled camera whose object is tagged "MainCamera".
#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    // Cameras draw in ascending depth; a higher one draws over a lower one.
    float depth = 0.0f;
    // Viewport as fractions of the target: x, y from the bottom left, width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.53f, 0.70f, 0.87f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in units

    // The first enabled camera tagged "MainCamera" in the active scene, else in the persistent one; null when
    // there is none.
    [[nodiscard]] static Camera* Main();
    // Every enabled camera of the loaded scenes, in drawing order (depth, then creation order).
    [[nodiscard]] static std::vector<Camera*> AllCameras();

    // The viewport in target pixels: x, y from the bottom left (as GL wants it), width, height. The edges are
    // rounded so neighbouring viewports share them without gaps.
    [[nodiscard]] glm::ivec4 GetPixelRect(int targetWidth, int targetHeight) const;
    [[nodiscard]] float GetAspect(int targetWidth, int targetHeight) const;
    // Left-handed: +X right, +Y up, looking along the object's +Z.
    [[nodiscard]] glm::mat4 GetViewMatrix() const;
    [[nodiscard]] glm::mat4 GetProjectionMatrix(float aspect) const;
    [[nodiscard]] glm::mat4 GetViewProjection(int targetWidth, int targetHeight) const;
    // The corners of what the camera sees between two distances along its view (kept within its clip planes):
    // the nearer face, then the farther, each bottom-left, bottom-right, top-left, top-right.
    [[nodiscard]] std::array<glm::vec3, 8> GetViewVolumeCorners(float aspect, float from, float to) const;

    // Screen points are target pixels from the bottom left (as touches are): x, y and the distance along the view.
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world, int targetWidth, int targetHeight) const;
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen, int targetWidth, int targetHeight) const;
    // The same against the screen the device reports (Device::ScreenWidth/Height).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen) const;

    static void DescribeFields(FieldList<Camera>& fields) {
        fields.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("depth", &Camera::depth)
            .Field("rect", &Camera::rect)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize);
    }
};

}  // namespace engine
