#include "race/RootMotionManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "race/ColliderQueries.h"
#include "race/CollisionManager.h"
#include "race/Controller.h"

using engine::Vector3;

engine::Animator* RootMotionManager::Anim() const {
  return GetComponent<engine::Animator>();
}

void RootMotionManager::Start() {
  controller = GetComponentInParent<Controller>(true);
  if (!controller) return;
  capsule = controller->GetComponent<engine::CapsuleCollider>();
  // This model's own animator: the runner's is set only after its first frame.
  if (engine::Animator* anim = Anim()) {
    anim->SetApplyRootMotion(true);
    anim->SetRootMotionHandledByScript(true);
  }
  modelOffset = controller->GetTransform().Position() - GetTransform().Position();
  modelLocalPosition_ = GetTransform().LocalPosition();
}

void RootMotionManager::OnAnimatorMove() {
  if (!inMotion) return;
  if (engine::Animator* anim = Anim()) anim->ApplyBuiltinRootMotion();
}

void RootMotionManager::MotionCollision(engine::GameObject& volume) {
  if (!controller || !Anim()) return;
  if (!inMotion) {
    if (endVolume_.Get() == &volume) return;
    StartRootMotion(volume);
  } else {
    EndMotion(&volume);
  }
  inMotion = !inMotion;
}

void RootMotionManager::StartRootMotion(engine::GameObject& volume) {
  engine::Log::Info("StartRootMotion");
  (void)volume;
  endVolume_.Reset();
  moveRunning_ = true;
  controller->ResetVelocity();
  Anim()->SetTrigger(kTrigger);
  // Moves start whether or not the runner is racing, so racing resumes after the move only for a
  // runner that was racing when it began: setting it true would put a runner that is out of the
  // race (or not yet in it) back to racing.
  wasPlaying_ = controller->isGamePlaying;
  controller->isGamePlaying = false;
  if (watch_) StopRoutine(watch_);
  watch_ = StartRoutine(MotionEndWatchRoutine());
}

void RootMotionManager::EndMotion(engine::GameObject* volume) {
  engine::Log::Info("EndMotion");
  if (watch_) StopRoutine(watch_);
  watch_ = {};
  endVolume_ = volume;
  if (engine::Animator* anim = Anim()) anim->SetTrigger(kTrigger);
}

engine::Routine RootMotionManager::MotionEndWatchRoutine() {
  co_await engine::wait::Seconds(kWatchDelay);
  while (true) {
    if (capsule) {
      // The runner's capsule where the model stands; the body itself is not moved.
      CapsulePoints p = ColliderQueries::GetCapsulePoints(*capsule);
      const Vector3 shift = GetTransform().Position() - capsule->GetTransform().Position();
      std::vector<engine::Collider*> found;
      engine::Physics::OverlapCapsule(p.point1 + shift, p.point2 + shift, p.radius, found,
                                      kProbeLayers);
      for (engine::Collider* other : found) {
        if (other->CompareTag(CollisionManager::kRootMotionTag)) {
          watch_ = {};
          EndMotion(&other->GetGameObject());
          co_return;
        }
      }
    }
    co_await engine::wait::EndOfFrame();
  }
}

void RootMotionManager::ExitRootMotion() {
  if (!moveRunning_) return;  // the state was left without a move of ours (a reset)
  engine::Log::Info("ExitRootMotion");
  MoveRacerToModel();
  ResumeAfterMotion();
}

void RootMotionManager::MoveRacerToModel() {
  if (!controller) return;
  engine::Transform& body = controller->GetTransform();
  engine::Transform& model = GetTransform();
  const Vector3 target = model.Position() + modelOffset;
  const Vector3 delta = target - body.Position();
  body.SetPosition(target);
  model.SetPosition(model.Position() - delta);
}

void RootMotionManager::ResumeAfterMotion() {
  inMotion = false;
  moveRunning_ = false;
  if (watch_) StopRoutine(watch_);
  watch_ = {};
  if (!controller) return;
  controller->isGamePlaying = wasPlaying_;
  controller->SetAfterMotionSpeed(1);
}

void RootMotionManager::ResetMotion() {
  if (watch_) StopRoutine(watch_);
  watch_ = {};
  const bool wasRunning = moveRunning_;
  moveRunning_ = false;
  inMotion = false;
  endVolume_.Reset();
  if (!controller) return;
  GetTransform().SetLocalPosition(modelLocalPosition_);
  if (engine::Animator* anim = Anim()) {
    anim->ResetTrigger(kTrigger);
    if (wasRunning && anim->GetCurrentAnimatorStateInfo(0).IsName(kState)) anim->Play("Run", 0, 0);
  }
}
