// The animator component: plays an AnimatorController, keeps its parameters, answers state
// queries and produces root motion.
//
// Timing: Play and CrossFade only record a request. The scene's animator update (once per frame,
// after Update, the scene systems' update and the routines) applies it, so a query made in the
// same step still sees the old state. In that update, in order per layer: the default state's
// first enter; the pending request (a state played or cross-faded to holds its requested time in
// this update); otherwise the state times advance, a running cross-fade progresses or ends, and
// the state's transitions are checked (one per layer and update). Then root motion: with
// applyRootMotion on, every enabled component of the object gets OnAnimatorMove, and unless one
// of them declared SetRootMotionHandledByScript(true) the animator itself moves the transform by
// DeltaPosition() and DeltaRotation().
//
// Every setter and command is written to Calls() so that tests can read what game code asked for,
// with or without a controller.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// "Keep the current time" for Play; 0 for a state that is not already playing.
inline constexpr float kAnimatorKeepTime = -std::numeric_limits<float>::infinity();

struct AnimatorStateInfo {
  std::string name;      // short name, "Idle"
  std::string fullPath;  // "Base Layer.Idle"
  int fullPathHash = 0;
  int shortNameHash = 0;
  int tagHash = 0;
  float normalizedTime = 0;  // whole part counts finished cycles
  float length = 0;          // seconds
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;

  // True for the short name or the full path.
  bool IsName(std::string_view n) const {
    const int h = AnimatorStringToHash(n);
    return h == fullPathHash || h == shortNameHash;
  }
  bool IsTag(std::string_view tag) const { return AnimatorStringToHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
  std::string name;  // "Idle -> Run" (short names)
  int nameHash = 0;  // hash of "Base Layer.Idle -> Base Layer.Run"
  int userNameHash = 0;
  float normalizedTime = 0;  // progress 0..1
  float duration = 0;        // seconds
  bool anyState = false;

  bool IsName(std::string_view n) const { return n == name || AnimatorStringToHash(n) == nameHash; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// One entry of the call record.
struct AnimatorCall {
  std::string op;    // "SetFloat", "SetBool", "SetInteger", "SetTrigger", "ResetTrigger", "Play",
                     // "CrossFade", "CrossFadeInFixedTime", "SetSpeed", "SetApplyRootMotion",
                     // "SetLayerWeight", "SetController"
  std::string name;  // parameter or state (a hash is written as "#123")
  float value = 0;   // the value, duration or speed
  int layer = -1;
  float time = 0;            // normalised or fixed time offset
  std::string Text() const;  // "SetFloat SpeedMultiplier 1", "CrossFade Jump 0 -1 0"
};

class Animator : public Behaviour {
  ENGINE_COMPONENT(Animator)
 public:
  Animator() = default;
  explicit Animator(AnimatorControllerRef controller) { SetController(std::move(controller)); }
  ~Animator() override;

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // --- Controller ---
  void SetController(AnimatorControllerRef controller);
  const AnimatorControllerRef& Controller() const { return controller_; }
  bool HasController() const { return controller_ != nullptr; }
  // Back to the default states and parameter defaults.
  void Rebind();

  // --- Parameters (unknown names warn once per animator and name, and do nothing) ---
  // Each call also takes an AnimatorParameterId, whose name is not hashed again.
  void SetFloat(std::string_view name, float value) { SetFloat(AnimatorParameterId(name), value); }
  void SetInteger(std::string_view name, int value) {
    SetInteger(AnimatorParameterId(name), value);
  }
  void SetBool(std::string_view name, bool value) { SetBool(AnimatorParameterId(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(AnimatorParameterId(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorParameterId(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(AnimatorParameterId(name)); }
  int GetInteger(std::string_view name) const { return GetInteger(AnimatorParameterId(name)); }
  bool GetBool(std::string_view name) const { return GetBool(AnimatorParameterId(name)); }
  // Still set, not yet consumed.
  bool GetTrigger(std::string_view name) const { return GetTrigger(AnimatorParameterId(name)); }
  bool HasParameter(std::string_view name) const { return HasParameter(AnimatorParameterId(name)); }
  void SetFloat(const AnimatorParameterId& id, float value);
  void SetInteger(const AnimatorParameterId& id, int value);
  void SetBool(const AnimatorParameterId& id, bool value);
  void SetTrigger(const AnimatorParameterId& id);
  void ResetTrigger(const AnimatorParameterId& id);
  float GetFloat(const AnimatorParameterId& id) const;
  int GetInteger(const AnimatorParameterId& id) const;
  bool GetBool(const AnimatorParameterId& id) const;
  bool GetTrigger(const AnimatorParameterId& id) const;
  bool HasParameter(const AnimatorParameterId& id) const;
  int ParameterCount() const;

  // --- Playback (deferred to the animator update; layer -1: the first layer with that state) ---
  void Play(std::string_view state, int layer = -1, float normalizedTime = kAnimatorKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kAnimatorKeepTime);
  // Duration as a fraction of the current state's length; time offset normalised.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                 float normalizedTimeOffset = 0);
  void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                 float normalizedTimeOffset = 0);
  // Duration and time offset in seconds.
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                            float fixedTimeOffset = 0);
  void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1,
                            float fixedTimeOffset = 0);

  // --- Queries ---
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty outside a transition
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, int stateHash) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- Playback speed and update ---
  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Advances by dt seconds (the system passes the frame's time for the update mode).
  void UpdateAnimator(float dt);

  // --- Root motion ---
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply);
  // A component whose OnAnimatorMove moves the object itself (or not) declares it here.
  void SetRootMotionHandledByScript(bool handled) { rootMotionByScript_ = handled; }
  bool RootMotionHandledByScript() const { return rootMotionByScript_; }
  // This update's root motion in world space.
  Vector3 DeltaPosition() const { return deltaPosition_; }
  Quaternion DeltaRotation() const { return deltaRotation_; }
  // Moves the transform by this update's root motion (for OnAnimatorMove handlers).
  void ApplyBuiltinRootMotion();

  // --- Call record ---
  const std::vector<AnimatorCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // On by default. A long headless run switches it off: the record grows with every call.
  void SetRecordCalls(bool on) { recordCalls_ = on; }
  bool RecordsCalls() const { return recordCalls_; }
  // The last call with this op (and name, when given), or null.
  const AnimatorCall* LastCall(std::string_view op, std::string_view name = {}) const;
  int CountCalls(std::string_view op, std::string_view name = {}) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Request {
    int state = -1;
    float time = 0;      // normalised, or kAnimatorKeepTime
    float duration = 0;  // seconds (resolved when applied when normalised)
    float normalizedDuration = 0;
    bool fixedDuration = true;
    bool crossFade = false;
  };
  // A transition's destination state and its conditions' parameters (indices into params_, -1
  // for none), looked up by name once when the controller is bound instead of every update.
  struct BoundTransition {
    int destination = -1;
    std::vector<int> parameters;
  };
  using BoundTransitions = std::vector<BoundTransition>;
  struct LayerRuntime {
    const AnimatorLayer* def = nullptr;
    BoundTransitions anyState;
    std::vector<BoundTransitions> stateTransitions;  // per state
    int current = -1;
    float currentTime = 0;  // normalised
    int next = -1;
    float nextTime = 0;
    float transitionElapsed = 0;  // seconds
    float transitionDuration = 0;
    bool transitionAnyState = false;
    bool entered = false;
    bool hasRequest = false;
    Request request;
    float weight = 1;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
  };
  struct ParameterValue {
    const AnimatorParameter* def;
    float f = 0;
    int i = 0;
    bool b = false;
  };

  // The strings are built only while calls are recorded.
  void Record(std::string_view op, std::string_view name, float value = 0, int layer = -1,
              float time = 0);
  int ParameterIndex(const AnimatorParameterId& id) const;  // the first of that name, or -1
  ParameterValue* FindValue(const AnimatorParameterId& id, AnimatorParameterType type, bool set);
  const ParameterValue* FindValue(const AnimatorParameterId& id) const;
  void Bind(const AnimatorLayer& layer, const std::deque<AnimatorTransition>& list,
            BoundTransitions& out) const;
  // The bound list, bound again first when transitions were added since.
  const BoundTransitions& Bound(const AnimatorLayer& layer,
                                const std::deque<AnimatorTransition>& list,
                                BoundTransitions& bound);
  void Warn(std::string_view name, std::string_view what) const;
  // (layer, state) for a state hash; layer -1 searches every layer.
  bool Resolve(int stateHash, int layer, int& outLayer, int& outState) const;
  void Enqueue(std::string_view what, int stateHash, int layer, float time, float duration,
               bool fixed, bool crossFade);
  AnimatorStateInfo Info(int layer, int state, float time) const;
  float StateSpeed(const AnimatorState& s) const;  // speed x parameter multiplier
  float AdvanceTime(const AnimatorState& s, float time, float dt) const;
  bool ConditionsHold(const AnimatorTransition& t, const BoundTransition& bound) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void SwitchTo(int layer, int state, float time);
  void BeginTransition(int layer, int state, float time, float seconds, bool anyState);
  void EndTransition(int layer);
  void Enter(int layer, int state);
  void Exit(int layer, int state, float time);
  bool CheckTransitions(int layer, float prevTime);
  void UpdateLayer(int layer, float dt);
  void AccumulateRootMotion(float dt);

  AnimatorControllerRef controller_;
  std::vector<LayerRuntime> layers_;
  std::vector<ParameterValue> params_;
  std::vector<int> paramHashes_;  // params_' name hashes, scanned before any name is compared
  std::vector<AnimatorCall> calls_;
  bool recordCalls_ = true;
  mutable std::set<std::string, std::less<>> warned_;
  float speed_ = 1;
  bool applyRootMotion_ = false;
  bool rootMotionByScript_ = false;
  Vector3 deltaPosition_;
  Quaternion deltaRotation_;
  // The last root motion worked out and what it was worked out from: a runner's rotation and its
  // state's motion seldom change, and the same inputs give the same floats.
  struct RootMotionMemo {
    bool valid = false;
    Quaternion rotation;
    Vector3 move, turn;  // per update
    Vector3 deltaPosition;
    Quaternion deltaRotation;
  } rootMemo_;
  bool registered_ = false;
  std::vector<Component*> hookScratch_;  // kept so a frame's root-motion calls do not allocate
};

// Updates the scene's enabled animators once per frame, in the order they were enabled.
class AnimatorSystem : public SceneSystem {
 public:
  explicit AnimatorSystem(Scene& scene) : scene_(scene) {}
  void Register(Animator* a);
  void Unregister(Animator* a);
  void OnAnimatorUpdate(float dt) override;
  int Count() const { return static_cast<int>(animators_.size()); }

 private:
  Scene& scene_;
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<Animator>> scratch_;  // the frame's copy, kept between frames
};

}  // namespace engine
