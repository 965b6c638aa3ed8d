// The static query API and the world-wide settings.
#include "engine/physics/Physics.h"

#include <array>
#include <map>
#include <string>

#include "engine/core/Static.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {
// Keeps the process-wide physics settings in function-local statics and forwards every query to
// the current scene's PhysicsWorld. Game code changes settings through Physics and LayerMask, and
// the detail functions hand the current values to the rest of the physics layer. Queries hold no
// state here: each looks up the world, passes its arguments on, and answers false or 0 when there
// is no world. Output arguments are cleared before that lookup, so a caller never reads results
// from an earlier query.
constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};  // m/s^2

std::array<uint32_t, 32> AllCollide() {
  std::array<uint32_t, 32> m;
  m.fill(0xFFFFFFFFu);
  return m;
}

// Built on the first call, so code running during another file's static initialisation can already
// use it; the accessors below work the same way.
Static<Vector3>& Gravity() {
  static Static<Vector3> g(kDefaultGravity);
  return g;
}
Static<bool>& AutoStepping() {
  static Static<bool> on(true);
  return on;
}
Static<bool>& HitTriggers() {
  static Static<bool> t(true);
  return t;
}
// Bit b of row a is set while layers a and b collide. The matrix is kept symmetric, so either row
// answers for a pair.
Static<std::array<uint32_t, 32>>& Matrix() {
  static Static<std::array<uint32_t, 32>> m(AllCollide());
  return m;
}
using LayerNames = std::array<std::string, 32>;
// Layers not set here keep an empty string, which is how an unnamed layer is recognised.
LayerNames DefaultLayerNames() {
  LayerNames n;
  n[kDefaultLayer] = "Default";
  n[kIgnoreRaycastLayer] = "Ignore Raycast";
  n[kUILayer] = "UI";
  return n;
}
Static<LayerNames>& Names() {
  static Static<LayerNames> n(DefaultLayerNames());
  return n;
}
// Guards array indexing and shifts alike: shifting a 32-bit value by a negative count or by 32 or
// more is undefined.
bool ValidLayer(int l) {
  return l >= 0 && l < 32;
}
}  // namespace

namespace detail {
Vector3 GravitySetting() {
  return Gravity();
}
bool AutoSimulationSetting() {
  return AutoStepping();
}
bool QueriesHitTriggersSetting() {
  return HitTriggers();
}
// Returns a reference to avoid copying 128 bytes; a caller that needs a fixed snapshot must copy
// it.
const std::array<uint32_t, 32>& LayerMatrixSetting() {
  return Matrix().Value();
}
}  // namespace detail

// --- LayerMask ---

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  // An unknown name gives -1, which Of turns into 0, so it adds nothing. "Default" and "Ignore
  // Raycast" give 1 | 4 = 5.
  for (std::string_view n : names) m |= Of(NameToLayer(n));
  return m;
}
int LayerMask::NameToLayer(std::string_view name) {
  // Without this check an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  const LayerNames& n = Names();
  // Names need not be unique; the lowest layer with the name wins.
  for (int i = 0; i < 32; ++i)
    if (n[i] == name) return i;
  return -1;
}
std::string LayerMask::LayerToName(int layer) {
  return ValidLayer(layer) ? Names().Value()[layer] : std::string();
}
void LayerMask::SetLayerName(int layer, std::string name) {
  // An invalid layer is ignored. Storing an empty name makes the layer unnamed again.
  if (ValidLayer(layer)) Names().Mutable()[layer] = std::move(name);
}

// --- Settings ---

Vector3 Physics::Gravity() {
  // The qualifier is needed: a plain Gravity() here would find this member and call itself.
  return engine::Gravity();
}
void Physics::SetGravity(Vector3 g) {
  engine::Gravity() = g;
}
bool Physics::QueriesHitTriggers() {
  return HitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
  HitTriggers() = hit;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // One invalid layer drops the whole request, so no half-written pair can arise.
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = Matrix().Mutable();
  if (ignore) {
    // Both rows change together to keep the symmetry. Ignoring 0 and 2 in a full matrix leaves row
    // 0 at 0xFFFFFFFB and row 2 at 0xFFFFFFFE.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // One row is enough, since IgnoreLayerCollision writes both.
  return (Matrix().Value()[a] & (1u << b)) == 0;
}
uint32_t Physics::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? Matrix().Value()[layer] : 0u;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}
bool Physics::AutoSimulation() {
  return AutoStepping();
}
void Physics::SetAutoSimulation(bool on) {
  AutoStepping() = on;
}
void Physics::Simulate(float dt) {
  // Does not look at the automatic stepping setting, so it also steps while that is off.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Simulate(dt);
}

// --- Queries ---

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QTI q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The null hit record asks only whether something was hit.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, q, nullptr);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QTI q) {
  // Cleared before the world lookup, so the record is all zeros even when there is no scene.
  hit = RaycastHit{};
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, maxDistance, layerMask, q, &hit);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QTI q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}
int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                        float maxDistance, uint32_t layerMask, QTI q) {
  hits.clear();
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, q, hits) : 0;
}
bool Physics::Linecast(Vector3 start, Vector3 end, uint32_t layerMask, QTI q) {
  // The unnormalised difference serves as direction and its length as range: (0,0,0) to (3,0,4)
  // casts at most 5 units. Equal ends give length 0, which hits nothing.
  const Vector3 d = end - start;
  return Raycast(start, d, d.Magnitude(), layerMask, q);
}
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask, QTI q) {
  const Vector3 d = end - start;
  return Raycast(start, d, hit, d.Magnitude(), layerMask, q);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QTI q) {
  hit = RaycastHit{};
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->SphereCast(origin, radius, direction, maxDistance, layerMask, q, &hit);
}
bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      Quaternion orientation, float maxDistance, uint32_t layerMask, QTI q) {
  hit = RaycastHit{};
  PhysicsWorld* w = PhysicsWorld::Current();
  // The world takes orientation before direction, unlike the public signature.
  return w &&
         w->BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, q, &hit);
}
bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                      Quaternion orientation, float maxDistance, uint32_t layerMask, QTI q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, q,
                         nullptr);
}
bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                          RaycastHit& hit, float maxDistance, uint32_t layerMask, QTI q) {
  hit = RaycastHit{};
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, q, &hit);
}

int Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                           uint32_t layerMask, QTI q) {
  // Emptied first, so without a world the list agrees with the returned 0.
  out.clear();
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(center, radius, layerMask, q, &out) : 0;
}
int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& out,
                        Quaternion orientation, uint32_t layerMask, QTI q) {
  out.clear();
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapBox(center, halfExtents, orientation, layerMask, q, &out) : 0;
}
int Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                            std::vector<Collider*>& out, uint32_t layerMask, QTI q) {
  out.clear();
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapCapsule(point0, point1, radius, layerMask, q, &out) : 0;
}
// With default masks this can be false where OverlapSphere finds something: checks leave out the
// "Ignore Raycast" layer, overlaps include every layer.
bool Physics::CheckSphere(Vector3 center, float radius, uint32_t layerMask, QTI q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->OverlapSphere(center, radius, layerMask, q, nullptr) > 0;
}
bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                       uint32_t layerMask, QTI q) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // A null list makes the world only count; any count above zero means the box touches something.
  return w && w->OverlapBox(center, halfExtents, orientation, layerMask, q, nullptr) > 0;
}

}  // namespace engine
