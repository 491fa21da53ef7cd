// Our answer to tunnelling for compound bodies (Bullet's own swept test works on convex bodies only).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

struct BodyRecord;

// After a step, for a body that moved further than its sweep threshold: each convex part is swept from its pose
// before the step to its pose after it; the motion into the first solid surface met is taken back along that
// surface's normal, so the body ends the step just inside the surface (2 cm; sliding along it keeps its
// tangential part) and the next step's contacts stop it. Motion that only grazes a surface (less than 1 cm into it) is left alone,
// which keeps scraping and resting contacts from being caught.
void LimitSweptMotion(btDiscreteDynamicsWorld& world, BodyRecord& body);

}  // namespace engine
