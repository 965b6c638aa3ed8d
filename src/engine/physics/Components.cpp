// The physics components: registration with the scene's world and their settings.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

// --- Collider ---

Collider::~Collider() {
  // The derived part is already gone here, so Remove() must not call Describe(), which is pure
  // virtual at this level.
  if (world_) world_->Remove(this);
}

void Collider::OnEnable() {
  // The component never sets world_ itself; that is left to PhysicsWorld, a friend. Until then
  // world_ is null and the setters only store their values.
  GetScene().System<PhysicsWorld>().Add(this);
}
void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}
void Collider::OnDestroy() {
  if (world_) world_->Remove(this);
}

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again returns early, which spares the world a needless shape rebuild.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
  material_ = m;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Once registered, the world's record answers; before that the object hierarchy is searched
  // instead.
  if (rec_ && world_) return world_->AttachedBody(this);
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::GetBounds() const {
  // Outside a world the shape's centre offset and size are ignored; only the transform's position
  // counts.
  if (!world_) return Bounds{GetTransform().Position(), Vector3::Zero()};
  return world_->ColliderBounds(this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!world_) {
    // Clears whatever an earlier query left in hit, so a miss never shows stale data.
    hit = RaycastHit{};
    return false;
  }
  return world_->ColliderRaycast(this, ray.origin, ray.direction, maxDistance, &hit);
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}
void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}
detail::ShapeDesc BoxCollider::Describe() const {
  // Only the fields a box needs are filled; the rest keep their ShapeDesc defaults. The other
  // Describe() methods work the same way.
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}
detail::ShapeDesc SphereCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}
void CapsuleCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(CapsuleDirection d) {
  direction_ = d;
  ShapeChanged();
}
detail::ShapeDesc CapsuleCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  // Relies on CapsuleDirection being numbered like ShapeDesc::axis (X 0, Y 1, Z 2); renumbering
  // either one would turn the capsule.
  d.axis = static_cast<int>(direction_);
  return d;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  // Built as a mutable mesh, then passed on as pointer to const, so this collider's triangles
  // change only through another SetMesh, which also reports the change.
  auto m = std::make_shared<detail::TriangleMesh>();
  m->vertices = std::move(vertices);
  m->triangles = std::move(triangles);
  SetMesh(std::shared_ptr<const detail::TriangleMesh>(std::move(m)));
}
void MeshCollider::SetMesh(std::shared_ptr<const detail::TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}
detail::ShapeDesc MeshCollider::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Mesh;
  d.mesh = mesh_;
  return d;
}

// --- CharacterController ---

CollisionFlags CharacterController::Move(Vector3 displacement) {
  // Outside a world nothing moves, and the grounded state, flags and velocity keep their last
  // values.
  if (!World()) return CollisionFlags::None;
  return World()->MoveCharacter(this, displacement);
}

bool CharacterController::SimpleMove(Vector3 speed) {
  const TimeState& t = GetScene().GetTime();
  // Inside a physics step the fixed step length applies, so the distance matches the time that
  // step simulates.
  const float dt = t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
  // Grounded, one step of gravity keeps the capsule pressed onto the floor; in the air the fall
  // speed grows.
  const float vy = (isGrounded_ ? 0.0f : velocity_.y) + Physics::Gravity().y * dt;
  // vy is a speed, so it is multiplied by dt once more to give metres. With gravity.y -10 and dt
  // 0.02, a grounded controller gets vy -0.2 and moves down 0.004 m; one falling at 3 m/s gets
  // -3.2 and moves down 0.064 m.
  Move(Vector3{speed.x * dt, vy * dt, speed.z * dt});
  return isGrounded_;
}

void CharacterController::SetRadius(float r) {
  settings_.radius = r;
  ShapeChanged();
}
void CharacterController::SetHeight(float h) {
  settings_.height = h;
  ShapeChanged();
}
void CharacterController::SetCenter(Vector3 c) {
  settings_.center = c;
  ShapeChanged();
}
void CharacterController::SetSkinWidth(float m) {
  // Describe() does not carry the skin width, so the world has to read it from the controller's
  // settings.
  settings_.skinWidth = m;
  ShapeChanged();
}

detail::ShapeDesc CharacterController::Describe() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Capsule;
  d.center = settings_.center;
  d.radius = settings_.radius;
  d.height = settings_.height;
  d.axis = 1;
  d.upright = true;
  return d;
}

// --- Rigidbody ---

void Rigidbody::OnEnable() {
  GetScene().System<PhysicsWorld>().Add(this);
}
void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}
void Rigidbody::OnDestroy() {
  if (world_) world_->Remove(this);
}

// rebuild is true for mass, kinematic state, constraints and detection mode, and false for the
// gravity switch. The drag and maximum angular velocity setters do not come through here at all.
void Rigidbody::Changed(bool rebuild) {
  if (world_) world_->BodyChanged(this, rebuild);
}

void Rigidbody::SetMass(float kg) {
  // Zero, negative, NaN and infinite masses all become 1e-7, so mass_ stays positive and finite:
  // NaN fails kg > 0, and isfinite() rejects infinity.
  mass_ = kg > 0 && std::isfinite(kg) ? kg : 1e-7f;
  Changed(true);
}
Vector3 Rigidbody::Velocity() const {
  // While registered, the world holds the current velocity; velocity_ is just the last value
  // stored here and may lag behind it.
  return world_ ? world_->BodyVelocity(this) : velocity_;
}
void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  if (world_) world_->SetBodyVelocity(this, v);
}
Vector3 Rigidbody::AngularVelocity() const {
  return world_ ? world_->BodyAngularVelocity(this) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  if (world_) world_->SetBodyAngularVelocity(this, w);
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed(false);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  // Must come before Changed(true), so that the rebuild cannot pick up the old stored velocity.
  if (world_ && !kinematic) velocity_ = Vector3{};
  isKinematic_ = kinematic;
  Changed(true);
}
void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
}
void Rigidbody::SetMaxAngularVelocity(float w) {
  maxAngularVelocity_ = w;
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  Changed(true);
}
void Rigidbody::SetFreezeRotation(bool freeze) {
  // Touches only the FreezeRotation bits; other constraints survive. SetConstraints() then reports
  // the change.
  SetConstraints(freeze ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                        : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detectionMode_ = mode;
  Changed(true);
}

Vector3 Rigidbody::Position() const {
  return GetTransform().Position();
}
void Rigidbody::SetPosition(Vector3 p) {
  GetTransform().SetPosition(p);
  // Teleport() is given no pose, so the transform has to be written first.
  if (world_) world_->Teleport(this);
}
Quaternion Rigidbody::Rotation() const {
  return GetTransform().Rotation();
}
void Rigidbody::SetRotation(Quaternion q) {
  GetTransform().SetRotation(q);
  if (world_) world_->Teleport(this);
}
void Rigidbody::MovePosition(Vector3 p) {
  // Only stores a target; a second call before it is used replaces the first. The flag is needed
  // because every position, the origin included, is a valid target.
  movePosition_ = p;
  hasMovePosition_ = true;
}
void Rigidbody::MoveRotation(Quaternion q) {
  moveRotation_ = q;
  hasMoveRotation_ = true;
}

namespace {
void Accumulate(Vector3 v, ForceMode mode, Vector3& force, Vector3& accel, Vector3& impulse,
                Vector3& change) {
  // One bad component drops the whole vector; a NaN added to a sum would stay there until
  // ClearForces().
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
  switch (mode) {
    case ForceMode::Force:
      force += v;
      break;
    case ForceMode::Acceleration:
      accel += v;
      break;
    case ForceMode::Impulse:
      impulse += v;
      break;
    case ForceMode::VelocityChange:
      change += v;
      break;
  }
}
}  // namespace

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // The four sums share one type, so a swapped argument would compile; their order must match
  // Accumulate().
  Accumulate(force, mode, force_, acceleration_, impulse_, velocityChange_);
}
void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  AddForce(GetTransform().TransformDirection(localForce), mode);
}
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  Accumulate(torque, mode, torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_);
}
void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
  AddTorque(GetTransform().TransformDirection(localTorque), mode);
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The torque is lever arm cross force: (0, 10, 0) applied 2 m along +X from the centre of mass
  // gives (0, 0, 20), and a force through the centre gives none.
  AddTorque(Vector3::Cross(worldPoint - WorldCenterOfMass(), force), mode);
}

void Rigidbody::ClearForces() {
  // Resets all eight sums, but leaves pending MovePosition() and MoveRotation() targets alone.
  force_ = acceleration_ = impulse_ = velocityChange_ = Vector3{};
  torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vector3{};
}

void Rigidbody::WakeUp() {
  if (world_) world_->WakeUp(this, true);
}
void Rigidbody::Sleep() {
  // The same world call serves both directions; false puts the body to sleep.
  if (world_) world_->WakeUp(this, false);
}
bool Rigidbody::IsSleeping() const {
  return world_ && world_->IsSleeping(this);
}
Vector3 Rigidbody::WorldCenterOfMass() const {
  // Without a world the transform's position stands in, and so becomes the lever origin for
  // AddForceAtPosition() and GetPointVelocity().
  return world_ ? world_->WorldCenterOfMass(this) : GetTransform().Position();
}
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Spin adds w cross r: turning at (0, 2, 0), a point 3 m along +X gains (0, 0, -6).
  return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// --- Joints ---

Joint::~Joint() {
  if (world_) world_->Remove(this);
}
void Joint::OnEnable() {
  GetScene().System<PhysicsWorld>().Add(this);
}
void Joint::OnDisable() {
  if (world_) world_->Remove(this);
}
void Joint::OnDestroy() {
  if (world_) world_->Remove(this);
}
void Joint::Changed() {
  // Each joint setter ends here without comparing old and new values, so several settings in a row
  // notify the world several times.
  if (world_) world_->JointChanged(this);
}
void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = Handle<Rigidbody>(body);
  Changed();
}
void Joint::SetAnchor(Vector3 a) {
  anchor_ = a;
  Changed();
}
void Joint::SetAxis(Vector3 a) {
  axis_ = a;
  Changed();
}
void Joint::SetConnectedAnchor(Vector3 a) {
  connectedAnchor_ = a;
  Changed();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  Changed();
}
void Joint::SetUseLimits(bool on) {
  useLimits_ = on;
  Changed();
}
void Joint::SetLimits(JointLimits l) {
  limits_ = l;
  Changed();
}
void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Changed();
}

}  // namespace engine
