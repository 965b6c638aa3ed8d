/*
 * Gives the component base class its default bodies and passes the rest of its work to the owning
 * GameObject or, through that object, to the Scene. Everything here reaches the scene through
 * gameObject_, so those calls need the component to be attached first. The default frame and
 * contact bodies do no game work: they note in masks shared by a class which calls it leaves
 * alone. Enabling, routines and delayed calls hold no lists here; the scene keeps them, keyed by
 * this component.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

// The scene leaves a class out of a call's list once its default body has run once.
void Component::FixedUpdate() { NotOverridden(kFixedUpdateCall); }
void Component::Update() { NotOverridden(kUpdateCall); }
void Component::LateUpdate() { NotOverridden(kLateUpdateCall); }
void Component::OnGui() { NotOverridden(kOnGuiCall); }
void Component::OnTriggerEnter(Collider&) { NotOverridden(kTriggerEnterCall); }
void Component::OnTriggerStay(Collider&) { NotOverridden(kTriggerStayCall); }
void Component::OnTriggerExit(Collider&) { NotOverridden(kTriggerExitCall); }
void Component::OnCollisionEnter(const Collision&) { NotOverridden(kCollisionEnterCall); }
void Component::OnCollisionStay(const Collision&) { NotOverridden(kCollisionStayCall); }
void Component::OnCollisionExit(const Collision&) { NotOverridden(kCollisionExitCall); }

// Bits are per class, so one run speaks for all its instances: kUpdateCall is 1, which sets mask
// 2. An override must not call this base body, or its whole class would be marked as not
// overriding.
void Component::NotOverridden(FrameCall call) {
  // With no shared mask there is nowhere to record the call; with the bit already set the scene's
  // lists need no new pruning.
  if (!defaultCalls_ || (*defaultCalls_ & (1u << call))) return;
  *defaultCalls_ |= static_cast<uint8_t>(1u << call);
  GetScene().callListsPruned_ = false;
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Scene& Component::GetScene() const { return gameObject_->GetScene(); }
const std::string& Component::Name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Comes before the early return, so the change is reported for inactive or not yet awoken
  // objects too.
  gameObject_->GetTransform().SubtreeChanged();
  // In these states only the flag changes and no enable or disable call is made.
  if (destroyed_ || !awoken_ || !gameObject_->ActiveInHierarchy()) return;
  Scene& scene = GetScene();
  if (enabled) {
    scene.EnableCall(this);
    scene.StartNow(this);
  } else {
    scene.DisableCall(this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetScene().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& routine) { GetScene().StopRoutine(routine); }
void Component::StopAllRoutines() { GetScene().StopRoutinesOf(this); }

int64_t Component::Invoke(std::function<void()> fn, float delay, std::string name) {
  return GetScene().AddInvoke(this, std::move(fn), delay, -1, std::move(name));
}
int64_t Component::InvokeRepeating(std::function<void()> fn, float delay, float interval,
                                   std::string name) {
  // Invoke passes -1 as the interval of a one-shot call, so a negative interval is raised to 0 to
  // keep this call a repeating one.
  return GetScene().AddInvoke(this, std::move(fn), delay, interval < 0 ? 0 : interval,
                              std::move(name));
}
void Component::CancelInvoke() { GetScene().CancelInvokes(this, std::nullopt); }
void Component::CancelInvoke(std::string_view name) { GetScene().CancelInvokes(this, name); }
void Component::CancelInvokeId(int64_t id) { GetScene().CancelInvokeId(id); }
bool Component::IsInvoking(std::string_view name) const {
  return GetScene().IsInvoking(this, name);
}
bool Component::IsInvoking() const { return GetScene().IsInvoking(this, std::nullopt); }

}  // namespace engine
