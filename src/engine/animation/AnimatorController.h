#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If: a bool is true or a trigger is set. Greater/Less compare floats and ints with the
// threshold; Equals/NotEqual compare ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

// From one state (or from any state) to another, when every condition holds and, with an exit
// time, once the source state's normalized time reaches it (below 1 on a looping state: at that
// fraction of each loop). Triggers in the conditions are used up when it is taken. A transition
// with neither conditions nor exit time is never taken.
struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds of cross-fade
  float offset = 0;    // normalized time the destination starts at
  bool canTransitionToSelf = true;  // any-state transitions only

  AnimatorTransition& If(std::string parameter);
  AnimatorTransition& IfNot(std::string parameter);
  AnimatorTransition& Greater(std::string parameter, float threshold);
  AnimatorTransition& Less(std::string parameter, float threshold);
  AnimatorTransition& Equals(std::string parameter, int value);
  AnimatorTransition& NotEqual(std::string parameter, int value);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& Duration(float seconds);
  AnimatorTransition& Offset(float normalizedTime);
  AnimatorTransition& CanTransitionToSelf(bool value);
};

// One clip of a 1D blend, used fully at its threshold of the blend parameter.
struct BlendMotion {
  float threshold = 0;
  std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::shared_ptr<const AnimationClip> clip;
  // A 1D blend instead of one clip: the two motions around the parameter's value mix.
  std::string blendParameter;
  std::vector<BlendMotion> blendMotions;  // sorted by threshold
  float speed = 1;
  // Properties this state does not animate go back to their values from before animation.
  bool writeDefaults = true;

  bool isBlend() const { return !blendMotions.empty(); }
  AnimatorState& SetSpeed(float s) { speed = s; return *this; }
  AnimatorState& SetTag(std::string t) { tag = std::move(t); return *this; }
  AnimatorState& SetWriteDefaults(bool w) { writeDefaults = w; return *this; }
};

// The shared description of an animated thing: states, parameters and transitions. Build it
// whole, then hand it to animators (they keep a shared pointer and never change it).
class AnimatorController {
 public:
  // The first state added is the default one.
  AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
  AnimatorState& AddState(std::string name, AnimationClip clip);
  AnimatorState& AddBlendState(std::string name, std::string parameter, std::vector<BlendMotion> motions);
  void SetDefaultState(const std::string& name);

  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);

  void AddFloat(std::string name, float defaultValue = 0);
  void AddInt(std::string name, int defaultValue = 0);
  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name);

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  int defaultState() const { return _defaultState; }
  const std::deque<AnimatorState>& states() const { return _states; }
  const std::deque<AnimatorTransition>& transitions() const { return _transitions; }
  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }

 private:
  void AddParameter(AnimatorParameter p);
  // Deques keep the references handed out valid while more are added.
  std::deque<AnimatorState> _states;
  std::deque<AnimatorTransition> _transitions;
  std::vector<AnimatorParameter> _parameters;
  int _defaultState = -1;
};

}  // namespace engine
