// Hidden-edge contacts are found among all of a moving object's ground contacts after each
// contact pass, so that neighbours from different colliders see each other.
#include "engine/physics/GroundContacts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/CapsuleContacts.h"
#include "engine/physics/WorldImpl.h"

namespace engine::detail {

namespace {
constexpr float kOnFace = 1e-4f;  // m; a box point this near a face plane is on it

struct GroundPoint {
  const btCollisionObject* mover = nullptr;
  const btCollisionObject* ground = nullptr;
  const ColliderRec* rec = nullptr;
  btPersistentManifold* manifold = nullptr;
  int index = 0;
  int feature = -1;  // triangle of a mesh
  btVector3 point;   // on the ground
  btVector3 normal;  // from the ground to the mover
  float separation = 0;
  bool face = false;  // the normal is the normal of the face the point is on
  int faceAxis = 0;   // box: the face the point is on
  float faceSide = 1;
  bool drop = false;
};

const ColliderRec* StaticGround(const btCollisionObject* o) {
  if (!o->isStaticObject() || o->getUserIndex() != kTagCollider) return nullptr;
  const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
  if (r->trigger) return nullptr;
  if (r->desc.kind == ShapeKind::Box) return r;
  if (r->desc.kind == ShapeKind::Mesh && !r->meshIndices.empty()) return r;
  return nullptr;
}

btVector3 Corner(const ColliderRec& r, int triangle, int k) {
  const int v = r.meshIndices[3 * triangle + k];
  return {r.meshVerts[3 * v], r.meshVerts[3 * v + 1], r.meshVerts[3 * v + 2]};
}

bool ValidTriangle(const ColliderRec& r, int triangle) {
  return triangle >= 0 && triangle < static_cast<int>(r.triNormals.size());
}

// Whether the point's normal is the face normal there (else it touches an edge or a corner).
void Classify(GroundPoint& g) {
  const btTransform& pose = g.ground->getWorldTransform();
  const btVector3 n = pose.getBasis().transpose() * g.normal;
  if (g.rec->desc.kind == ShapeKind::Box) {
    const btVector3 q = pose.invXform(g.point);
    const btVector3& h = g.rec->halfExtents;
    for (int j = 0; j < 3; ++j) {
      if (std::fabs(n[j]) < 1 - kFaceCos) continue;
      const float side = n[j] > 0 ? 1.0f : -1.0f;
      if (std::fabs(q[j] - side * h[j]) > kOnFace) continue;
      g.face = true;
      g.faceAxis = j;
      g.faceSide = side;
    }
    return;
  }
  if (!ValidTriangle(*g.rec, g.feature)) return;
  g.face = std::fabs(n.dot(g.rec->triNormals[g.feature])) > 1 - kFaceCos;
}

// Distance from a world point to the face that the face point f is on.
float DistanceToFace(const GroundPoint& f, const btVector3& p) {
  const btVector3 q = f.ground->getWorldTransform().invXform(p);
  if (f.rec->desc.kind == ShapeKind::Box) {
    const btVector3& h = f.rec->halfExtents;
    float d2 = 0;
    for (int j = 0; j < 3; ++j) {
      const float e = j == f.faceAxis ? q[j] - f.faceSide * h[j] : std::fabs(q[j]) - h[j];
      if (j == f.faceAxis || e > 0) d2 += e * e;
    }
    return std::sqrt(d2);
  }
  const btVector3 c = TriangleClosest(q, Corner(*f.rec, f.feature, 0), Corner(*f.rec, f.feature, 1),
                                      Corner(*f.rec, f.feature, 2));
  return (q - c).length();
}

bool HiddenBy(const GroundPoint& edge, const GroundPoint& face) {
  if (face.ground == edge.ground && face.feature == edge.feature) return false;  // its own ledge
  return HiddenEdge(face.normal, face.separation, edge.normal, edge.separation,
                    DistanceToFace(face, edge.point));
}

void Drop(std::vector<GroundPoint>& points) {
  std::sort(points.begin(), points.end(), [](const GroundPoint& a, const GroundPoint& b) {
    return a.mover != b.mover         ? a.mover < b.mover
           : a.manifold != b.manifold ? a.manifold < b.manifold
                                      : a.index > b.index;
  });
  for (size_t begin = 0; begin < points.size();) {
    size_t end = begin;
    while (end < points.size() && points[end].mover == points[begin].mover) ++end;
    for (size_t e = begin; e < end; ++e) {
      if (points[e].face) continue;
      for (size_t f = begin; f < end && !points[e].drop; ++f)
        if (points[f].face && HiddenBy(points[e], points[f])) points[e].drop = true;
    }
    begin = end;
  }
  // Highest index first within each manifold, so the indices still to go stay valid.
  for (const GroundPoint& g : points)
    if (g.drop) g.manifold->removeContactPoint(g.index);
}

void Collect(btDispatcher& dispatcher, std::vector<GroundPoint>& points) {
  points.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const ColliderRec* r0 = StaticGround(m->getBody0());
    const ColliderRec* r1 = StaticGround(m->getBody1());
    if ((r0 != nullptr) == (r1 != nullptr)) continue;
    const bool groundIsB = r1 != nullptr;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      GroundPoint g;
      g.mover = groundIsB ? m->getBody0() : m->getBody1();
      g.ground = groundIsB ? m->getBody1() : m->getBody0();
      g.rec = groundIsB ? r1 : r0;
      g.manifold = m;
      g.index = k;
      g.feature = groundIsB ? pt.m_index1 : pt.m_index0;
      g.point = groundIsB ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
      g.normal = groundIsB ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      g.separation = pt.getDistance();
      Classify(g);
      points.push_back(g);
    }
  }
}

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    Collect(*getDispatcher(), points_);
    Drop(points_);
  }

 private:
  std::vector<GroundPoint> points_;  // kept so that steps do not allocate
};
}  // namespace

std::unique_ptr<btDiscreteDynamicsWorld> MakeDynamicsWorld(btDispatcher& dispatcher,
                                                           btBroadphaseInterface& broadphase,
                                                           btConstraintSolver& solver,
                                                           btCollisionConfiguration& config) {
  return std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
}

}  // namespace engine::detail
