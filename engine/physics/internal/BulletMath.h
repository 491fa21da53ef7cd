// Conversions between glm and Bullet's float types (the engine links Bullet's single-precision build only).
#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

// Converts vectors, quaternions, poses and matrices by value between the two libraries, absorbing
// their differences in quaternion order and matrix indexing.
static_assert(sizeof(btScalar) == sizeof(float), "the engine uses Bullet's float build; never mix in the double one");

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// glm's constructor takes w first, while Bullet's takes it last.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline glm::mat3 ToGlm(const btMatrix3x3& m) {
    glm::mat3 result;
    for (int row = 0; row < 3; ++row) {
        // glm indexes by column first: m[0][2] goes to result[2][0]. Matching indices would give
        // the transpose, which for a rotation is its inverse.
        for (int col = 0; col < 3; ++col) result[col][row] = m[row][col];
    }
    return result;
}

}  // namespace engine
