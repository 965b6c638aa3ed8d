// Small scenes for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

// Gives the physics tests a loaded scene, builders for objects with one collider, and a component
// that logs contacts. Each shape builder goes through Object, which creates and places the object,
// then adds the collider and sizes it. StepPhysics advances the physics world directly by kStep,
// so ten steps cover 0.2 s. A test reads ContactLog afterwards, through Count or its two lists.
inline constexpr float kStep = 0.02f;  // the default fixed step

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    scene.Load();
    scene.Settings().physicsStepsPerFrame = 1;
  }

  GameObject* Object(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent);
    // Set after parenting, and pos is a world position: a part at z = 2 under a body at z = 0
    // stands at z = 2.
    go->GetTransform().SetPosition(pos);
    return go;
  }
  BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size = Vector3::One(),
                   Transform* parent = nullptr) {
    auto* b = Object(name, pos, parent)->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
  }
  SphereCollider* Sphere(const std::string& name, Vector3 pos, float radius = 0.5f) {
    auto* s = Object(name, pos)->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return s;
  }
  CapsuleCollider* Capsule(const std::string& name, Vector3 pos, float radius = 0.5f,
                           float height = 2.0f) {
    auto* c = Object(name, pos)->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    // The height includes both caps: 3 reaches 1.5 above the centre.
    c->SetHeight(height);
    return c;
  }
  // A flat floor whose top is at y = 0.
  BoxCollider* Floor(float size = 50.0f) { return Box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
  PhysicsWorld& World() { return scene.System<PhysicsWorld>(); }
  void StepPhysics(int n = 1) {
    for (int i = 0; i < n; ++i) World().Simulate(kStep);
  }

  Scene scene;
};

// Records the contact calls it gets, as "<kind>:<other object name>".
class ContactLog : public Behaviour {
  ENGINE_COMPONENT(ContactLog)

 public:
  std::vector<std::string> events;
  // Only collision calls add here, so once triggers are logged too, an index into events does not
  // match one into collisions.
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
  void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
  void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }
  void OnCollisionEnter(const Collision& c) override { AddCollision("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { AddCollision("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { AddCollision("CollisionExit", c); }
  int Count(const std::string& kind) const {
    int n = 0;
    // A starts-with test; the colon stops a kind from matching a longer one, and object names are
    // not searched.
    for (const auto& e : events)
      if (e.rfind(kind + ":", 0) == 0) ++n;
    return n;
  }

 private:
  void Add(const char* kind, Collider& c) {
    events.push_back(std::string(kind) + ":" + c.GetGameObject().Name());
  }
  void AddCollision(const char* kind, const Collision& c) {
    events.push_back(std::string(kind) + ":" + c.collider->GetGameObject().Name());
    collisions.push_back(c);
  }
};

}  // namespace engine::test
