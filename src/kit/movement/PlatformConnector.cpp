/*
 * Manages the life of the connector between a player and a platform, with the handles owned by the
 * caller. Attach creates or reuses the connector, Track keeps its scale and rotation in step with
 * the platform and records the parents, and LetGo undoes the link using the parent that Track
 * recorded.
 */
#include "kit/movement/PlatformConnector.h"

#include <cmath>

#include "engine/core/Scene.h"

using namespace engine;

namespace PlatformConnector {
namespace {
// Below this a scale axis counts as zero: its reciprocal would not be finite.
constexpr float kMinScale = 1e-6f;

float Reciprocal(float s) {
  return std::fabs(s) > kMinScale ? 1.0f / s : 1.0f;
}

// A destroyed or unset object gives null, which as a parent means the root of the scene.
Transform* ParentOf(const Handle<GameObject>& object) {
  GameObject* go = object.Get();
  return go && !go->IsDestroyed() ? &go->GetTransform() : nullptr;
}
}  // namespace

GameObject* Alive(const Handle<GameObject>& connector) {
  GameObject* go = connector.Get();
  return go && !go->IsDestroyed() ? go : nullptr;
}

void Compensate(GameObject& connector, const GameObject& platform) {
  const Transform& p = platform.GetTransform();
  const Vector3 s = p.LocalScale();
  Transform& c = connector.GetTransform();
  // A platform of scale (2, 1, 4) gives (0.5, 1, 0.25), so the two multiply to 1 on each axis.
  c.SetLocalScale({Reciprocal(s.x), Reciprocal(s.y), Reciprocal(s.z)});
  const Quaternion q = p.LocalRotation();
  c.SetLocalRotation(Quaternion::Euler(-q.x, -q.y, -q.z));
}

void Attach(GameObject& player, GameObject& platform, Handle<GameObject>& connector) {
  GameObject* c = Alive(connector);
  if (!c) {
    c = player.GetScene().CreateGameObject(kName);
    // Placed before it is parented with its world position kept, so a new connector sits at the
    // platform's own origin.
    c->GetTransform().SetPosition(platform.GetTransform().Position());
    connector = c;
  }
  c->SetName(kName);
  c->GetTransform().SetParent(&platform.GetTransform(), true);
  // Must come before the player is parented: changing the connector's scale or rotation afterwards
  // would move a player already placed under it.
  Compensate(*c, platform);
  player.GetTransform().SetParent(&c->GetTransform(), true);
}

void Track(GameObject& player, const Handle<GameObject>& connector,
           Handle<GameObject>& currentPlatform, Handle<GameObject>& oldParent) {
  GameObject* c = Alive(connector);
  if (c) {
    Transform* platform = c->GetTransform().Parent();
    currentPlatform = platform ? &platform->GetGameObject() : nullptr;
    if (platform) Compensate(*c, platform->GetGameObject());
  } else {
    currentPlatform = nullptr;
  }
  Transform* parent = player.GetTransform().Parent();
  if (!parent || (c && parent == &c->GetTransform()))
    oldParent = nullptr;
  else
    oldParent = &parent->GetGameObject();
}

void LetGo(GameObject& player, Handle<GameObject>& connector, const Handle<GameObject>& oldParent) {
  GameObject* c = Alive(connector);
  if (!c) return;
  Transform& t = player.GetTransform();
  if (t.Parent() == &c->GetTransform()) t.SetParent(ParentOf(oldParent), true);
  // The player has been taken off by now, so a child still counted here is something else that
  // needs the connector.
  if (t.Parent() == &c->GetTransform() || c->GetTransform().ChildCount() > 0) return;
  if (t.Parent()) return;
  player.GetScene().Destroy(c);
  connector = nullptr;
  t.SetParent(ParentOf(oldParent), true);
}

}  // namespace PlatformConnector
