// Internal to the physics layer: steady contacts with ground made of many pieces.
// Ground built of boxes laid edge to edge, or of a triangle mesh, has edges inside a flat
// surface. A body sliding over one touches the hidden edge a little before it leaves the face it
// stands on, and that contact's tilted normal kicks the body up or back at running speed.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::detail {

// A dynamics world that, between contact generation and the solver, drops each moving
// object's contacts with static boxes or mesh triangles whose point is not on a face of its own
// (an edge or corner) but lies on a face that the same object touches on another box or
// triangle: that edge is inside the surface, not a real ledge.
std::unique_ptr<btDiscreteDynamicsWorld> MakeDynamicsWorld(btDispatcher& dispatcher,
                                                           btBroadphaseInterface& broadphase,
                                                           btConstraintSolver& solver,
                                                           btCollisionConfiguration& config);

}  // namespace engine::detail
