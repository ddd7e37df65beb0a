/*
 * Collects the description of an animated thing by name: states, parameters and transitions are
 * appended to their containers and never removed here, so an index found once stays valid. States
 * and transitions are returned by reference for further chained setup, while parameters are
 * complete when added. Transitions keep state names rather than indexes and are not checked
 * against the states, so either may be added first. Name lookups are linear scans in the order of
 * adding.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// The condition joins those already in the list, and returning the transition itself lets calls
// chain, as in If("run").Duration(0.2f). A bool or trigger has nothing to compare, hence the
// threshold of 0.
AnimatorTransition& AnimatorTransition::If(std::string p) {
  conditions.push_back({AnimatorConditionMode::If, std::move(p), 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string p) {
  conditions.push_back({AnimatorConditionMode::IfNot, std::move(p), 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::Greater(std::string p, float v) {
  conditions.push_back({AnimatorConditionMode::Greater, std::move(p), v});
  return *this;
}
AnimatorTransition& AnimatorTransition::Less(std::string p, float v) {
  conditions.push_back({AnimatorConditionMode::Less, std::move(p), v});
  return *this;
}
// The int goes into the float threshold shared with Greater and Less, which holds whole numbers
// exactly up to 16777216.
AnimatorTransition& AnimatorTransition::Equals(std::string p, int v) {
  conditions.push_back({AnimatorConditionMode::Equals, std::move(p), static_cast<float>(v)});
  return *this;
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, int v) {
  conditions.push_back({AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(v)});
  return *this;
}
// Calling this is what switches the exit time on. A negative time becomes 0.
AnimatorTransition& AnimatorTransition::ExitTime(float t) {
  hasExitTime = true;
  exitTime = std::max(0.0f, t);
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float s) {
  duration = std::max(0.0f, s);
  return *this;
}
AnimatorTransition& AnimatorTransition::Offset(float t) {
  offset = std::max(0.0f, t);
  return *this;
}
AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool v) {
  canTransitionToSelf = v;
  return *this;
}

// A repeated name is warned about but still stored, and FindState then returns the earlier state.
AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
  if (FindState(name) >= 0) LogWarning("Animator state added twice: " + name);
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  _states.push_back(std::move(s));
  if (_defaultState < 0) _defaultState = 0;
  return _states.back();
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClip clip) {
  return AddState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
}

// Thresholds given as 1, 0, 0.5 are stored as 0, 0.5, 1, and equal ones keep their given order.
// Motions without a clip are dropped; if none is left, isBlend() is false and the state has no
// clip either.
AnimatorState& AnimatorController::AddBlendState(std::string name, std::string parameter,
                                                 std::vector<BlendMotion> motions) {
  std::stable_sort(motions.begin(), motions.end(),
                   [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
  std::erase_if(motions, [](const BlendMotion& m) { return !m.clip; });
  AnimatorState& s = AddState(std::move(name), nullptr);
  s.blendParameter = std::move(parameter);
  s.blendMotions = std::move(motions);
  return s;
}

// An unknown name leaves the previous default in place, so the states must be added first.
void AnimatorController::SetDefaultState(const std::string& name) {
  int i = FindState(name);
  if (i < 0) LogWarning("Animator state does not exist: " + name);
  else _defaultState = i;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  _transitions.push_back(std::move(t));
  return _transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

// Unlike a repeated state, a repeated parameter is dropped: the first type and default stay.
void AnimatorController::AddParameter(AnimatorParameter p) {
  if (FindParameter(p.name) >= 0) {
    LogWarning("Animator parameter added twice: " + p.name);
    return;
  }
  _parameters.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string name, float v) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::Float;
  p.defaultFloat = v;
  AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string name, int v) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::Int;
  p.defaultInt = v;
  AddParameter(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool v) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::Bool;
  p.defaultBool = v;
  AddParameter(std::move(p));
}

void AnimatorController::AddTrigger(std::string name) {
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = AnimatorParameterType::Trigger;
  AddParameter(std::move(p));
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns the index in the order of adding, or -1 for an unknown name.
int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
