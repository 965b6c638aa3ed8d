// The racer's contact routing: every trigger and solid contact of the runner's body goes to the
// one level object or device action it stands for. Each table is tried from the top and the first
// row whose component is present and whose condition holds acts; nothing more is tried for that
// contact.
#pragma once

#include "engine/core/Component.h"

class AirBootsControl;
class Controller;
class LadderControl;
class PoleControl;
class RopeControl;
class SwingControl;
class ZiplineControl;

class CollisionManager : public engine::Behaviour {
  ENGINE_COMPONENT(CollisionManager)
 public:
  static constexpr const char* kRootMotionTag = "RootMotion";

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // The routes, one per kind of contact, on the touched object (public for tools and tests).
  void RouteTriggerEnter(engine::GameObject& other);
  void RouteTriggerStay(engine::GameObject& other);
  void RouteContactBegin(engine::GameObject& other);
  void RouteContactEnd(engine::GameObject& other);

 private:
  bool Racing() const;

  Controller* controller_ = nullptr;
  ZiplineControl* ziplineControl_ = nullptr;
  PoleControl* poleControl_ = nullptr;
  LadderControl* ladderControl_ = nullptr;
  RopeControl* ropeControl_ = nullptr;
  SwingControl* swingControl_ = nullptr;
  AirBootsControl* airBootsControl_ = nullptr;
};
