// The exact ray test against a box, in the box's own frame (o origin, d unit direction, h half
// extents): the entry distance and the outward normal, or false; a ray that starts inside does
// not hit. The engine's ray casts use it for box colliders (Bullet's general convex cast loses a
// few centimetres on large boxes), and the physics benchmark's bare world the same, so the two
// measure the same narrow phase.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace kb {

bool rayBox(const btVector3& o, const btVector3& d, const Vec3& h, btScalar& t, btVector3& n);

}  // namespace kb
