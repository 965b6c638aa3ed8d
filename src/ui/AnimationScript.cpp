/*
 * Animates position, rotation or scale of several transforms along one shared curve. Start
 * prepares the tracks; after that Update or FixedUpdate, depending on animatePhysics, calls Step,
 * which advances each track's small state machine and then fires the step events it crossed. Track
 * time runs from 0 to 1 and back in a ping-pong, and speedFactor scales it, so a run at factor 2
 * lasts half a second. InitTrack has to come before StepTrack, which reads the curve and loop type
 * through _baseScript.
 */
#include "ui/AnimationScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

namespace ToolScripts {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kFullTurn = 360.0f;  // degrees; incremental loops wrap their start by it

// a / b per axis; an axis with b = 0 keeps a (no scale to divide out).
Vector3 DivideAxes(Vector3 a, Vector3 b) {
  return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y, b.z != 0 ? a.z / b.z : a.z};
}

Vector3 MultiplyAxes(Vector3 a, Vector3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

// --- AnimationData ---

void AnimationData::InitTrack(AnimationScript& script) {
  _baseScript = &script;
  // Taken before the delta shift below, which moves both ends equally and so leaves the distance
  // unchanged.
  _animDistance = destValue - startValue;
  engine::Transform* t = transform.Get();
  if (!t) return;
  if (script.animatePhysics) {
    engine::GameObject& go = t->GetGameObject();
    _rigidbody = go.GetComponent<engine::Rigidbody>();
    if (!_rigidbody) _rigidbody = go.AddComponent<engine::Rigidbody>();
    _rigidbody->SetUseGravity(false);
    // A kinematic body is moved by this script alone; forces and gravity do not pull it off the
    // curve.
    _rigidbody->SetIsKinematic(true);
  }
  if (useDestValueAsDelta) {
    const Vector3 v = Read();
    // Turns relative values into absolute ones: 0 to 5 on an object standing at 10 becomes 10 to
    // 15.
    startValue = startValue + v;
    destValue = destValue + v;
  }
  // The offset shifts only the first run, since a loop restarts at 0.
  _animTime = timeOffset;
  destAnimTime = 1;
}

float AnimationData::StepTrack(float d) {
  _wrapped = false;
  const engine::Curve& curve = _baseScript->animationCurve;
  switch (_animState) {
    case AnimState::Started:
      // The delay counts in the same scaled time as the animation, so a delay of 1 at speedFactor
      // 2 lasts half a second. Returning 0 meanwhile keeps RunStepEvents from seeing any mark as
      // crossed.
      if (_currentDelayTime < delayOnStart) {
        _currentDelayTime += d;
        ApplyValue(curve.Evaluate(0));
        return 0;
      }
      // Runs on every passage through Started: at each loop cycle, and each time a ping-pong sets
      // off again from its start.
      if (onAnimationStarted) onAnimationStarted();
      _animState = AnimState::Running;
      _currentDelayTime = 0;
      ApplyValue(curve.Evaluate(_animTime));
      return _animTime;
    case AnimState::Finished:
      // Only a ping-pong gets here, holding the end value before it runs back.
      if (delayOnFinish > _currentDelayTime) {
        _currentDelayTime += d;
        ApplyValue(curve.Evaluate(1));
        return 0;
      }
      _animState = AnimState::Running;
      _currentDelayTime = 0;
      ApplyValue(curve.Evaluate(_animTime));
      return _animTime;
    case AnimState::Running:
      _animTime += destAnimTime == 1 ? d : -d;
      // Clamping is what makes the exact comparison below work: 0.98 + 0.05 lands on 1, not 1.03.
      // HandleEnd runs before the value is applied, so a loop already shows its start value in
      // this frame.
      _animTime = engine::Clamp01(_animTime);
      if (_animTime == static_cast<float>(destAnimTime)) HandleEnd();
      ApplyValue(curve.Evaluate(_animTime));
      return _animTime;
  }
  return _animTime;
}

void AnimationData::HandleEnd() {
  if (onAnimationFinished) onAnimationFinished();
  switch (_baseScript->loopType) {
    case LoopType::Once:
      break;
    case LoopType::PingPong:
      // At 1 the track waits out delayOnFinish, at 0 delayOnStart; then destAnimTime flips and the
      // time runs the other way.
      _animState = destAnimTime == 1 ? AnimState::Finished : AnimState::Started;
      destAnimTime = 1 - destAnimTime;
      break;
    case LoopType::Loop:
      _animState = AnimState::Started;
      _animTime = 0;
      // Tells RunStepEvents that the cycle reached 1, which the new time of 0 no longer shows.
      _wrapped = true;
      if (incremental) {
        // Each cycle continues where the last one ended. With a distance of 90, a cycle from 270
        // to 360 is followed by one from 0 to 90, which is the same heading for a rotation and
        // keeps the numbers small.
        startValue = {std::fmod(destValue.x, kFullTurn), std::fmod(destValue.y, kFullTurn),
                      std::fmod(destValue.z, kFullTurn)};
        destValue = startValue + _animDistance;
      }
      break;
  }
}

void AnimationData::ApplyValue(float c) {
  if (!transform) return;
  // The curve value is not clamped here, so 1.1 on a track from 0 to 10 gives 11 and a curve can
  // overshoot.
  const Vector3 value = startValue + (destValue - startValue) * c;
  currentValue = value;
  switch (animationType) {
    case AnimationType::Move:
      SetPosition(value);
      break;
    case AnimationType::Rotate:
      SetRotation(value);
      break;
    case AnimationType::Scale:
      SetScale(value);
      break;
  }
}

Vector3 AnimationData::Read() const {
  switch (animationType) {
    case AnimationType::Move:
      return Position();
    case AnimationType::Rotate:
      return Rotation();
    case AnimationType::Scale:
      return Scale();
  }
  return {};
}

Vector3 AnimationData::Position() const {
  const engine::Transform& t = *transform;
  return localSpace ? t.LocalPosition() : t.Position();
}

void AnimationData::SetPosition(const Vector3& value) {
  engine::Transform& t = *transform;
  if (!_rigidbody) {
    if (localSpace)
      t.SetLocalPosition(value);
    else
      t.SetPosition(value);
    return;
  }
  // The body takes world positions, so a world-space value goes straight through and a local one
  // must be converted first.
  if (!localSpace) {
    _rigidbody->MovePosition(value);
    return;
  }
  // A local change carried into the parent's frame: the parent's scale and turn.
  Vector3 delta = value - t.LocalPosition();
  // World scale over local scale leaves the parent's: 6 over 3 is 2, so a local move of 1 becomes
  // 2 units. This must precede the turn, because the scale applies along the parent's axes.
  delta = MultiplyAxes(delta, DivideAxes(t.LossyScale(), t.LocalScale()));
  // The world rotation with the local one undone is the parent's rotation.
  delta = (t.Rotation() * Quaternion::Inverse(t.LocalRotation())) * delta;
  _rigidbody->MovePosition(t.Position() + delta);
}

Vector3 AnimationData::Rotation() const {
  const engine::Transform& t = *transform;
  return localSpace ? t.LocalEulerAngles() : t.EulerAngles();
}

void AnimationData::SetRotation(const Vector3& value) {
  engine::Transform& t = *transform;
  if (!_rigidbody) {
    if (localSpace)
      t.SetLocalEulerAngles(value);
    else
      t.SetEulerAngles(value);
    return;
  }
  // The body expects a world rotation, so the change is measured in the track's own space and
  // added to the world angles. About a single axis, a local 10 that should become 30 takes a world
  // reading of 100 to 120.
  const Vector3 delta = value - Rotation();
  _rigidbody->MoveRotation(Quaternion::Euler(t.EulerAngles() + delta));
}

Vector3 AnimationData::Scale() const {
  const engine::Transform& t = *transform;
  return localSpace ? t.LocalScale() : t.LossyScale();
}

void AnimationData::SetScale(const Vector3& value) {
  engine::Transform& t = *transform;
  // Only the local scale can be set, so a world value is converted: local 2, world 4 and a wanted
  // 6 give 2 * 6 / 4 = 3, which the parent's 2 turns into 6.
  if (localSpace)
    t.SetLocalScale(value);
  else
    t.SetLocalScale(DivideAxes(MultiplyAxes(t.LocalScale(), value), t.LossyScale()));
  if (_rigidbody) _rigidbody->WakeUp();
}

// --- AnimationScript ---

void AnimationScript::Start() {
  isPlaying = false;
  for (AnimationData& track : animations) track.InitTrack(*this);
  isPlaying = autoStart;
}

void AnimationScript::Update() {
  if (!animatePhysics && isPlaying) Step(engine::Time::DeltaTime());
}

void AnimationScript::FixedUpdate() {
  if (animatePhysics && isPlaying) Step(engine::Time::DeltaTime());
}

void AnimationScript::Step(float dt) {
  const float d = speedFactor * dt;
  for (size_t i = 0; i < animations.size(); ++i) {
    AnimationData& track = animations[i];
    if (!track.transform) continue;
    // Kept because a loop's wrap resets _animTime within StepTrack, and the events need to know
    // where the cycle stood.
    const float before = track._animTime;
    const float t = track.StepTrack(d);
    RunStepEvents(static_cast<int>(i), t, d, before, track._wrapped);
  }
}

void AnimationScript::RunStepEvents(int index, float t, float d, float before, bool wrapped) {
  if (stepEvents.empty()) return;
  // Start of the interval covered by this step. With t = 0.5 and d = 0.1, marks above 0.4 up to
  // and including 0.5 fire; a mark of 0 is never inside, as p is at least 0.
  const float p = engine::Clamp01(t - d);
  // A wrap lands on 0, so the marks the cycle passed on its way to 1 are fired here too.
  const auto marks = stepEvents;  // an action may add marks
  for (const auto& [mark, action] : marks) {
    const bool crossed = p < mark && mark <= t;
    const bool crossedBeforeWrap = wrapped && before < mark && mark <= 1.0f;
    if ((crossed || crossedBeforeWrap) && action) action(index);
  }
}

void AnimationScript::ResetAnimation() {
  isPlaying = false;
  for (AnimationData& track : animations) {
    track._currentDelayTime = 0;
    track._animTime = 0;
    track._animState = AnimState::Started;
    // Shows startValue itself without asking the curve. Playback stays off until isPlaying is set
    // again, and timeOffset is not applied a second time.
    track.ApplyValue(0);
  }
}

void AnimationScript::OnAnimationStep(float mark, StepAction action) {
  // Looking up a new mark creates an empty slot, which the test below then fills.
  StepAction& slot = stepEvents[mark];
  if (!slot) {
    slot = std::move(action);
    return;
  }
  // A second action on the same mark is chained behind the first, so they run in the order they
  // were added. Both are moved into the new function before the slot is overwritten.
  slot = [first = std::move(slot), second = std::move(action)](int index) {
    first(index);
    second(index);
  };
}

}  // namespace ToolScripts
