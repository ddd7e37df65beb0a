// The character animator: states, transitions, parameters and timed clip events. Sections, in the
// order the file reads:
//   Setup          controller, reset, time base
//   Frame hook     the animators that run, advanced once per frame
//   Parameters     floats, integers, bools and triggers
//   States         Play, CrossFade, clip lengths and state info
//   Playing        stepping playheads, transition conditions and blends
//   Writing        binding animated properties and sampling the clips into them
//   Events         clip event handlers and firing them after a step

#include "engine/animation/Animator.h"

#include <algorithm>
#include <span>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Enabled animators in the order they were enabled. These are raw pointers, so OnDisable,
// OnDestroy and the destructor each take theirs out.
std::vector<Animator*> g_animators;
bool g_hooked = false;

void Hook() {
  if (g_hooked) return;
  g_hooked = true;
  // Engine hooks outlive resets; the animators themselves leave when they are disabled.
  Engine::afterUpdate.Subscribe([] { Animator::UpdateAll(); });
}

// The order is shared with the case numbers in ReadBuiltin and WriteBuiltin; change all three
// together.
const char* const BUILTIN[] = {AnimationProperty::POSITION_X, AnimationProperty::POSITION_Y,
                               AnimationProperty::ROTATION, AnimationProperty::SCALE_X, AnimationProperty::SCALE_Y};
constexpr int BUILTIN_COUNT = 5;

// A result of -1 sends the property to the bound setters instead of the transform.
int BuiltinIndex(const std::string& property) {
  for (int i = 0; i < BUILTIN_COUNT; ++i)
    if (property == BUILTIN[i]) return i;
  return -1;
}

float ReadBuiltin(const Transform& t, int which) {
  switch (which) {
    case 0: return t.localPosition().x;
    case 1: return t.localPosition().y;
    case 2: return t.localRotation();
    case 3: return t.localScale().x;
    default: return t.localScale().y;
  }
}

void WriteBuiltin(Transform& t, int which, float v) {
  // Only real changes touch the transform, so physics does not see a move every frame.
  if (ReadBuiltin(t, which) == v) return;
  // The whole vector is read first so that writing one component leaves the others as they are.
  Vector3 p = t.localPosition(), s = t.localScale();
  switch (which) {
    case 0: p.x = v; t.SetLocalPosition(p); break;
    case 1: p.y = v; t.SetLocalPosition(p); break;
    case 2: t.SetLocalRotation(v); break;
    case 3: s.x = v; t.SetLocalScale(s); break;
    default: s.y = v; t.SetLocalScale(s); break;
  }
}

double ClipTime(const AnimationClip& clip, double norm) {
  double len = clip.length;
  if (len <= 0) return 0;
  double t = norm * len;
  if (clip.loop) {
    t = std::fmod(t, len);
    // fmod keeps the sign of its first argument, so a negative playhead needs one more length to
    // land inside the clip.
    if (t < 0) t += len;
    return t;
  }
  return std::clamp(t, 0.0, len);
}

}  // namespace

// --- Setup ---------------------------------------------------------------------------------------

bool AnimatorStateInfo::IsName(const std::string& n) const {
  // Accepts the bare state name or the name prefixed with the layer and a dot. An invalid info
  // matches nothing.
  return valid && (n == name || n == std::string(Animator::LAYER_NAME) + "." + name);
}

// 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps, and the final cast means a
// hash may be negative.
int Animator::StringToHash(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

Animator::~Animator() { std::erase(g_animators, this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // The slots and tables below are built from the old controller's clips. Clearing the flag makes
  // the next Sample bind again; event handlers and property bindings are kept.
  _bound = false;
  _slots.clear();
  _floatTrackSlots.clear();
  _intTrackSlots.clear();
  _stateAnimates.clear();
  ResetState();
}

// Returns playback and parameters to the controller's defaults. Without a controller the parameter
// arrays stay empty and no state is current.
void Animator::ResetState() {
  _inTransition = false;
  _transitionElapsed = _transitionDuration = 0;
  _current = Playhead{};
  _next = Playhead{};
  _floats.clear();
  _ints.clear();
  _bools.clear();
  if (!_controller) return;
  for (const AnimatorParameter& p : _controller->parameters()) {
    // Each parameter gets an entry in all three arrays whatever its type, so one parameter index
    // is valid in each of them. Triggers start unset, whatever their default says.
    _floats.push_back(p.defaultFloat);
    _ints.push_back(p.defaultInt);
    _bools.push_back(p.type == AnimatorParameterType::Bool ? p.defaultBool : false);
  }
  _current.state = _controller->defaultState();
}

void Animator::SetDeltaProvider(std::function<float()> provider) {
  _deltaProvider = std::move(provider);
  // Setting a provider also switches the mode, because UpdateAll asks the provider only in Custom
  // mode. An empty provider gives a step of 0.
  updateMode = AnimatorUpdateMode::Custom;
}

// --- Frame hook ----------------------------------------------------------------------------------

void Animator::OnEnable() {
  Hook();
  // The flag prevents a second entry, which would advance the animator twice per frame.
  if (!_registered) {
    g_animators.push_back(this);
    _registered = true;
  }
}

void Animator::OnDisable() {
  std::erase(g_animators, this);
  _registered = false;
  // Only playback and parameters are reset here; slots, bindings and handlers survive being
  // disabled.
  if (!keepStateOnDisable) ResetState();
}

void Animator::OnDestroy() {
  std::erase(g_animators, this);
  _registered = false;
}

void Animator::UpdateAll() {
  // As the list was at the start (an update may add or remove animators); the buffer is kept.
  static std::vector<Ref<Animator>> kept;
  // Tells a nested call, made from a handler for example, that the kept buffer is being iterated.
  // That call then fills its own local buffer.
  static bool inUse = false;
  std::vector<Ref<Animator>> nested;
  std::vector<Ref<Animator>>& snapshot = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  snapshot.assign(g_animators.begin(), g_animators.end());
  for (auto& ref : snapshot) {
    Animator* a = ref.Get();
    // Handlers of an animator earlier in the snapshot may have destroyed or disabled this one, so
    // it is checked again just before its step.
    if (!a || !a->_registered || !a->isActiveAndEnabled() || a->isDestroyPending()) continue;
    float dt = 0;
    switch (a->updateMode) {
      case AnimatorUpdateMode::Normal: dt = Time::deltaTime; break;
      case AnimatorUpdateMode::UnscaledTime: dt = Time::unscaledDeltaTime; break;
      case AnimatorUpdateMode::Custom: dt = a->_deltaProvider ? a->_deltaProvider() : 0.0f; break;
      // This continue belongs to the loop, so a Manual animator is skipped entirely and not
      // advanced by 0.
      case AnimatorUpdateMode::Manual: continue;
    }
    a->Advance(dt);
  }
  snapshot.clear();
  // A nested call must leave the flag set, since the outer one is still using the buffer.
  if (outer) inUse = false;
}

// --- Parameters ----------------------------------------------------------------------------------

int Animator::ParameterIndex(const std::string& name, AnimatorParameterType a, AnimatorParameterType b,
                             bool warn) const {
  // Finds a parameter whose type is a or b; callers that accept one type pass it twice. A missing
  // parameter and a wrong type both give -1, which setters ignore and getters turn into 0 or
  // false.
  int i = _controller ? _controller->FindParameter(name) : -1;
  if (i < 0) {
    if (warn) LogWarning("Animator parameter does not exist: " + name, this);
    return -1;
  }
  auto type = _controller->parameters()[static_cast<size_t>(i)].type;
  if (type != a && type != b) {
    if (warn) LogWarning("Animator parameter has another type: " + name, this);
    return -1;
  }
  return i;
}

void Animator::SetFloat(const std::string& name, float v) {
  int i = ParameterIndex(name, AnimatorParameterType::Float, AnimatorParameterType::Float, true);
  if (i >= 0) _floats[static_cast<size_t>(i)] = v;
}
float Animator::GetFloat(const std::string& name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Float, AnimatorParameterType::Float, true);
  return i >= 0 ? _floats[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int v) {
  int i = ParameterIndex(name, AnimatorParameterType::Int, AnimatorParameterType::Int, true);
  if (i >= 0) _ints[static_cast<size_t>(i)] = v;
}
int Animator::GetInteger(const std::string& name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Int, AnimatorParameterType::Int, true);
  return i >= 0 ? _ints[static_cast<size_t>(i)] : 0;
}
void Animator::SetBool(const std::string& name, bool v) {
  int i = ParameterIndex(name, AnimatorParameterType::Bool, AnimatorParameterType::Bool, true);
  if (i >= 0) _bools[static_cast<size_t>(i)] = v;
}
bool Animator::GetBool(const std::string& name) const {
  // Triggers are stored with the bools, so this also tells whether a trigger is still waiting to
  // be consumed.
  int i = ParameterIndex(name, AnimatorParameterType::Bool, AnimatorParameterType::Trigger, true);
  return i >= 0 && _bools[static_cast<size_t>(i)];
}
void Animator::SetTrigger(const std::string& name) {
  int i = ParameterIndex(name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger, true);
  if (i >= 0) _bools[static_cast<size_t>(i)] = true;
}
void Animator::ResetTrigger(const std::string& name) {
  int i = ParameterIndex(name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger, true);
  if (i >= 0) _bools[static_cast<size_t>(i)] = false;
}
bool Animator::HasParameter(const std::string& name) const {
  return _controller && _controller->FindParameter(name) >= 0;
}

// --- States --------------------------------------------------------------------------------------

bool Animator::HasState(const std::string& name) const { return _controller && _controller->FindState(name) >= 0; }

void Animator::Play(const std::string& state, float normalizedTime) {
  int i = _controller ? _controller->FindState(state) : -1;
  if (i < 0) {
    LogWarning("Animator state does not exist: " + state, this);
    return;
  }
  // Dropped before the check below, so playing the current state during a blend cancels the blend
  // and lets that state continue from where it is.
  _inTransition = false;
  // Negative infinity means start from 0 unless the state is already current. Any other time
  // restarts even the current state.
  if (std::isinf(normalizedTime) && normalizedTime < 0) {
    if (i == _current.state) return;
    normalizedTime = 0;
  }
  // Both playhead positions get the start time, so events before it do not fire. The fresh flag
  // lets one exactly at the start fire.
  _current = Playhead{i, normalizedTime, normalizedTime, true};
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (layer > 0) {
    LogWarning("Animators have one layer", this);
    return;
  }
  Play(state, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float seconds, float offset) {
  int i = _controller ? _controller->FindState(state) : -1;
  if (i < 0) {
    LogWarning("Animator state does not exist: " + state, this);
    return;
  }
  // The length is in seconds, while the offset is a normalized position in the target state.
  StartTransition(i, seconds, offset);
}

// Lists the clips a state plays now, with weights that add up to 1: none, one, or the two
// neighbours of the blend parameter's value. The thresholds must be in ascending order for the
// search to find the right pair.
Animator::Motions2 Animator::Motions(int state) const {
  Motions2 out;
  if (!_controller || state < 0) return out;
  const AnimatorState& s = _controller->states()[static_cast<size_t>(state)];
  if (!s.isBlend()) {
    if (s.clip) out.Add({s.clip.get(), 1});
    return out;
  }
  const auto& m = s.blendMotions;
  if (m.empty()) return out;
  int p = _controller->FindParameter(s.blendParameter);
  // An unknown blend parameter counts as 0.
  float v = p >= 0 ? _floats[static_cast<size_t>(p)] : 0.0f;
  if (m.size() == 1 || v <= m.front().threshold) {
    out.Add({m.front().clip.get(), 1});
    return out;
  }
  if (v >= m.back().threshold) {
    out.Add({m.back().clip.get(), 1});
    return out;
  }
  for (size_t i = 0; i + 1 < m.size(); ++i) {
    if (v > m[i + 1].threshold) continue;
    float span = m[i + 1].threshold - m[i].threshold;
    // With thresholds 0, 1 and 3 and a value of 1.5, the second pair matches and f is 0.25, so the
    // clips weigh 0.75 and 0.25.
    float f = span > 0 ? (v - m[i].threshold) / span : 1.0f;
    out.Add({m[i].clip.get(), 1 - f});
    out.Add({m[i + 1].clip.get(), f});
    break;
  }
  return out;
}

// The weighted mean of the clip lengths: 1 and 3 seconds at 0.75 and 0.25 make 1.5. All clips of a
// blend then share one normalized time. The tiny minimum keeps Step from dividing by zero when a
// state has no clip.
double Animator::StateLength(int state) const {
  double len = 0;
  for (const Motion& m : Motions(state)) len += m.weight * m.clip->length;
  return len > 1e-6 ? len : 1e-6;
}

bool Animator::StateLoops(int state) const {
  auto motions = Motions(state);
  // In a blend the first listed clip decides for the whole state.
  return !motions.empty() && motions.front().clip->loop;
}

AnimatorStateInfo Animator::InfoOf(const Playhead& p) const {
  AnimatorStateInfo info;
  // The default info is not valid, so its IsName answers false.
  if (!_controller || p.state < 0) return info;
  const AnimatorState& s = _controller->states()[static_cast<size_t>(p.state)];
  info.valid = true;
  info.name = s.name;
  info.tag = s.tag;
  info.shortNameHash = StringToHash(s.name);
  info.fullPathHash = StringToHash(std::string(LAYER_NAME) + "." + s.name);
  info.tagHash = StringToHash(s.tag);
  info.normalizedTime = static_cast<float>(p.norm);
  info.length = static_cast<float>(StateLength(p.state));
  info.speed = s.speed;
  info.loop = StateLoops(p.state);
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer != 0) return {};
  return InfoOf(_current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (layer != 0 || !_inTransition) return {};
  return InfoOf(_next);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && _inTransition; }

// --- Playing -------------------------------------------------------------------------------------

void Animator::Step(Playhead& p, double dt, std::vector<PendingEvent>& events) {
  if (p.state < 0) return;
  const AnimatorState& s = _controller->states()[static_cast<size_t>(p.state)];
  // The previous position is kept because events and exit times are found by what was crossed
  // between the two.
  p.prevNorm = p.norm;
  // The playhead is not wrapped: 2.25 is a quarter into the third pass. A negative state speed
  // runs it back, but not below 0.
  p.norm = std::max(0.0, p.norm + dt * s.speed / StateLength(p.state));
  bool inclusive = p.fresh;
  p.fresh = false;
  // Running backwards fires no events.
  if (p.norm < p.prevNorm) return;
  // Events come from the heaviest clip only, so a blend fires each of them once.
  auto motions = Motions(p.state);
  if (motions.empty()) return;
  const Motion* heaviest = &motions.front();
  for (const Motion& m : motions)
    if (m.weight > heaviest->weight) heaviest = &m;
  const AnimationClip& clip = *heaviest->clip;
  double len = clip.length;
  if (len <= 0) return;
  double t0 = p.prevNorm * len, t1 = p.norm * len;
  for (const AnimationEvent& e : clip.events) {
    // In a looping clip an event beyond the length would otherwise land in the following pass.
    if (e.time < 0 || e.time > len) continue;
    // A step may cross several passes, and each is checked. In a two second loop with an event at
    // 0.5, a step from 1.8 to 2.6 checks 0.5 and 2.5; only the second lies inside, and it is
    // queued 0.7 into the step.
    long kFrom = clip.loop ? static_cast<long>(std::floor(t0 / len)) : 0;
    long kTo = clip.loop ? static_cast<long>(std::floor(t1 / len)) : 0;
    for (long k = kFrom; k <= kTo; ++k) {
      double at = static_cast<double>(k) * len + e.time;
      // The interval excludes its start and includes its end, so an event on the border of two
      // steps fires once. A fresh playhead includes its start, as no earlier step could have fired
      // it.
      if ((at > t0 || (inclusive && at >= t0)) && at <= t1) events.push_back({at - t0, &e});
    }
  }
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  double exit = t.exitTime;
  // Here the exit time stays reached once passed, so the transition can still wait for its
  // conditions.
  if (exit >= 1 || !StateLoops(_current.state)) return _current.norm >= exit;
  // In a loop, an exit time below 1 counts only in the step that crosses it. With exit 0.75, a
  // step from 1.7 to 1.8 crosses 1.75 and passes; the next one, to 1.9, does not. Conditions that
  // fail in that step must wait for a later pass.
  double k = std::floor(_current.norm - exit);
  double at = k + exit;
  return k >= 0 && at > _current.prevNorm && at <= _current.norm;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    int i = _controller->FindParameter(c.parameter);
    // One unknown parameter blocks the transition; an empty condition list holds.
    if (i < 0) return false;
    const AnimatorParameter& p = _controller->parameters()[static_cast<size_t>(i)];
    size_t u = static_cast<size_t>(i);
    float value = p.type == AnimatorParameterType::Float ? _floats[u]
                  : p.type == AnimatorParameterType::Int ? static_cast<float>(_ints[u])
                                                         : (_bools[u] ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
      // Float and int parameters have a bool entry that stays false, so If fails on them and IfNot
      // holds.
      case AnimatorConditionMode::If: ok = _bools[u] != 0; break;
      case AnimatorConditionMode::IfNot: ok = _bools[u] == 0; break;
      case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = value < c.threshold; break;
      // Equality is for int parameters only; on other types both Equals and NotEqual fail.
      case AnimatorConditionMode::Equals: ok = p.type == AnimatorParameterType::Int && _ints[u] == static_cast<int>(c.threshold); break;
      case AnimatorConditionMode::NotEqual: ok = p.type == AnimatorParameterType::Int && _ints[u] != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::EvaluateTransitions() {
  if (_current.state < 0) return;
  const std::string& currentName = _controller->states()[static_cast<size_t>(_current.state)].name;
  // The first pass takes transitions from any state (an empty source), the second those of the
  // current state. Within a pass the controller's order decides, and the first match ends the
  // search.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : _controller->transitions()) {
      bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != currentName)) continue;
      // With neither an exit time nor a condition, nothing says when to leave, so the transition
      // is ignored.
      if (!t.hasExitTime && t.conditions.empty()) continue;
      int to = _controller->FindState(t.to);
      if (to < 0) continue;
      // Otherwise an any-state transition whose condition stays true would restart its own target
      // again and again.
      if (any && !t.canTransitionToSelf && to == _current.state) continue;
      if (t.hasExitTime && !ExitTimeReached(t)) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are consumed only by the transition that is taken. Those of rejected transitions
      // stay set and can match in a later step.
      for (const AnimatorCondition& c : t.conditions) {
        int i = _controller->FindParameter(c.parameter);
        if (i >= 0 && _controller->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
          _bools[static_cast<size_t>(i)] = false;
      }
      StartTransition(to, t.duration, t.offset);
      return;
    }
  }
}

void Animator::StartTransition(int state, float duration, float offset) {
  Playhead p{state, offset, offset, true};
  // Without a duration the state changes at once, and a running blend is dropped.
  if (duration <= 0) {
    _current = p;
    _inTransition = false;
    return;
  }
  // If a blend was already running, its target is replaced and the new blend starts from the
  // current state.
  _next = p;
  _inTransition = true;
  _transitionElapsed = 0;
  _transitionDuration = duration;
}

// One step: move the playheads, look for a transition, write the properties, then fire events.
// Firing last lets handlers see the new pose, and it means they can change state without
// disturbing the sampling.
void Animator::Advance(float deltaTime) {
  if (!_controller || _current.state < 0) return;
  auto keep = _controller;  // handlers may swap controllers; the clips stay alive until we are done
  // A negative animator speed stops playback instead of reversing it.
  double dt = std::max(0.0f, deltaTime * speed);
  std::vector<PendingEvent> events, nextEvents;
  Step(_current, dt, events);
  if (_inTransition) {
    Step(_next, dt, nextEvents);
    _transitionElapsed += dt;
    // On the step that completes the blend, the target becomes current before sampling, so the
    // pose comes from it alone. Events the outgoing state collected above still fire.
    if (_transitionElapsed >= _transitionDuration) {
      _current = _next;
      _inTransition = false;
    }
  } else {
    // Reached only outside a blend, so a trigger set during one stays set until it ends. A timed
    // blend started here has no elapsed time yet, so this step still shows the old state's pose.
    EvaluateTransitions();
  }
  Sample();
  // Event times count from the start of the step. Each list is sorted by itself, and the outgoing
  // state's events fire before the incoming one's.
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(nextEvents.begin(), nextEvents.end(), [](auto& a, auto& b) { return a.time < b.time; });
  Fire(events);
  Fire(nextEvents);
}

// --- Writing properties --------------------------------------------------------------------------

int Animator::SlotFor(const std::string& path, const std::string& property, bool isInt) {
  // One slot stands for a path, property and kind, so all clips that animate it share the slot and
  // can be blended.
  for (size_t i = 0; i < _slots.size(); ++i)
    if (_slots[i].path == path && _slots[i].property == property && _slots[i].isInt == isInt) return static_cast<int>(i);
  Slot s;
  s.path = path;
  s.property = property;
  s.isInt = isInt;
  s.builtin = isInt ? -1 : BuiltinIndex(property);
  if (s.builtin >= 0) {
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (!t) {
      // The slot is still added below, without an object, so that track indices keep matching;
      // WriteFloat then skips it.
      LogWarning("Animated object not found: " + path, this);
    } else {
      s.object = &t->gameObject();
      // The default is whatever value the object has when the slot is made, which is before this
      // binding writes anything.
      s.defaultValue = ReadBuiltin(*t, s.builtin);
      s.hasDefault = true;
    }
  } else if (!isInt) {
    // A bound property can offer a default only through its getter. If none is bound yet,
    // BindFloat can supply it later.
    auto g = _floatGetters.find(property);
    if (g != _floatGetters.end() && g->second) {
      s.defaultValue = g->second();
      s.hasDefault = true;
    }
  }
  _slots.push_back(std::move(s));
  return static_cast<int>(_slots.size() - 1);
}

// Resolves each track to a slot index once, so sampling needs no name lookups. The index lists
// follow the order of the clip's tracks, and Sample relies on entry i belonging to track i.
void Animator::Bind() {
  _bound = true;
  if (!_controller) return;
  std::vector<const AnimationClip*> clips;
  auto add = [&](const AnimationClip* c) {
    // States may share a clip; adding it twice would append its indices again and break that
    // pairing.
    if (!c || _floatTrackSlots.count(c)) return;
    auto& fs = _floatTrackSlots[c];
    for (const FloatTrack& t : c->floatTracks) fs.push_back(SlotFor(t.path, t.property, false));
    auto& is = _intTrackSlots[c];
    for (const IntTrack& t : c->intTracks) is.push_back(SlotFor(t.path, t.property, true));
  };
  for (const AnimatorState& s : _controller->states()) {
    add(s.clip.get());
    for (const BlendMotion& m : s.blendMotions) add(m.clip.get());
  }
  // The masks need the final number of slots, so they are built after all clips are added. Each
  // marks what a state animates through any of its clips, which tells Sample where to fill in
  // defaults.
  _stateAnimates.clear();
  for (size_t i = 0; i < _controller->states().size(); ++i) {
    std::vector<char> mask(_slots.size(), 0);
    const AnimatorState& s = _controller->states()[i];
    auto mark = [&](const AnimationClip* c) {
      if (!c) return;
      for (int slot : _floatTrackSlots[c]) mask[static_cast<size_t>(slot)] = 1;
      for (int slot : _intTrackSlots[c]) mask[static_cast<size_t>(slot)] = 1;
    };
    mark(s.clip.get());
    for (const BlendMotion& m : s.blendMotions) mark(m.clip.get());
    _stateAnimates.push_back(std::move(mask));
  }
}

void Animator::Sample() {
  if (!_bound) Bind();
  size_t n = _slots.size();
  if (n == 0) return;
  std::vector<double>& sum = _sampleSum;
  std::vector<double>& weight = _sampleWeight;
  std::vector<double>& intWeight = _sampleIntWeight;
  std::vector<int>& intValue = _sampleIntValue;
  sum.assign(n, 0);
  weight.assign(n, 0);
  // Starts below zero so that even a track of weight 0 can claim the slot, while a slot without
  // tracks stays at -1 and is not written.
  intWeight.assign(n, -1);
  intValue.assign(n, 0);
  // The share of the incoming state: 0.1 seconds into a 0.4 second blend it is 0.25, which leaves
  // 0.75 for the outgoing one.
  double f = _inTransition && _transitionDuration > 0 ? std::clamp(_transitionElapsed / _transitionDuration, 0.0, 1.0) : 0;
  struct Contribution {
    const Playhead* p;
    double w;
  };
  const Contribution heads[2] = {{&_current, _inTransition ? 1 - f : 1}, {&_next, f}};
  for (const Contribution& h : std::span(heads, _inTransition ? 2 : 1)) {
    if (h.p->state < 0) continue;
    const AnimatorState& s = _controller->states()[static_cast<size_t>(h.p->state)];
    for (const Motion& m : Motions(h.p->state)) {
      double w = h.w * m.weight;
      double t = ClipTime(*m.clip, h.p->norm);
      const auto& fs = _floatTrackSlots[m.clip];
      for (size_t i = 0; i < fs.size(); ++i) {
        size_t slot = static_cast<size_t>(fs[i]);
        sum[slot] += w * m.clip->floatTracks[i].curve.Evaluate(static_cast<float>(t));
        weight[slot] += w;
      }
      const auto& is = _intTrackSlots[m.clip];
      for (size_t i = 0; i < is.size(); ++i) {
        size_t slot = static_cast<size_t>(is[i]);
        // Ints cannot be averaged, so the heaviest clip supplies the value. On a tie the earlier
        // one stays, which at the middle of a blend is the outgoing state.
        if (w > intWeight[slot]) {
          intWeight[slot] = w;
          intValue[slot] = m.clip->intTracks[i].Evaluate(static_cast<float>(t));
        }
      }
    }
    // A state that writes defaults pulls the slots it does not animate towards their default. If
    // the outgoing state holds a rotation of 40 and the incoming one only has a default of 0, a
    // share of 0.25 gives 30.
    if (s.writeDefaults && static_cast<size_t>(h.p->state) < _stateAnimates.size()) {
      const auto& mask = _stateAnimates[static_cast<size_t>(h.p->state)];
      for (size_t slot = 0; slot < n; ++slot) {
        if (_slots[slot].isInt || !_slots[slot].hasDefault || (slot < mask.size() && mask[slot])) continue;
        sum[slot] += h.w * _slots[slot].defaultValue;
        weight[slot] += h.w;
      }
    }
  }
  for (size_t slot = 0; slot < n; ++slot) {
    Slot& s = _slots[slot];
    if (s.isInt) {
      if (intWeight[slot] >= 0) WriteInt(s, intValue[slot]);
    } else if (weight[slot] > 0) {
      // Dividing by the weight makes up for states that say nothing about a slot. Without
      // defaults, the rotation of 40 at weight 0.75 is still written as 40. Slots with no weight
      // keep their last value.
      WriteFloat(s, static_cast<float>(sum[slot] / weight[slot]));
    }
  }
}

void Animator::WriteFloat(Slot& s, float v) {
  if (s.builtin >= 0) {
    // The object may be gone since binding; the value is then dropped silently.
    if (GameObject* g = s.object.Get()) WriteBuiltin(g->transform(), s.builtin, v);
    return;
  }
  // Setters are found by property name alone, so tracks on different paths with the same
  // unbuilt-in property reach the same setter.
  auto it = _floatSetters.find(s.property);
  if (it != _floatSetters.end() && it->second) {
    it->second(v);
  } else if (!s.warned) {
    // One warning per slot, as this runs in each sampled step; binding the property clears the
    // flag.
    s.warned = true;
    LogWarning("Animated property has no binding: " + s.property, this);
  }
}

void Animator::WriteInt(Slot& s, int v) {
  auto it = _intSetters.find(s.property);
  if (it != _intSetters.end() && it->second) {
    it->second(v);
  } else if (!s.warned) {
    s.warned = true;
    LogWarning("Animated property has no binding: " + s.property, this);
  }
}

// Works before or after the slots exist. Bound earlier, SlotFor picks up the getter; bound later,
// the loop below completes the slots already made.
void Animator::BindFloat(const std::string& property, std::function<void(float)> setter, std::function<float()> getter) {
  _floatSetters[property] = std::move(setter);
  _floatGetters[property] = getter;
  for (Slot& s : _slots)
    if (!s.isInt && s.builtin < 0 && s.property == property) {
      s.warned = false;
      // A default already captured is kept, because by now the getter could return an animated
      // value.
      if (getter && !s.hasDefault) {
        s.defaultValue = getter();
        s.hasDefault = true;
      }
    }
}

void Animator::BindInt(const std::string& property, std::function<void(int)> setter) {
  _intSetters[property] = std::move(setter);
  for (Slot& s : _slots)
    if (s.isInt && s.property == property) s.warned = false;
}

// --- Events --------------------------------------------------------------------------------------

void Animator::AddEventHandler(const std::string& name, std::function<void(const AnimationEvent&)> handler,
                               const Object* owner) {
  // Handlers of one name add up and run in the order they were added. One with an owner lapses
  // when the owner dies; one without stays until its name is removed.
  Handler h;
  h.call = std::move(handler);
  if (owner) {
    h.owner = owner->lifeToken();
    h.hasOwner = true;
  }
  _handlers[name].push_back(std::move(h));
}

void Animator::AddEventHandler(const std::string& name, std::function<void()> handler, const Object* owner) {
  AddEventHandler(name, std::function<void(const AnimationEvent&)>([h = std::move(handler)](const AnimationEvent&) {
                    // The wrapper itself is not empty even around an empty handler, so Fire's own
                    // check would not catch that.
                    if (h) h();
                  }),
                  owner);
}

void Animator::RemoveEventHandlers(const std::string& name) { _handlers.erase(name); }

void Animator::Fire(const std::vector<PendingEvent>& events) {
  Ref<Animator> self(this);
  for (const PendingEvent& pe : events) {
    // A handler may destroy or disable this animator, and the remaining events are then dropped.
    if (!self || !isActiveAndEnabled()) return;
    // The event belongs to a clip; Advance keeps the controller alive during this call, even if a
    // handler swaps it.
    const AnimationEvent& e = *pe.event;
    auto it = _handlers.find(e.functionName);
    std::vector<Handler> handlers;
    if (it != _handlers.end()) {
      // Handlers whose owner has died are removed here, when their event next comes up.
      std::erase_if(it->second, [](const Handler& h) {
        if (!h.hasOwner) return false;
        auto l = h.owner.lock();
        return !l || !*l;
      });
      // Called from a copy, because a handler may add or remove handlers of the same name while
      // the loop runs.
      handlers = it->second;
    }
    if (handlers.empty()) {
      // Warns once per event name for this animator, or a looping clip would repeat it on each
      // pass.
      if (std::find(_warnedEvents.begin(), _warnedEvents.end(), e.functionName) == _warnedEvents.end()) {
        _warnedEvents.push_back(e.functionName);
        LogWarning("Animation event has no receiver: " + e.functionName, this);
      }
      continue;
    }
    for (const Handler& h : handlers) {
      // Only destruction stops the loop here. If a handler merely disables the animator, the other
      // handlers of this event still run.
      if (!self) return;
      if (h.call) h.call(e);
    }
  }
}

}  // namespace engine
