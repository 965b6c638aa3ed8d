// Root-motion moves of a skin model: a trigger volume tagged "RootMotion" starts a move in which
// the runner's body stops and the model's animation carries the model along; the next such volume
// (touched by the body, or found round the model by a watch) ends it, and when the animator leaves
// the move's state the body is brought to where the model stands.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"

class Controller;

class RootMotionManager : public engine::Behaviour {
  ENGINE_COMPONENT(RootMotionManager)
 public:
  static constexpr const char* kTrigger = "Motion";
  static constexpr const char* kState = "Motion";
  static constexpr float kWatchDelay = 0.3f;            // s of game time before probing
  static constexpr uint32_t kProbeLayers = ~(1u << 2);  // every layer but "ignore raycast"

  bool inMotion = false;
  Controller* controller = nullptr;
  engine::Vector3 modelOffset;  // runner position minus model position, taken at start
  engine::CapsuleCollider* capsule = nullptr;

  void Start() override;
  void OnAnimatorMove() override;

  // From the collision routing on every "RootMotion" volume the body enters, racing or not.
  virtual void MotionCollision(engine::GameObject& volume);
  // From the move state's behaviour when the animator leaves that state.
  void ExitRootMotion();
  // A reset of the runner: no move survives it, and the model is back in its place.
  void ResetMotion();
  bool MoveRunning() const { return moveRunning_; }

 private:
  void StartRootMotion(engine::GameObject& volume);
  void EndMotion(engine::GameObject* volume);
  void MoveRacerToModel();
  void ResumeAfterMotion();
  engine::Routine MotionEndWatchRoutine();
  engine::Animator* Anim() const;

  engine::Vector3 modelLocalPosition_;
  bool moveRunning_ = false;  // started and not yet brought back
  bool wasPlaying_ = false;
  // The volume that ended the last move: the body lands inside it, so it starts no move until a
  // move has started elsewhere.
  engine::Handle<engine::GameObject> endVolume_;
  engine::RoutineHandle watch_;
};
