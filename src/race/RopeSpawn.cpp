/*
 * Builds the hanging chain when the level starts and then answers which part lies nearest to a
 * point. Start runs in a fixed order: the start point and half length come first because the part
 * count and the swing push depend on them, then the bodies are spawned, given their Rope settings
 * and tapered in drag. The steps share ropeParts; when nothing could be spawned it stays empty and
 * the later loops do nothing. Lengths and part positions are in the root's local space.
 */
#include "race/RopeSpawn.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/render/Renderer.h"
#include "race/Rope.h"

using engine::Vector3;

// Half length 5 with scale 0.5 gives 11 parts; they sit 1 unit apart, so the ten gaps span the
// full length of 10. The negated comparisons also turn NaN into 0 parts.
int RopeSpawn::PartCount(float ropeDistance, float scaleY) {
  if (!(scaleY > 0) || !(ropeDistance >= 0)) return 0;
  return static_cast<int>(std::floor(ropeDistance / scaleY)) + 1;
}

// Ten parts start at index 7, so three are tapered; 23 start at 16 and 24 at 17, seven each. The
// tapered tail never grows beyond seven parts.
int RopeSpawn::TaperStart(int n) {
  // n * 0.3 > 7 and the whole part of n * 0.7, in integers so no rounding moves the border.
  return 3 * n > 70 ? n - 7 : n * 7 / 10;
}

Vector3 RopeSpawn::PlatformLocalPosition() const {
  for (engine::Transform* child : GetTransform().Children())
    if (child->GetGameObject().Name() == kPlatformName) return child->LocalPosition();
  return Vector3::Zero();
}

void RopeSpawn::Start() {
  templateRope = GetComponentInChildren<Rope>(true);
  if (templateRope)
    for (engine::Renderer* r : templateRope->GetComponents<engine::Renderer>())
      r->SetEnabled(false);
  spawnLocalPosition = PlatformLocalPosition() + Vector3{0, -1, 0};
  const Vector3 finish = ropeFinishPosition ? ropeFinishPosition->LocalPosition() : Vector3::Zero();
  // Halved because parts are spaced by twice their scale, so dividing this by the scale counts the
  // gaps.
  ropeDistance = (finish - spawnLocalPosition).Magnitude() * 0.5f;
  SpawnRopeParts();
  SetupRopeParts();
  TaperDrag();
  const Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, 0});
}

void RopeSpawn::SpawnRopeParts() {
  if (!ropePartTemplate) {
    engine::Log::Error("rope '" + GetGameObject().Name() + "' has no part template");
    return;
  }
  engine::Scene& scene = GetScene();
  // The template's scale is known once a part exists: the top one is made first.
  int n = 1;
  float scaleY = 0;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* part = scene.Instantiate(*ropePartTemplate, &GetTransform());
    if (i == 0) {
      scaleY = part->GetTransform().LocalScale().y;
      // Replaces the provisional count of 1, so the loop runs on for the rest of the chain.
      n = PartCount(ropeDistance, scaleY);
      if (n <= 0) {
        // The sample part is removed before it enters ropeParts, which leaves the list empty.
        engine::Destroy(part);
        return;
      }
    }
    part->GetTransform().SetLocalPosition(spawnLocalPosition -
                                          Vector3{0, 1, 0} * (scaleY * 2 * static_cast<float>(i)));
    auto* body = part->GetComponent<engine::Rigidbody>();
    // Guarantees a body, so no entry of ropeParts is null when stored.
    if (!body) body = part->AddComponent<engine::Rigidbody>();
    // Each part is held still while the chain is being built; otherwise it could move before its
    // neighbours are in place.
    body->SetIsKinematic(true);
    body->SetConstraints(body->Constraints() | engine::RigidbodyConstraints::FreezePositionZ);
    // The new body is pushed only after this, so back() is still the part directly above.
    if (i > 0)
      if (auto* joint = part->GetComponent<engine::Joint>())
        joint->SetConnectedBody(ropeParts.back());
    ropeParts.push_back(body);
  }
  for (size_t i = 1; i < ropeParts.size(); ++i) ropeParts[i]->SetIsKinematic(false);
  // At least one part exists here, so back() is valid. A half length of 5 gives a push of 60
  // towards +x.
  ropeParts.back()->AddForce(Vector3{1, 0, 0} * (ropeDistance * kStartSwingForce),
                             engine::ForceMode::Force);
}

void RopeSpawn::SetupRopeParts() {
  if (!templateRope) return;
  if (auto* trigger = templateRope->GetComponent<engine::BoxCollider>()) trigger->SetEnabled(false);
  for (engine::Rigidbody* body : ropeParts) {
    auto* part = body->GetGameObject().AddComponent<Rope>();
    part->exitForce = templateRope->exitForce;
    part->ropeMultiplier = templateRope->ropeMultiplier;
    part->exitDirection = templateRope->exitDirection;
    // Copied as well, so that the template's setting switches the exit's forward movement off.
    part->disabledXVelocity = templateRope->disabledXVelocity;
    // All parts share this parent, which lets RopeControl recognise the whole rope as the runner's
    // last platform.
    part->SetParentRope(templateRope);
  }
}

void RopeSpawn::TaperDrag() {
  const int n = static_cast<int>(ropeParts.size());
  bool clamped = false;
  for (int i = TaperStart(n); i < n; ++i) {
    engine::Rigidbody* body = ropeParts[static_cast<size_t>(i)];
    // The cut grows with the index: in a chain of ten, parts 7, 8 and 9 lose 0.7, 0.8 and 0.9. A
    // part drag of 0.75 therefore leaves about 0.05 on part 7 and 0 on the other two.
    float drag = body->Drag() - kTaperStep * static_cast<float>(i);
    if (drag < 0) {
      drag = 0;
      clamped = true;
    }
    body->SetDrag(drag);
  }
  if (clamped)
    engine::Log::Warning("rope '" + GetGameObject().Name() +
                         "': part drag too low for the taper, lowest parts held at 0");
}

// Starting from infinity lets the first part at a finite distance win, and the strict comparison
// keeps the upper of two equally near parts. An empty chain gives null.
Rope* RopeSpawn::GetClosestRopePart(Vector3 p) const {
  Rope* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (engine::Rigidbody* body : ropeParts) {
    const float d = Vector3::Distance(body->GetTransform().Position(), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = body->GetComponent<Rope>();
    }
  }
  return best;
}

// Meaningful only after Start, which computes spawnLocalPosition.
Vector3 RopeSpawn::GetStartPosition() const {
  return GetTransform().TransformPoint(spawnLocalPosition);
}

Vector3 RopeSpawn::GetFinishPosition() const {
  const Vector3 local = ropeFinishPosition ? ropeFinishPosition->LocalPosition() : Vector3::Zero();
  return GetTransform().TransformPoint(local);
}

engine::PrefabRef MakeRopePartTemplate(int layer, float drag, float scaleY, float mass) {
  // The settings are captured by value because the function may run after this call has returned.
  return engine::MakePrefab("ropePart", [=](engine::Scene& s) {
    engine::GameObject* go = s.CreateGameObject("ropePart");
    go->SetLayer(layer);
    go->GetTransform().SetLocalScale({1, scaleY, 1});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(drag);
    body->SetUseGravity(true);
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                         engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationY);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Scaled by 0.5, the height of 2 becomes 1, equal to the part spacing, so the boxes of a
    // straight chain meet without gaps.
    box->SetSize({0.6f, 2, 1});
    box->SetIsTrigger(true);
    // Half way to the part above, which sits 2 scaled units higher.
    go->AddComponent<engine::BallJoint>()->SetAnchor({0, 1, 0});
    return go;
  });
}
