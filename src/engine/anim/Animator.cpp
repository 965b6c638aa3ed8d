/*
 * Runs layered animation state machines and derives root motion from the states being played.
 * Setting a controller rebuilds the runtime data, with names in transitions resolved to indices.
 * Parameter setters change values at once, while play and cross-fade calls leave one pending
 * request per layer that the next update carries out. An update advances state times, collects
 * root motion from layer 0, then ends a running fade or looks for a transition, and tells the
 * state behaviours. Enabled animators register with the scene's animator system, which updates
 * them from a copy of its list.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Stands in for the state's name in call records and warnings when the caller gave just a hash.
std::string HashName(int hash) {
  return "#" + ToText(hash);
}

// Bit for bit: -0 and 0 give different results further on, and a NaN is never equal.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A non-looping state passes the test on every update from exitTime on. A looping one with
// exitTime 0.75 passes going from 1.70 to 1.80 (floor 0 to 1) but not from 1.80 to 1.85, so if the
// conditions fail on that update the transition waits for the next cycle.
bool ExitTimeReached(const AnimatorState& s, float prev, float now, float exitTime) {
  if (!s.loop || exitTime >= 1) return now >= exitTime;
  // Looping: once per cycle, when the cycle's fraction passes exitTime.
  return std::floor(now - exitTime) > std::floor(prev - exitTime);
}

}  // namespace

std::string AnimatorCall::Text() const {
  std::string t = op + " " + name;
  // Operations without a number end after the name. The others add the value, then the layer and
  // the time where they have them; for Play the value is always 0, as both overloads record it so.
  if (op == "SetTrigger" || op == "ResetTrigger" || op == "SetController") return t;
  t += " " + ToText(value);
  if (op == "Play" || op == "CrossFade" || op == "CrossFadeInFixedTime" || op == "SetLayerWeight")
    t += " " + ToText(layer);
  if (op == "Play" || op == "CrossFade" || op == "CrossFadeInFixedTime") t += " " + ToText(time);
  return t;
}

Animator::~Animator() = default;

// --- controller ---

void Animator::SetController(AnimatorControllerRef controller) {
  // Recorded first, as the name is read from `controller` before it is moved away.
  Record("SetController", controller ? controller->name : "none");
  controller_ = std::move(controller);
  Rebind();
}

// Starts over: parameters return to their defaults, layers to their default states, and pending
// requests and running fades are dropped without any OnStateExit. Layers and parameters point into
// the controller's own lists, so they are valid just as long as it is.
void Animator::Rebind() {
  layers_.clear();
  params_.clear();
  paramHashes_.clear();
  rootMemo_.valid = false;
  warned_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    params_.push_back({&p, p.defaultFloat, p.defaultInt, p.defaultBool});
    // Kept index for index with params_, which ParameterIndex relies on.
    paramHashes_.push_back(AnimatorStringToHash(p.name));
  }
  // After the parameters: Bind looks their names up in params_.
  for (const AnimatorLayer& def : controller_->layers) {
    LayerRuntime& L = layers_.emplace_back();
    L.def = &def;
    L.weight = def.defaultWeight;
    // A default state whose name gives a negative index falls back to the first state.
    if (!def.states.empty()) L.current = std::max(def.StateIndex(def.defaultState), 0);
    Bind(def, def.anyStateTransitions, L.anyState);
    for (const AnimatorState& s : def.states) {
      // Behaviours and bound transitions are stored by state index. The factories run here, so
      // each animator has behaviour objects from its own calls.
      auto& list = L.behaviours.emplace_back();
      for (const auto& make : s.behaviours) list.push_back(make());
      Bind(def, s.transitions, L.stateTransitions.emplace_back());
    }
  }
}

void Animator::Bind(const AnimatorLayer& layer, const std::deque<AnimatorTransition>& list,
                    BoundTransitions& out) const {
  // Names that are not found stay in the list as negative indices, so entry i always belongs to
  // transition i. CheckTransitions skips such a destination and ConditionsHold fails on such a
  // parameter.
  out.clear();
  for (const AnimatorTransition& t : list) {
    BoundTransition& b = out.emplace_back();
    b.destination = layer.StateIndex(t.destination);
    for (const AnimatorCondition& c : t.conditions)
      b.parameters.push_back(ParameterIndex(AnimatorParameterId(c.parameter)));
  }
}

const Animator::BoundTransitions& Animator::Bound(const AnimatorLayer& layer,
                                                  const std::deque<AnimatorTransition>& list,
                                                  BoundTransitions& bound) {
  // Catches transitions added to or removed from the controller after binding; the comparison is
  // by number alone.
  if (bound.size() != list.size()) Bind(layer, list, bound);
  return bound;
}

// --- parameters ---

void Animator::Record(std::string_view op, std::string_view name, float value, int layer,
                      float time) {
  // With recording off nothing is kept, so LastCall and CountCalls find just the calls made while
  // it was on. Callers record before they look anything up, so calls naming a missing parameter or
  // state are kept too.
  if (!recordCalls_) return;
  calls_.push_back({std::string(op), std::string(name), value, layer, time});
}

void Animator::Warn(std::string_view name, std::string_view what) const {
  // One warning per name until the next Rebind, whatever the problem, so a call made every frame
  // does not flood the log. Without a controller it stays silent.
  if (!controller_ || warned_.count(name)) return;
  warned_.emplace(name);
  Log::Warning("Animator on " + Name() + ": parameter '" + std::string(name) + "' " +
               std::string(what));
}

int Animator::ParameterIndex(const AnimatorParameterId& id) const {
  // Equal names have equal hashes: the name is compared only where the hash matches.
  for (size_t i = 0; i < paramHashes_.size(); ++i)
    if (paramHashes_[i] == id.hash && params_[i].def->name == id.name) return static_cast<int>(i);
  // Callers take a negative index as "not found".
  return -1;
}

Animator::ParameterValue* Animator::FindValue(const AnimatorParameterId& id,
                                              AnimatorParameterType type, bool set) {
  // The lookup of the setters: a missing name or a wrong type warns and gives null, and the setter
  // then leaves everything as it was.
  const int i = ParameterIndex(id);
  if (i < 0) {
    Warn(id.name, "does not exist");
    return nullptr;
  }
  ParameterValue& v = params_[i];
  if (v.def->type != type) {
    Warn(id.name, set ? "is set with the wrong type" : "is read with the wrong type");
    return nullptr;
  }
  return &v;
}

// The lookup of the getters and of StateSpeed: it does not warn, and leaves the type check to the
// caller.
const Animator::ParameterValue* Animator::FindValue(const AnimatorParameterId& id) const {
  const int i = ParameterIndex(id);
  return i < 0 ? nullptr : &params_[i];
}

void Animator::SetFloat(const AnimatorParameterId& id, float value) {
  Record("SetFloat", id.name, value);
  if (auto* v = FindValue(id, AnimatorParameterType::Float, true)) v->f = value;
}
void Animator::SetInteger(const AnimatorParameterId& id, int value) {
  Record("SetInteger", id.name, static_cast<float>(value));
  if (auto* v = FindValue(id, AnimatorParameterType::Int, true)) v->i = value;
}
void Animator::SetBool(const AnimatorParameterId& id, bool value) {
  Record("SetBool", id.name, value ? 1.0f : 0.0f);
  if (auto* v = FindValue(id, AnimatorParameterType::Bool, true)) v->b = value;
}
// A trigger is a flag that stays up until a transition uses it or ResetTrigger lowers it; setting
// it twice before that counts once.
void Animator::SetTrigger(const AnimatorParameterId& id) {
  Record("SetTrigger", id.name);
  if (auto* v = FindValue(id, AnimatorParameterType::Trigger, true)) v->b = true;
}
void Animator::ResetTrigger(const AnimatorParameterId& id) {
  Record("ResetTrigger", id.name);
  if (auto* v = FindValue(id, AnimatorParameterType::Trigger, true)) v->b = false;
}

// Like the other getters, gives the zero value when the parameter is missing or of another type.
float Animator::GetFloat(const AnimatorParameterId& id) const {
  const ParameterValue* v = FindValue(id);
  return v && v->def->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(const AnimatorParameterId& id) const {
  const ParameterValue* v = FindValue(id);
  return v && v->def->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::GetBool(const AnimatorParameterId& id) const {
  const ParameterValue* v = FindValue(id);
  return v && v->def->type == AnimatorParameterType::Bool && v->b;
}
bool Animator::GetTrigger(const AnimatorParameterId& id) const {
  const ParameterValue* v = FindValue(id);
  return v && v->def->type == AnimatorParameterType::Trigger && v->b;
}
bool Animator::HasParameter(const AnimatorParameterId& id) const {
  return FindValue(id) != nullptr;
}
int Animator::ParameterCount() const {
  return static_cast<int>(params_.size());
}

// --- requests ---

bool Animator::Resolve(int stateHash, int layer, int& outLayer, int& outState) const {
  // A negative layer searches all layers in order and takes the first match; a layer past the end
  // matches nothing. On failure the outputs keep their old values.
  for (int l = 0; l < LayerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    const AnimatorLayer& def = *layers_[l].def;
    for (size_t s = 0; s < def.states.size(); ++s) {
      const std::string& n = def.states[s].name;
      // A state answers to its short name and to "Layer.State".
      if (AnimatorStringToHash(n) == stateHash ||
          AnimatorStringToHash(def.name + "." + n) == stateHash) {
        outLayer = l;
        outState = static_cast<int>(s);
        return true;
      }
    }
  }
  return false;
}

void Animator::Enqueue(std::string_view what, int stateHash, int layer, float time, float duration,
                       bool fixed, bool crossFade) {
  // Nothing changes state here: the request waits in the layer for UpdateLayer, so the state info
  // still shows the old state right after Play.
  if (!controller_) return;
  int l = -1, s = -1;
  if (!Resolve(stateHash, layer, l, s)) {
    Log::Warning("Animator on " + Name() + ": state '" + std::string(what) +
                 "' not found on layer " + ToText(layer));
    return;
  }
  LayerRuntime& L = layers_[l];
  L.hasRequest = true;  // the last request before the update wins
  // Cleared, so that no duration of an earlier request carries over into this one.
  L.request = {};
  L.request.state = s;
  L.request.time = time;
  L.request.crossFade = crossFade;
  L.request.fixedDuration = fixed;
  if (fixed) {
    L.request.duration = duration;
    // A fixed time offset is seconds into the destination.
    const float len = L.def->states[s].length;
    // An offset of 0.5 s into a 2 s state becomes 0.25. The keep-time marker must pass through
    // unchanged, since UpdateLayer tests for it.
    if (time != kAnimatorKeepTime) L.request.time = len > 0 ? time / len : 0;
  } else {
    // Left as a fraction: the state it is measured against may still change before the request is
    // carried out.
    L.request.normalizedDuration = duration;
  }
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Record("Play", state, 0, layer, normalizedTime);
  Enqueue(state, AnimatorStringToHash(state), layer, normalizedTime, 0, false, false);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  // Recorded as "#" and the hash, so a search of the records by state name does not find this
  // call.
  Record("Play", HashName(stateHash), 0, layer, normalizedTime);
  Enqueue(HashName(stateHash), stateHash, layer, normalizedTime, 0, false, false);
}
void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
  Record("CrossFade", state, normalizedDuration, layer, normalizedTimeOffset);
  Enqueue(state, AnimatorStringToHash(state), layer, normalizedTimeOffset, normalizedDuration,
          false, true);
}
void Animator::CrossFade(int stateHash, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
  Record("CrossFade", HashName(stateHash), normalizedDuration, layer, normalizedTimeOffset);
  Enqueue(HashName(stateHash), stateHash, layer, normalizedTimeOffset, normalizedDuration, false,
          true);
}
void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float fixedTimeOffset) {
  // Both the fade and the offset are in seconds here; Enqueue turns the offset into a fraction of
  // the destination.
  Record("CrossFadeInFixedTime", state, seconds, layer, fixedTimeOffset);
  Enqueue(state, AnimatorStringToHash(state), layer, fixedTimeOffset, seconds, true, true);
}
void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer,
                                    float fixedTimeOffset) {
  Record("CrossFadeInFixedTime", HashName(stateHash), seconds, layer, fixedTimeOffset);
  Enqueue(HashName(stateHash), stateHash, layer, fixedTimeOffset, seconds, true, true);
}

// --- queries ---

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  // A bad layer or state gives a default info rather than an error.
  if (layer < 0 || layer >= LayerCount() || state < 0) return info;
  const AnimatorLayer& def = *layers_[layer].def;
  const AnimatorState& s = def.states[state];
  info.name = s.name;
  info.fullPath = def.name + "." + s.name;
  info.fullPathHash = AnimatorStringToHash(info.fullPath);
  info.shortNameHash = AnimatorStringToHash(s.name);
  info.tagHash = AnimatorStringToHash(s.tag);
  info.normalizedTime = time;
  info.length = s.length;
  info.speed = s.speed;
  // Divides the state's own speed back out: speed 2 with a parameter of 1.5 runs at 3 and reports
  // 1.5. A speed of 0 is divided by 1 instead and reports 0.
  info.speedMultiplier = StateSpeed(s) / (s.speed != 0 ? s.speed : 1.0f);
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  // During a fade this is still the state being left; the destination becomes current in
  // EndTransition.
  const LayerRuntime& L = layers_[layer];
  return Info(layer, L.current, L.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const LayerRuntime& L = layers_[layer];
  return L.next < 0 ? AnimatorStateInfo{} : Info(layer, L.next, L.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layer)) return info;
  const LayerRuntime& L = layers_[layer];
  const AnimatorLayer& def = *L.def;
  const std::string& from = def.states[L.current].name;
  const std::string& to = def.states[L.next].name;
  info.name = from + " -> " + to;
  // The hash is of the full form "Layer.From -> Layer.To", unlike the shorter name above.
  info.nameHash = AnimatorStringToHash(def.name + "." + from + " -> " + def.name + "." + to);
  info.duration = L.transitionDuration;
  info.normalizedTime = L.transitionDuration > 0 ? L.transitionElapsed / L.transitionDuration : 1;
  info.anyState = L.transitionAnyState;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[layer].next >= 0;
}

// A negative layer asks whether any layer has the state.
bool Animator::HasState(int layer, int stateHash) const {
  int l = -1, s = -1;
  return Resolve(stateHash, layer, l, s);
}

std::string Animator::GetLayerName(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[layer].def->name : std::string();
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (int l = 0; l < LayerCount(); ++l)
    if (layers_[l].def->name == name) return l;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Recorded even for a layer that does not exist, then with an empty name.
  Record("SetLayerWeight", GetLayerName(layer), weight, layer);
  if (layer >= 0 && layer < LayerCount()) layers_[layer].weight = weight;
}

// Scales the time step of the next updates, and with it states, fades and root motion alike.
void Animator::SetSpeed(float speed) {
  Record("SetSpeed", "", speed);
  speed_ = speed;
}

void Animator::SetApplyRootMotion(bool apply) {
  Record("SetApplyRootMotion", "", apply ? 1.0f : 0.0f);
  applyRootMotion_ = apply;
}

// Searches from the newest call back; an empty name matches any. The pointer leads into calls_, so
// it should not be kept while more calls are recorded.
const AnimatorCall* Animator::LastCall(std::string_view op, std::string_view name) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->op == op && (name.empty() || it->name == name)) return &*it;
  return nullptr;
}

int Animator::CountCalls(std::string_view op, std::string_view name) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AnimatorCall& c) {
    return c.op == op && (name.empty() || c.name == name);
  }));
}

// --- update ---

float Animator::StateSpeed(const AnimatorState& s) const {
  // Stays 1 when the state names no speed parameter or one the controller lacks.
  float multiplier = 1;
  if (!s.speedParameter.empty())
    if (const ParameterValue* v = FindValue(AnimatorParameterId(s.speedParameter)))
      multiplier = v->f;
  return s.speed * multiplier;
}

float Animator::AdvanceTime(const AnimatorState& s, float time, float dt) const {
  // Without a length there is nothing to divide by: the state counts as played through at once, so
  // an exit time up to 1 is reached.
  if (s.length <= 0) return std::max(time, 1.0f);
  // Time is counted in state lengths and not wrapped: 0.02 s in a 2 s state at speed 1 adds 0.01,
  // and 2.25 is a quarter into the third cycle.
  return time + dt * StateSpeed(s) / s.length;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const BoundTransition& bound) const {
  // All conditions must hold, and an empty list holds.
  for (size_t k = 0; k < t.conditions.size(); ++k) {
    const AnimatorCondition& c = t.conditions[k];
    // An unknown parameter fails the transition in every mode, IfNot included.
    if (bound.parameters[k] < 0) return false;
    const ParameterValue* v = &params_[bound.parameters[k]];
    const bool isInt = v->def->type == AnimatorParameterType::Int;
    const float num = isInt ? static_cast<float>(v->i) : v->f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v->b;
        break;
      case ConditionMode::IfNot:
        ok = !v->b;
        break;
      case ConditionMode::Greater:
        ok = num > c.threshold;
        break;
      case ConditionMode::Less:
        ok = num < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = num == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = num != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called once a transition is taken, so a trigger stays up while another condition still fails.
// Parameters are shared by the layers, which update in order: a trigger used by layer 0 is already
// down when layer 1 looks at it.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    for (ParameterValue& v : params_)
      if (v.def->name == c.parameter && v.def->type == AnimatorParameterType::Trigger) v.b = false;
}

void Animator::Enter(int layer, int state) {
  // Reads the layer's current time, so the caller must have made `state` current first.
  const AnimatorStateInfo info = Info(layer, state, layers_[layer].currentTime);
  for (auto& b : layers_[layer].behaviours[state]) b->OnStateEnter(*this, info, layer);
}

// Takes the time as an argument because the layer has already moved on to the next state when this
// runs.
void Animator::Exit(int layer, int state, float time) {
  const AnimatorStateInfo info = Info(layer, state, time);
  for (auto& b : layers_[layer].behaviours[state]) b->OnStateExit(*this, info, layer);
}

void Animator::SwitchTo(int layer, int state, float time) {
  LayerRuntime& L = layers_[layer];
  const int old = L.current;
  const float oldTime = L.currentTime;
  // The new state is in place before the callbacks, so a behaviour that asks for the current state
  // sees the new one, while Exit still gets the old state's final time. Switching to the same
  // state runs both callbacks.
  L.current = state;
  L.currentTime = time;
  Exit(layer, old, oldTime);
  Enter(layer, state);
}

void Animator::BeginTransition(int layer, int state, float time, float seconds, bool anyState) {
  LayerRuntime& L = layers_[layer];
  // The source stays current until the fade ends, so OnStateEnter of the destination comes before
  // OnStateExit of the source.
  L.next = state;
  L.nextTime = time;
  L.transitionElapsed = 0;
  L.transitionDuration = seconds;
  L.transitionAnyState = anyState;
  // Built from `time` instead of calling Enter, which would report the source's current time.
  const AnimatorStateInfo info = Info(layer, state, time);
  for (auto& b : L.behaviours[state]) b->OnStateEnter(*this, info, layer);
}

void Animator::EndTransition(int layer) {
  LayerRuntime& L = layers_[layer];
  const int old = L.current;
  const float oldTime = L.currentTime;
  // The destination keeps the time it reached during the fade. It was told OnStateEnter when the
  // fade began, so just the source hears anything here.
  L.current = L.next;
  L.currentTime = L.nextTime;
  L.next = -1;
  Exit(layer, old, oldTime);
}

bool Animator::CheckTransitions(int layer, float prevTime) {
  LayerRuntime& L = layers_[layer];
  const AnimatorLayer& def = *L.def;
  const AnimatorState& cur = def.states[L.current];
  auto tryList = [&](const std::deque<AnimatorTransition>& list, BoundTransitions& boundList,
                     bool anyState) {
    // Refers to boundList itself, so the rebinding further down shows through it.
    const BoundTransitions& bound = Bound(def, list, boundList);
    size_t i = 0;
    for (auto it = list.begin(); it != list.end(); ++it, ++i) {
      const AnimatorTransition& t = *it;
      const int dest = bound[i].destination;
      // The destination's name was not found on this layer.
      if (dest < 0) continue;
      // Otherwise an any-state transition whose conditions stay true would restart its own state
      // again and again.
      if (anyState && !t.canTransitionToSelf && dest == L.current) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every update
      if (t.hasExitTime && !ExitTimeReached(cur, prevTime, L.currentTime, t.exitTime)) continue;
      // Conditions added since binding: bound again.
      if (bound[i].parameters.size() != t.conditions.size()) Bind(def, list, boundList);
      if (!ConditionsHold(t, bound[i])) continue;
      // Before the switch, so that a trigger set again by a state callback survives for a later
      // transition.
      ConsumeTriggers(t);
      // A relative duration is a fraction of the state being left: 0.25 of a 2 s state fades for
      // 0.5 s.
      const float seconds = t.hasFixedDuration ? t.duration : t.duration * cur.length;
      if (seconds <= 0)
        SwitchTo(layer, dest, t.offset);
      else
        BeginTransition(layer, dest, t.offset, seconds, anyState);
      return true;
    }
    return false;
  };
  // Any-state transitions come first, then the state's own, each in list order. The first that
  // passes wins, so a check starts one at most.
  return tryList(def.anyStateTransitions, L.anyState, true) ||
         tryList(cur.transitions, L.stateTransitions[L.current], false);
}

void Animator::AccumulateRootMotion(float dt) {
  const LayerRuntime& L = layers_[0];
  const AnimatorLayer& def = *L.def;
  const AnimatorState& cur = def.states[L.current];
  const float curSpeed = StateSpeed(cur);
  Vector3 v = cur.rootVelocity * curSpeed;
  Vector3 w = cur.rootAngularVelocity * curSpeed;
  if (L.next >= 0) {
    const AnimatorState& next = def.states[L.next];
    const float nextSpeed = StateSpeed(next);
    // How far the fade had come before this step, as UpdateLayer adds the step afterwards: the
    // first step of a fade is all source.
    const float k = L.transitionDuration > 0 ? L.transitionElapsed / L.transitionDuration : 1;
    v = Vector3::LerpUnclamped(v, next.rootVelocity * nextSpeed, k);
    w = Vector3::LerpUnclamped(w, next.rootAngularVelocity * nextSpeed, k);
  }
  const Quaternion r = GetTransform().Rotation();
  const Vector3 move = v * dt;
  const Vector3 turn = w * dt;
  // Steady motion gives the same inputs on each update, so the rotation products are worked out
  // again only when an input changes.
  RootMotionMemo& m = rootMemo_;
  if (!m.valid || !SameBits(m.rotation, r) || !SameBits(m.move, move) || !SameBits(m.turn, turn)) {
    m.valid = true;
    m.rotation = r;
    m.move = move;
    m.turn = turn;
    m.deltaPosition = r * move;
    // Turns the local turn into a world-space one: ApplyBuiltinRootMotion multiplies it from the
    // left, and (r * turn * inverse r) * r leaves r * turn.
    m.deltaRotation = r * Quaternion::Euler(turn) * Quaternion::Inverse(r);
  }
  deltaPosition_ = m.deltaPosition;
  deltaRotation_ = m.deltaRotation;
}

void Animator::UpdateLayer(int layer, float dt) {
  LayerRuntime& L = layers_[layer];
  if (L.current < 0) return;
  // The first state's OnStateEnter waits for the first update instead of running inside Rebind.
  if (!L.entered) {
    L.entered = true;
    Enter(layer, L.current);
  }
  if (L.hasRequest) {
    // Cleared and copied before any callback runs, so a Play made from a callback becomes a new
    // request for the next update.
    L.hasRequest = false;
    const Request r = L.request;
    if (L.next >= 0) EndTransition(layer);  // a new request cuts a running cross-fade short
    // An explicit time restarts even the current state. With the keep-time marker, playing the
    // current state changes nothing and another state starts from 0.
    if (!r.crossFade) {
      if (r.time != kAnimatorKeepTime)
        SwitchTo(layer, r.state, r.time);
      else if (r.state != L.current)
        SwitchTo(layer, r.state, 0);
    } else {
      const float time = r.time == kAnimatorKeepTime ? 0.0f : r.time;
      // Measured against the state that is current now, which EndTransition above may just have
      // changed.
      const float seconds =
          r.fixedDuration ? r.duration : r.normalizedDuration * L.def->states[L.current].length;
      if (seconds <= 0)
        SwitchTo(layer, r.state, time);
      else
        BeginTransition(layer, r.state, time, seconds, false);
    }
    // This also skips root motion, transition checks and OnStateUpdate for the layer.
    return;  // the requested times hold for this update
  }

  // Kept for CheckTransitions, which needs both ends of the step to see a looping state pass its
  // exit time.
  const float prev = L.currentTime;
  L.currentTime = AdvanceTime(L.def->states[L.current], prev, dt);
  if (L.next >= 0) L.nextTime = AdvanceTime(L.def->states[L.next], L.nextTime, dt);
  // Before any state change below, so the motion belongs to the states that played during this
  // step.
  if (layer == 0) AccumulateRootMotion(dt);

  // No transition is looked for during a fade, so a request alone can cut one short. The update
  // that ends a fade does not look for one either.
  if (L.next >= 0) {
    L.transitionElapsed += dt;
    if (L.transitionElapsed >= L.transitionDuration) EndTransition(layer);
  } else {
    CheckTransitions(layer, prev);
  }

  // The state info holds strings: built only for a state with behaviours to tell.
  if (L.behaviours[L.current].empty()) return;
  // Uses the state that is current after the checks above: one switched to without a fade gets
  // OnStateUpdate in the update that entered it, while a fade's destination gets none until the
  // fade ends.
  const AnimatorStateInfo info = Info(layer, L.current, L.currentTime);
  for (auto& b : L.behaviours[L.current]) b->OnStateUpdate(*this, info, layer);
}

void Animator::UpdateAnimator(float dt) {
  // Reset each time, so an update in which layer 0 adds no motion reports none.
  deltaPosition_ = Vector3::Zero();
  deltaRotation_ = Quaternion::Identity();
  if (!controller_) return;
  const float animDt = dt * speed_;
  for (int l = 0; l < LayerCount(); ++l) UpdateLayer(l, animDt);

  // The deltas are worked out even when they are not applied.
  if (!applyRootMotion_) return;
  // A copy (a call may add components), in a buffer kept between frames; taken out while in
  // use, so a nested update makes its own.
  std::vector<Component*> hooks;
  hooks.swap(hookScratch_);
  hooks.clear();
  for (const auto& c : GetGameObject().Components()) hooks.push_back(c.get());
  for (Component* c : hooks)
    if (!c->IsDestroyed() && c->IsActiveAndEnabled()) c->OnAnimatorMove();
  hookScratch_.swap(hooks);
  // After the hooks, so they see the transform before the built-in motion moves it.
  if (!rootMotionByScript_) ApplyBuiltinRootMotion();
}

void Animator::ApplyBuiltinRootMotion() {
  Transform& t = GetTransform();
  // Zero motion does not write to the transform at all.
  if (deltaPosition_ != Vector3::Zero()) t.SetPosition(t.Position() + deltaPosition_);
  if (deltaRotation_ != Quaternion::Identity()) t.SetRotation(deltaRotation_ * t.Rotation());
}

// --- registration ---

void Animator::OnEnable() {
  GetScene().System<AnimatorSystem>().Register(this);
  registered_ = true;
}

void Animator::OnDisable() {
  if (!registered_) return;
  // A lookup that may give null: with no system left there is no list to leave.
  if (auto* s = GetScene().FindSystem<AnimatorSystem>()) s->Unregister(this);
  registered_ = false;
}

void AnimatorSystem::Register(Animator* a) {
  Handle<Animator> h(a);
  // Registering twice has no effect, so an animator is updated once per frame. The order of
  // registration is the order of update.
  if (std::find(animators_.begin(), animators_.end(), h) == animators_.end())
    animators_.push_back(h);
}

void AnimatorSystem::Unregister(Animator* a) {
  Handle<Animator> h(a);
  animators_.erase(std::remove(animators_.begin(), animators_.end(), h), animators_.end());
}

void AnimatorSystem::OnAnimatorUpdate(float dt) {
  // Copy: state callbacks may enable or disable animators. The buffer is kept between frames.
  std::vector<Handle<Animator>> list;
  list.swap(scratch_);
  list.assign(animators_.begin(), animators_.end());
  const float unscaled = scene_.GetTime().unscaledDeltaTime;
  for (const Handle<Animator>& h : list) {
    Animator* a = h.Get();
    // An earlier animator's callback may have destroyed or disabled this one since the copy was
    // made. One enabled meanwhile is not in the copy and waits for the next update.
    if (!a || a->IsDestroyed() || !a->IsActiveAndEnabled()) continue;
    a->UpdateAnimator(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
  }
  // Drops handles whose animator is gone, after the loop.
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [](const Handle<Animator>& h) { return !h; }),
                   animators_.end());
  // Emptied but with its memory kept, then handed back for the next frame.
  list.clear();
  scratch_.swap(list);
}

}  // namespace engine
