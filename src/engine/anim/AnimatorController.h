// Animation state machines defined in code: parameters, layers, states and transitions.
//
//   auto c = std::make_shared<AnimatorController>("Racer");
//   c->AddFloat("SpeedMultiplier", 1).AddTrigger("Start");
//   AnimatorLayer& base = c->BaseLayer();
//   base.AddState("Idle", 1.0f, true);
//   base.AddState("Run", 0.8f, true).AddTransition("Idle").IfNot("OnGround");
//   base.FindState("Idle")->AddTransition("Run").If("Start");
//
// A controller is shared (immutable once in use) by every animator that plays it; the run-time
// state (current states, parameter values, behaviour instances) lives in each Animator.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Deterministic 32-bit name hash (FNV-1a) used for state, tag and parameter ids.
constexpr int AnimatorStringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// A parameter name with its hash worked out once, for the calls a script makes every frame:
//   static constexpr engine::AnimatorParameterId kOnGround{"OnGround"};
// The name must outlive the id (a literal does).
struct AnimatorParameterId {
  constexpr explicit AnimatorParameterId(std::string_view n)
      : name(n), hash(AnimatorStringToHash(n)) {}
  std::string_view name;
  int hash;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode {
  If,        // bool or trigger set
  IfNot,     // bool clear
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int different from the threshold
};

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

// Per-state callbacks. Each animator gets its own instances (made from the state's factories),
// so a behaviour may keep per-animator fields.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

struct AnimatorTransition {
  std::string destination;  // a state of the same layer
  std::vector<AnimatorCondition> conditions;
  // With exit time the transition waits until the source reaches exitTime (normalised; in a
  // looping state with exitTime < 1, when a cycle passes that fraction).
  bool hasExitTime = false;
  float exitTime = 1;
  // Normalised to the source state's length, or seconds with hasFixedDuration. 0 switches at once.
  float duration = 0;
  bool hasFixedDuration = false;
  float offset = 0;                 // normalised time at which the destination starts
  bool canTransitionToSelf = true;  // any-state transitions only

  AnimatorTransition& If(std::string param) { return When(std::move(param), ConditionMode::If); }
  AnimatorTransition& IfNot(std::string param) {
    return When(std::move(param), ConditionMode::IfNot);
  }
  AnimatorTransition& Greater(std::string param, float v) {
    return When(std::move(param), ConditionMode::Greater, v);
  }
  AnimatorTransition& Less(std::string param, float v) {
    return When(std::move(param), ConditionMode::Less, v);
  }
  AnimatorTransition& Equals(std::string param, int v) {
    return When(std::move(param), ConditionMode::Equals, static_cast<float>(v));
  }
  AnimatorTransition& When(std::string param, ConditionMode mode, float threshold = 0) {
    conditions.push_back({mode, std::move(param), threshold});
    return *this;
  }
  AnimatorTransition& ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
  AnimatorTransition& Duration(float normalized) {
    duration = normalized;
    hasFixedDuration = false;
    return *this;
  }
  AnimatorTransition& FixedDuration(float seconds) {
    duration = seconds;
    hasFixedDuration = true;
    return *this;
  }
  AnimatorTransition& Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds at speed 1; a state of length 0 reads as finished once updated
  bool loop = false;
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying the speed; empty for none
  std::string tag;
  // Root motion of the state's animation: velocity in the object's own frame (units per second
  // of animation time) and turn rate (degrees per second about the local axes).
  Vector3 rootVelocity;
  Vector3 rootAngularVelocity;
  std::deque<AnimatorTransition> transitions;  // checked in order; the first that holds fires
  std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;

  AnimatorTransition& AddTransition(std::string destination) {
    transitions.push_back({});
    transitions.back().destination = std::move(destination);
    return transitions.back();
  }
  // Each animator playing the controller makes its own B from copies of args.
  template <class B, class... Args>
  AnimatorState& AddBehaviour(Args... args) {
    behaviours.push_back([=] { return std::make_unique<B>(args...); });
    return *this;
  }
  AnimatorState& RootMotion(Vector3 velocity, Vector3 angularVelocity = {}) {
    rootVelocity = velocity;
    rootAngularVelocity = angularVelocity;
    return *this;
  }
};

struct AnimatorLayer {
  std::string name;
  std::deque<AnimatorState> states;  // a deque so references from AddState stay valid
  std::string defaultState;          // empty: the first state
  std::deque<AnimatorTransition> anyStateTransitions;  // checked before the state's own
  float defaultWeight = 1;

  AnimatorState& AddState(std::string stateName, float length = 1, bool loop = false);
  AnimatorTransition& AddAnyStateTransition(std::string destination);
  const AnimatorState* FindState(std::string_view stateName) const;
  AnimatorState* FindState(std::string_view stateName);
  int StateIndex(std::string_view stateName) const;  // -1 when absent
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string controllerName = "Controller");

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;  // layer 0, "Base Layer", always exists

  AnimatorLayer& BaseLayer() { return layers.front(); }
  AnimatorLayer& AddLayer(std::string layerName, float weight = 1);

  AnimatorController& AddFloat(std::string param, float value = 0);
  AnimatorController& AddInt(std::string param, int value = 0);
  AnimatorController& AddBool(std::string param, bool value = false);
  AnimatorController& AddTrigger(std::string param);
  const AnimatorParameter* FindParameter(std::string_view param) const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
