// The tweening front game code calls: moves, jumps, rotations, scales, shakes, punches, values and colours.
#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Every call makes a tween on the running engine's TweenManager and returns its handle. A tween starts after its
// delay, reading its start value then; it eases with OutQuad unless told otherwise and advances on scaled frame
// time in frame step 6, also while its object is inactive. Tweens of a transform stop quietly when the
// transform's object is destroyed. Main thread only.
class Tweens {
public:
    // --- Positions. "Local" tweens move within the parent; the others in world space. ---
    static Tween Move(Transform& target, const glm::vec3& to, float duration);
    static Tween MoveLocal(Transform& target, const glm::vec3& to, float duration);
    // One axis; the other two stay free to change while it runs.
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    static Tween MoveLocalX(Transform& target, float to, float duration);
    static Tween MoveLocalY(Transform& target, float to, float duration);
    static Tween MoveLocalZ(Transform& target, float to, float duration);

    // A move to `to` that rises `height` units along Y and falls back `jumps` times on the way.
    static Tween Jump(Transform& target, const glm::vec3& to, float height, int jumps, float duration);
    static Tween JumpLocal(Transform& target, const glm::vec3& to, float height, int jumps, float duration);

    // --- Rotations. ---
    // To Euler angles in degrees (Z, then X, then Y, as Transform reads them).
    static Tween Rotate(Transform& target, const glm::vec3& eulerTo, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform& target, const glm::vec3& eulerTo, float duration,
                             RotateMode mode = RotateMode::Fast);
    // To an orientation, along the shorter arc.
    static Tween RotateQuaternion(Transform& target, const glm::quat& to, float duration);
    static Tween RotateLocalQuaternion(Transform& target, const glm::quat& to, float duration);

    // --- Local scale. ---
    static Tween Scale(Transform& target, float uniformTo, float duration);
    static Tween Scale(Transform& target, const glm::vec3& to, float duration);

    // --- Shakes: `vibrato` swings per second of up to `strength` (per axis; degrees for rotation), each turned by
    // up to `randomness` degrees from straight back; with `fadeOut` they shrink to nothing. Every shake ends
    // exactly where it started. The swings come from the tween's seed (fixed per tween; see Tween::SetSeed). ---
    static Tween ShakePosition(Transform& target, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& target, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& target, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // --- Punches: out by `punch`, then back and forth (`vibrato` swings per second, each returning `elasticity`
    // 0..1 of the way past the start), settling where it started. Rotation punches are in degrees. ---
    static Tween PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // --- Any value through a getter and a setter (slider values, material properties, widget colours). The
    // getter runs once, when the tween starts; the setter on every step. The tween is linked to `owner`, the
    // object or component the setter writes to, and stops quietly when that goes, so the setter never writes
    // into a destroyed object. ---
    static Tween Float(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration);
    static Tween Float(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration);
    static Tween ColorValue(GameObject& owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                            const Color& to, float duration);
    static Tween ColorValue(Component& owner, std::function<Color()> getter, std::function<void(const Color&)> setter,
                            const Color& to, float duration);

    // --- The whole set. ---
    // Stops every tween; with `complete`, each first jumps to its end and runs OnComplete. Returns how many.
    static int KillAll(bool complete = false);
    // Stops the tweens of an object (those writing to its transform or linked to it or its components).
    static int Kill(const GameObject& target, bool complete = false);
    static int Kill(const Component& target, bool complete = false);
    [[nodiscard]] static bool IsTweening(const GameObject& target);
    [[nodiscard]] static int ActiveCount();
    // Multiplies the time of every tween (scaled and unscaled ones); 0 holds them. Starts at 1 per engine.
    static void SetTimeScale(float scale);
    [[nodiscard]] static float GetTimeScale();
};

}  // namespace engine
