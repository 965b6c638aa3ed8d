// A small keyframe tween component: moves, turns or scales objects from a start to a destination
// value along an easing curve, with start and finish delays, loops and progress-mark events.
// Interface code adds one at run time, fills its tracks and starts it (the final-lap banner, the
// bonus loading title).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody;
}

namespace ToolScripts {

class AnimationScript;

// What a track does at its end.
enum class LoopType {
  Loop = 0,      // back to the start (after the start delay)
  PingPong = 1,  // back and forth, with the finish delay at the far end
  Once = 2,      // stays at the end; the end is handled again every step
};

enum class AnimationType {
  Move = 0,    // position
  Rotate = 1,  // Euler angles in degrees
  Scale = 2,
};

enum class AnimState {
  Started = 0,   // waiting out the start delay
  Running = 1,   // progressing
  Finished = 2,  // waiting out the finish delay (PingPong's far end)
};

// One animated object and property. Owned by its script's list.
struct AnimationData {
  // The animated object; a track whose object is gone is skipped.
  engine::Handle<engine::Transform> transform;
  AnimationType animationType = AnimationType::Move;
  engine::Vector3 startValue;
  engine::Vector3 destValue;
  engine::Vector3 currentValue;  // the last value applied
  bool localSpace = true;
  bool useDestValueAsDelta = false;  // start and destination are offsets from the start pose
  bool incremental = false;          // Loop: each cycle continues where the last ended
  float timeOffset = 0;              // progress at which the track begins
  // Delays are counted in the script's scaled steps: they last delay / speedFactor seconds.
  float delayOnStart = 0;
  float delayOnFinish = 0;  // at PingPong's far end
  std::function<void()> onAnimationStarted;
  std::function<void()> onAnimationFinished;  // each time an end is reached

  AnimState _animState = AnimState::Started;
  float _animTime = 0;   // progress 0..1
  int destAnimTime = 1;  // 1 forwards, 0 backwards
  engine::Vector3 _animDistance;
  float _currentDelayTime = 0;
  AnimationScript* _baseScript = nullptr;
  engine::Rigidbody* _rigidbody = nullptr;
  bool _wrapped = false;  // the last step ended a Loop cycle

  void InitTrack(AnimationScript& script);
  // Advances by the scaled step d; returns the progress the step events test against.
  float StepTrack(float d);
  // Writes start + (dest - start) * c, unclamped: a curve may overshoot.
  void ApplyValue(float c);

  // The animated property in the track's space.
  engine::Vector3 Position() const;
  void SetPosition(const engine::Vector3& value);
  engine::Vector3 Rotation() const;
  void SetRotation(const engine::Vector3& value);
  engine::Vector3 Scale() const;
  void SetScale(const engine::Vector3& value);

 private:
  engine::Vector3 Read() const;
  void HandleEnd();
};

class AnimationScript : public engine::Behaviour {
  ENGINE_COMPONENT(AnimationScript)
 public:
  using StepAction = std::function<void(int trackIndex)>;

  std::vector<AnimationData> animations;  // stepped in list order
  engine::Curve animationCurve;           // linear progress 0..1 -> interpolation factor
  LoopType loopType = LoopType::Loop;
  float speedFactor = 1;  // a track takes 1 / speedFactor seconds from start to end
  // Step in the physics step, moving a kinematic body, instead of each frame.
  bool animatePhysics = false;
  bool autoStart = true;
  bool isPlaying = false;
  // Actions run when a track's progress passes the mark.
  std::map<float, StepAction> stepEvents;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void StartAnimation() { isPlaying = true; }
  void StopAnimation() { isPlaying = false; }
  // Stops, and puts every track back to its start (progress 0, start value applied).
  void ResetAnimation();
  // Adds the action under the mark, after any action already there.
  void OnAnimationStep(float mark, StepAction action);

 private:
  void Step(float dt);
  void RunStepEvents(int index, float t, float d, float before, bool wrapped);
};

}  // namespace ToolScripts
