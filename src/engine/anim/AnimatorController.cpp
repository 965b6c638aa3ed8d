/*
 * Builds an animation state machine piece by piece and finds its parts by name. Each adder appends
 * to the end of its list without looking for a name already in use, so call order fixes the
 * indices and a search returns the earliest match. Layer, state and transition adders return the
 * new element for further setup; parameter adders return the controller so that calls chain.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorState& AnimatorLayer::AddState(std::string stateName, float length, bool loop) {
  states.push_back({});
  AnimatorState& s = states.back();
  s.name = std::move(stateName);
  s.length = length;
  s.loop = loop;
  return s;
}

// The destination is kept as a name and not looked up here, so the state may be added later.
AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination) {
  anyStateTransitions.push_back({});
  anyStateTransitions.back().destination = std::move(destination);
  return anyStateTransitions.back();
}

// With states Idle, Run, Run, "Run" gives 1; the state at 2 can't be reached by name.
int AnimatorLayer::StateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const {
  const int i = StateIndex(stateName);
  return i < 0 ? nullptr : &states[i];
}

AnimatorState* AnimatorLayer::FindState(std::string_view stateName) {
  const int i = StateIndex(stateName);
  return i < 0 ? nullptr : &states[i];
}

// BaseLayer() takes layers.front(), which needs this first layer to exist.
AnimatorController::AnimatorController(std::string controllerName)
    : name(std::move(controllerName)) {
  AddLayer("Base Layer");
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
  layers.push_back({});
  layers.back().name = std::move(layerName);
  layers.back().defaultWeight = weight;
  return layers.back();
}

AnimatorController& AnimatorController::AddFloat(std::string param, float value) {
  AnimatorParameter p{std::move(param), AnimatorParameterType::Float};
  p.defaultFloat = value;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddInt(std::string param, int value) {
  AnimatorParameter p{std::move(param), AnimatorParameterType::Int};
  p.defaultInt = value;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string param, bool value) {
  AnimatorParameter p{std::move(param), AnimatorParameterType::Bool};
  p.defaultBool = value;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string param) {
  parameters.push_back({std::move(param), AnimatorParameterType::Trigger});
  return *this;
}

// The pointer goes into a vector, so adding another parameter may invalidate it.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view param) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == param) return &p;
  return nullptr;
}

}  // namespace engine
