#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Which clock drives an animator.
enum class AnimatorUpdateMode {
  Normal,        // game time (slowed by the time scale)
  UnscaledTime,  // real time
  Custom,        // a delta provider, e.g. the game's own slow-motion clock
  Manual,        // only Advance(dt)
};

// A snapshot of a state as the animator plays it.
struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  int shortNameHash = 0;
  int fullPathHash = 0;  // of "Base Layer.<name>"
  int tagHash = 0;
  float normalizedTime = 0;  // loops count in the integer part; keeps growing past 1 when not looping
  float length = 0;          // seconds of one pass at speed 1
  float speed = 1;
  bool loop = false;
  bool valid = false;

  bool IsName(const std::string& n) const;  // short or full name
  bool IsTag(const std::string& t) const { return valid && t == tag; }
};

// Plays an AnimatorController on its object, one layer. Advanced once per frame right after the
// Update pass (Engine::afterUpdate) in its chosen time base: it moves time on, takes at most one
// transition, writes the animated properties, then fires the clip events passed over.
//
// Transitions with a duration cross-fade: the source keeps playing and stays the current state
// until the fade ends (GetNextStateInfo is the destination); float properties blend linearly
// between the two, int properties (sprite frames) switch at the half, and both states' events
// fire. No transition interrupts a running one.
class Animator : public Component {
 public:
  static constexpr const char* LAYER_NAME = "Base Layer";
  static int StringToHash(const std::string& name);

  ~Animator() override;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return _controller.get(); }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;
  // Off (the default): disabling the animator resets it to the default state and parameters.
  bool keepStateOnDisable = false;
  // Sets the Custom mode with this source of frame time.
  void SetDeltaProvider(std::function<float()> provider);
  // Moves the animation on by deltaTime seconds (scaled by speed); what the modes call.
  void Advance(float deltaTime);

  // Parameters; an unknown name or the wrong type is logged and ignored.
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // also reads a trigger
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Jumps to a state (layer 0). Without a time: from the start, unless it is already playing.
  void Play(const std::string& state, float normalizedTime = -std::numeric_limits<float>::infinity());
  void Play(const std::string& state, int layer, float normalizedTime);
  // Cross-fades to a state over seconds.
  void CrossFade(const std::string& state, float seconds, float normalizedTimeOffset = 0);
  bool HasState(const std::string& name) const;

  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // Handlers of clip events by function name (several may share a name). With an owner, the
  // handler is skipped once the owner is destroyed.
  void AddEventHandler(const std::string& functionName, std::function<void(const AnimationEvent&)> handler,
                       const Object* owner = nullptr);
  void AddEventHandler(const std::string& functionName, std::function<void()> handler,
                       const Object* owner = nullptr);
  void RemoveEventHandlers(const std::string& functionName);

  // Properties other than the transform's. A float binding with a getter gets its value back
  // in states that do not animate it (write defaults).
  void BindFloat(const std::string& property, std::function<void(float)> setter, std::function<float()> getter = {});
  void BindInt(const std::string& property, std::function<void(int)> setter);

  // Called by the engine's frame hook.
  static void UpdateAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Playhead {
    int state = -1;
    double norm = 0;
    double prevNorm = 0;
    bool fresh = true;  // events at the entry time are still to fire
  };
  struct Slot {
    std::string path, property;
    int builtin = -1;  // transform property index, -1 for bindings
    bool isInt = false;
    Ref<GameObject> object;
    float defaultValue = 0;
    bool hasDefault = false;
    bool warned = false;
  };
  struct Handler {
    std::function<void(const AnimationEvent&)> call;
    std::weak_ptr<bool> owner;
    bool hasOwner = false;
  };
  struct PendingEvent {
    double time;
    const AnimationEvent* event;
  };
  struct Motion {
    const AnimationClip* clip;
    float weight;
  };
  // A state's clips as they play now: one, or the two a blend is between (no heap).
  struct Motions2 {
    Motion items[2];
    size_t count = 0;
    const Motion* begin() const { return items; }
    const Motion* end() const { return items + count; }
    bool empty() const { return count == 0; }
    const Motion& front() const { return items[0]; }
    void Add(Motion m) { items[count++] = m; }
  };

  void ResetState();
  void Bind();
  int SlotFor(const std::string& path, const std::string& property, bool isInt);
  int ParameterIndex(const std::string& name, AnimatorParameterType a, AnimatorParameterType b, bool warn) const;
  Motions2 Motions(int state) const;
  double StateLength(int state) const;
  bool StateLoops(int state) const;
  void Step(Playhead& p, double dt, std::vector<PendingEvent>& events);
  bool ExitTimeReached(const AnimatorTransition& t) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void EvaluateTransitions();
  void StartTransition(int state, float duration, float offset);
  void Sample();
  void WriteFloat(Slot& s, float v);
  void WriteInt(Slot& s, int v);
  void Fire(const std::vector<PendingEvent>& events);
  AnimatorStateInfo InfoOf(const Playhead& p) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::function<float()> _deltaProvider;
  Playhead _current, _next;
  bool _inTransition = false;
  double _transitionElapsed = 0, _transitionDuration = 0;
  std::vector<float> _floats;
  std::vector<int> _ints;
  std::vector<char> _bools;  // bools and triggers

  bool _bound = false;
  std::vector<Slot> _slots;
  // Sample's sums per slot, kept so that sampling allocates nothing.
  std::vector<double> _sampleSum, _sampleWeight, _sampleIntWeight;
  std::vector<int> _sampleIntValue;
  std::unordered_map<const AnimationClip*, std::vector<int>> _floatTrackSlots, _intTrackSlots;
  std::vector<std::vector<char>> _stateAnimates;  // per state, per slot
  std::unordered_map<std::string, std::function<void(float)>> _floatSetters;
  std::unordered_map<std::string, std::function<float()>> _floatGetters;
  std::unordered_map<std::string, std::function<void(int)>> _intSetters;
  std::unordered_map<std::string, std::vector<Handler>> _handlers;
  std::vector<std::string> _warnedEvents;
  bool _registered = false;
};

}  // namespace engine
