// Tweens of values, transforms and colours. Sections, in the order the file reads:
//   Making                  To, ToAlpha, Float, DelayedCall
//   Transform shortcuts     moves, scales, rotations, punches and shakes
//   Settings                ease, delay, loops, time base, relative and from values, callbacks
//   Control                 Kill, Complete, Pause, Play, Rewind, Restart, Goto
//   State                   duration, elapsed time, waits for sequences
//   By target               finding, killing and completing the tweens of one target

#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShapes.h"
#include "engine/tween/TweenTimeline.h"
#include "engine/tween/Tweener.h"

namespace engine {

namespace {

// Every value type travels as four floats; components that a type lacks stay 0.
TweenValue Pack(float x, float y = 0, float z = 0, float w = 0) { return TweenValue{{x, y, z, w}}; }
TweenValue Pack(Vector2 v) { return Pack(v.x, v.y); }
TweenValue Pack(Vector3 v) { return Pack(v.x, v.y, v.z); }
TweenValue Pack(Color c) { return Pack(c.r, c.g, c.b, c.a); }

// Common factory of the value tweens: it stores the accessors, registers the tween with the
// manager and returns the same shared object. A negative duration becomes 0. The default ease is
// read here, so changing Tween::defaultEase later does not affect tweens already made.
std::shared_ptr<Tweener> NewTweener(int components, SmallFunction<TweenValue(), 80> getter,
                                    SmallFunction<void(const TweenValue&), 80> setter, TweenValue end,
                                    float duration) {
  // allocate_shared places the object and its reference counts in a single block from the small
  // block allocator.
  auto t = std::allocate_shared<Tweener>(SmallBlockAllocator<Tweener>{});
  t->components = components;
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->end = end;
  t->duration = std::max(0.0f, duration);
  t->ease.ease = Tween::defaultEase;
  TweenManager::Add(t);
  return t;
}

// Turns the offsets of a punch or shake into waypoints and takes over the segment times. With one
// component only the x of each offset is kept, so a rotation shape must carry its degrees in x.
void SetShape(Tweener& t, TweenShape&& shape, int components) {
  t.waypoints.reserve(shape.offsets.size());
  for (size_t i = 0; i < shape.offsets.size(); ++i) {
    Vector3 o = shape.offsets[i];
    t.waypoints.push_back(components == 1 ? Pack(o.x) : Pack(o));
  }
  t.segmentDurations = std::move(shape.durations);
}

// Fixes the value type to float, so the lambdas of the shortcuts below need not select among the
// To overloads.
Tween FloatTween(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Tween::To(std::move(getter), std::move(setter), end, duration);
}

}  // namespace

// --- Making --------------------------------------------------------------------------------------

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  // The component count must agree with what the getter packs and the setter reads, because
  // FromValue later compares against it.
  return Tween(NewTweener(
      1, [g = std::move(g)] { return Pack(g()); }, [s = std::move(s)](const TweenValue& v) { s(v.v[0]); },
      Pack(end), duration));
}

Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return Tween(NewTweener(
      2, [g = std::move(g)] { return Pack(g()); },
      [s = std::move(s)](const TweenValue& v) { s(Vector2(v.v[0], v.v[1])); }, Pack(end), duration));
}

Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  return Tween(NewTweener(
      3, [g = std::move(g)] { return Pack(g()); },
      [s = std::move(s)](const TweenValue& v) { s(Vector3(v.v[0], v.v[1], v.v[2])); }, Pack(end), duration));
}

Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return Tween(NewTweener(
      4, [g = std::move(g)] { return Pack(g()); },
      [s = std::move(s)](const TweenValue& v) { s(Color(v.v[0], v.v[1], v.v[2], v.v[3])); }, Pack(end),
      duration));
}

// Tweens a single component, so a start value given through FromValue has to be a float, not a
// Color.
Tween Tween::ToAlpha(std::function<Color()> g, std::function<void(Color)> s, float endAlpha, float duration) {
  return Tween(NewTweener(
      1, [g] { return Pack(g().a); },
      [g, s = std::move(s)](const TweenValue& v) {
        // The colour is read anew at each write, so changes that other code makes to red, green
        // and blue during the fade are kept.
        Color c = g();
        c.a = v.v[0];
        s(c);
      },
      Pack(endAlpha), duration));
}

// The motion comes from the waypoints set by SetShape, so the end value is left at its default.
Tween Tween::Punch(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 direction, float duration,
                   int vibrato, float elasticity) {
  auto t = NewTweener(
      3, [g = std::move(g)] { return Pack(g()); },
      [s = std::move(s)](const TweenValue& v) { s(Vector3(v.v[0], v.v[1], v.v[2])); }, TweenValue{}, duration);
  // The shape is built from the stored duration, not the argument, so its segment times are based
  // on the value already clamped to 0 or more.
  SetShape(*t, MakePunchShape(direction, t->duration, vibrato, elasticity), 3);
  return Tween(t);
}

Tween Tween::Shake(std::function<Vector3()> g, std::function<void(Vector3)> s, float duration, Vector3 strength,
                   int vibrato, float randomness, bool fadeOut) {
  auto t = NewTweener(
      3, [g = std::move(g)] { return Pack(g()); },
      [s = std::move(s)](const TweenValue& v) { s(Vector3(v.v[0], v.v[1], v.v[2])); }, TweenValue{}, duration);
  // shakeScale is applied once, when the shake is made; a later change reaches only new shakes.
  // The last argument is true for a strength per axis, while the shortcuts with a single strength
  // pass false.
  SetShape(*t, MakeShakeShape(t->duration, strength * shakeScale, vibrato, randomness, fadeOut, true), 3);
  return Tween(t);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate) {
  // Getter and setter share this one float, which lives as long as either of them. It starts at
  // from, so the tween finds its start value through the ordinary getter and needs no special
  // case.
  auto value = std::make_shared<float>(from);
  return To([value] { return *value; },
            [value, f = std::move(onVirtualUpdate)](float v) {
              *value = v;
              if (f) f(v);
            },
            to, duration);
}

// A timeline holding nothing but an interval, with the callback as its onComplete. A negative
// delay counts as 0. The returned tween can be killed or paused like the others.
Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto t = std::make_shared<TweenTimeline>();
  t->AppendInterval(std::max(0.0f, delay));
  t->onComplete = std::move(callback);
  t->unscaled = ignoreTimeScale;
  TweenManager::Add(t);
  return Tween(t);
}

// --- Transform shortcuts -------------------------------------------------------------------------

Tween Tween::Move(Transform& t, Vector3 end, float duration) {
  // The accessors hold a plain pointer and do not own the transform. SetTarget records it as the
  // tween's target, which is what the functions by target search for.
  Transform* p = &t;
  return To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration).SetTarget(p);
}

Tween Tween::MoveX(Transform& t, float end, float duration) {
  Transform* p = &t;
  return FloatTween([p] { return p->position().x; },
                    [p](float x) {
                      // Reads the whole position and replaces x alone, so a MoveX and a MoveY can
                      // run on the same transform without undoing each other.
                      Vector3 v = p->position();
                      v.x = x;
                      p->SetPosition(v);
                    },
                    end, duration)
      .SetTarget(p);
}

Tween Tween::MoveY(Transform& t, float end, float duration) {
  Transform* p = &t;
  return FloatTween([p] { return p->position().y; },
                    [p](float y) {
                      Vector3 v = p->position();
                      v.y = y;
                      p->SetPosition(v);
                    },
                    end, duration)
      .SetTarget(p);
}

Tween Tween::MoveLocal(Transform& t, Vector3 end, float duration) {
  Transform* p = &t;
  return To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration)
      .SetTarget(p);
}

Tween Tween::MoveLocalX(Transform& t, float end, float duration) {
  Transform* p = &t;
  return FloatTween([p] { return p->localPosition().x; },
                    [p](float x) {
                      // Same read and partial write as MoveX, but on the local position, so y and
                      // z keep what others have set.
                      Vector3 v = p->localPosition();
                      v.x = x;
                      p->SetLocalPosition(v);
                    },
                    end, duration)
      .SetTarget(p);
}

Tween Tween::MoveLocalY(Transform& t, float end, float duration) {
  Transform* p = &t;
  return FloatTween([p] { return p->localPosition().y; },
                    [p](float y) {
                      Vector3 v = p->localPosition();
                      v.y = y;
                      p->SetLocalPosition(v);
                    },
                    end, duration)
      .SetTarget(p);
}

Tween Tween::Scale(Transform& t, Vector3 end, float duration) {
  Transform* p = &t;
  return To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, duration).SetTarget(p);
}

// Gives all three axes the same end value, z included.
Tween Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

Tween Tween::ScaleX(Transform& t, float end, float duration) {
  Transform* p = &t;
  return FloatTween([p] { return p->localScale().x; },
                    [p](float x) {
                      Vector3 v = p->localScale();
                      v.x = x;
                      p->SetLocalScale(v);
                    },
                    end, duration)
      .SetTarget(p);
}

Tween Tween::ScaleY(Transform& t, float end, float duration) {
  Transform* p = &t;
  return FloatTween([p] { return p->localScale().y; },
                    [p](float y) {
                      // Only y is replaced, so a ScaleX running at the same time keeps its effect.
                      Vector3 v = p->localScale();
                      v.y = y;
                      p->SetLocalScale(v);
                    },
                    end, duration)
      .SetTarget(p);
}

Tween Tween::Rotate(Transform& t, float degrees, float duration, RotateMode mode) {
  Transform* p = &t;
  Tween tw = FloatTween([p] { return p->rotation(); }, [p](float r) { p->SetRotation(r); }, degrees, duration);
  // The cast is valid because FloatTween ends in NewTweener, which creates a Tweener and nothing
  // else. Only RotateMode::Fast turns the shortest angle on.
  static_cast<Tweener&>(*tw._core).shortestAngle = mode == RotateMode::Fast;
  return tw.SetTarget(p);
}

Tween Tween::RotateLocal(Transform& t, float degrees, float duration, RotateMode mode) {
  Transform* p = &t;
  Tween tw = FloatTween([p] { return p->localRotation(); }, [p](float r) { p->SetLocalRotation(r); }, degrees,
                        duration);
  // As in Rotate, the flag is set on the new core before the tween is handed to the caller.
  static_cast<Tweener&>(*tw._core).shortestAngle = mode == RotateMode::Fast;
  return tw.SetTarget(p);
}

// Works on the local position, so a moving parent carries the punch along.
Tween Tween::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, punch, duration,
               vibrato, elasticity)
      .SetTarget(p);
}

Tween Tween::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, punch, duration, vibrato,
               elasticity)
      .SetTarget(p);
}

Tween Tween::PunchRotation(Transform& t, float degrees, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  // Built directly instead of through Punch, which handles Vector3 values, while a rotation is one
  // number.
  auto tw = NewTweener(
      1, [p] { return Pack(p->localRotation()); }, [p](const TweenValue& v) { p->SetLocalRotation(v.v[0]); },
      TweenValue{}, duration);
  // The degrees go into x because a shape of one component keeps only x: a punch of 30 is passed
  // as (30, 0, 0).
  SetShape(*tw, MakePunchShape(Vector3(degrees, 0, 0), tw->duration, vibrato, elasticity), 1);
  return Tween(tw).SetTarget(p);
}

Tween Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  Transform* p = &t;
  auto tw = NewTweener(
      3, [p] { return Pack(p->localPosition()); },
      [p](const TweenValue& v) { p->SetLocalPosition(Vector3(v.v[0], v.v[1], v.v[2])); }, TweenValue{}, duration);
  // One strength is spread over three axes: 2 with a shakeScale of 0.5 gives (1, 1, 1).
  SetShape(*tw, MakeShakeShape(tw->duration, Vector3(strength, strength, strength) * shakeScale, vibrato, randomness, fadeOut, false),
           3);
  return Tween(tw).SetTarget(p);
}

Tween Tween::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  Transform* p = &t;
  // A strength per axis goes through the general Shake, which applies shakeScale itself;
  // multiplying here as well would apply it twice.
  return Shake([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, duration, strength,
               vibrato, randomness, fadeOut)
      .SetTarget(p);
}

Tween Tween::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  Transform* p = &t;
  auto tw = NewTweener(
      1, [p] { return Pack(p->localRotation()); }, [p](const TweenValue& v) { p->SetLocalRotation(v.v[0]); },
      TweenValue{}, duration);
  // The strength is given on three axes, but with one component only the x offsets reach the
  // rotation.
  SetShape(*tw, MakeShakeShape(tw->duration, Vector3(strength, strength, strength) * shakeScale, vibrato, randomness, fadeOut, false),
           1);
  return Tween(tw).SetTarget(p);
}

Tween Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  auto tw = NewTweener(
      3, [p] { return Pack(p->localScale()); },
      [p](const TweenValue& v) { p->SetLocalScale(Vector3(v.v[0], v.v[1], v.v[2])); }, TweenValue{}, duration);
  SetShape(*tw, MakeShakeShape(tw->duration, Vector3(strength, strength, strength) * shakeScale, vibrato, randomness, fadeOut, false),
           3);
  return Tween(tw).SetTarget(p);
}

Tween Tween::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                        bool fadeOut) {
  Transform* p = &t;
  // Shake already applies shakeScale, so the strength is passed on unchanged.
  return Shake([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, duration, strength,
               vibrato, randomness, fadeOut)
      .SetTarget(p);
}

// --- Settings ------------------------------------------------------------------------------------

bool Tween::Editable() const { return _core && !_core->killed && !_core->started; }

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, DEFAULT_EASE_OVERSHOOT, DEFAULT_EASE_PERIOD); }
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  return SetEase(ease, overshootOrAmplitude, DEFAULT_EASE_PERIOD);
}
// The shorter overloads end here. Unlike delay and loops, the ease may be replaced after the tween
// has started; only a killed tween refuses. Any curve or function set before is dropped.
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (_core && !_core->killed) {
    _core->ease = EaseSettings{ease, amplitude, period, nullptr, nullptr};
  }
  return *this;
}
// The curve is copied, so later edits to the caller's object do not change the tween. Resetting
// the settings first removes a function set earlier.
Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (_core && !_core->killed) {
    _core->ease = EaseSettings{};
    _core->ease.curve = std::make_shared<AnimationCurve>(curve);
  }
  return *this;
}
// Starts from fresh settings as well, so that a curve set earlier does not remain beside the
// function.
Tween& Tween::SetEase(std::function<float(float)> ease) {
  if (_core && !_core->killed) {
    _core->ease = EaseSettings{};
    _core->ease.function = std::move(ease);
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the delay has run out or the tween has started, and for a tween inside a
  // sequence. A negative delay becomes 0.
  if (Editable() && !_core->parent && !_core->delayDone) _core->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
  if (Editable() && !_core->parent) {
    // Every negative count is stored as -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
    _core->loops = loops < 0 ? -1 : std::max(1, loops);
    _core->loopType = loopType;
  }
  return *this;
}

// Has no check for a started or nested tween, so the time base can be switched while it runs.
Tween& Tween::SetUpdate(bool unscaled) {
  if (_core) _core->unscaled = unscaled;
  return *this;
}

// A negative scale is raised to 0, so the scale can never turn time backwards.
Tween& Tween::SetTimeScale(float scale) {
  if (_core) _core->timeScale = std::max(0.0f, scale);
  return *this;
}

// Applies only to a Tweener whose start value has not been taken yet; on a sequence the call does
// nothing.
Tween& Tween::SetRelative(bool relative) {
  if (Editable())
    if (auto* t = dynamic_cast<Tweener*>(_core.get()); t && !t->startTaken) t->relative = relative;
  return *this;
}

// Passes no value to ApplyFrom, whereas the FromValue overloads pass the start value explicitly.
Tween& Tween::From(bool isRelative) {
  if (Editable())
    if (auto* t = dynamic_cast<Tweener*>(_core.get())) t->ApplyFrom(isRelative, nullptr);
  return *this;
}

namespace {
// Shared by the FromValue overloads, which pass Editable() in because it is a member. That flag is
// also false for an empty tween, so the core is not null past the first check. Sequences and paths
// are ignored silently; a wrong component count is logged and changes nothing, such as a Vector3
// given to a MoveX tween (3 against 1).
void FromValueOf(const std::shared_ptr<TweenCore>& core, bool editable, int components, TweenValue value,
                 bool isRelative) {
  if (!editable) return;
  auto* t = dynamic_cast<Tweener*>(core.get());
  if (!t || t->isPath()) return;
  if (t->components != components) {
    LogWarning("Tween start value of the wrong type");
    return;
  }
  t->ApplyFrom(isRelative, &value);
}
}  // namespace

Tween& Tween::FromValue(float from, bool isRelative) {
  FromValueOf(_core, Editable(), 1, Pack(from), isRelative);
  return *this;
}
Tween& Tween::FromValue(Vector2 from, bool isRelative) {
  FromValueOf(_core, Editable(), 2, Pack(from), isRelative);
  return *this;
}
Tween& Tween::FromValue(Vector3 from, bool isRelative) {
  FromValueOf(_core, Editable(), 3, Pack(from), isRelative);
  return *this;
}
Tween& Tween::FromValue(Color from, bool isRelative) {
  FromValueOf(_core, Editable(), 4, Pack(from), isRelative);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (_core) _core->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (_core) _core->id = std::move(id);
  return *this;
}

// An empty weak_ptr looks just like an expired one, so hasLife is needed to tell a target without
// a life token from one that is gone.
Tween& Tween::SetTargetKey(const void* key, std::weak_ptr<bool> life, bool hasLife) {
  if (_core && !_core->killed) {
    _core->targetKey = key;
    _core->targetLife = std::move(life);
    _core->hasTargetLife = hasLife;
  }
  return *this;
}

// Each callback setter replaces the previous function instead of adding to it, so an empty
// function removes the callback.
Tween& Tween::OnStart(std::function<void()> f) {
  if (_core) _core->onStart = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
  if (_core) _core->onUpdate = std::move(f);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
  if (_core) _core->onStepComplete = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  if (_core) _core->onComplete = std::move(f);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
  if (_core) _core->onKill = std::move(f);
  return *this;
}

// --- Control -------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  // A nested tween is refused with a warning, whereas the other control calls ignore it silently.
  if (!_core || _core->killed) return;
  if (_core->parent) {
    LogWarning("A tween nested in a sequence is killed with its sequence");
    return;
  }
  _core->Kill(complete);
}

void Tween::Complete(bool withCallbacks) {
  if (!_core || _core->killed || _core->parent) return;
  _core->Complete(withCallbacks);
}

void Tween::Pause() {
  // Only a tween outside a sequence can be paused on its own; the flag of a nested one is left
  // alone.
  if (_core && !_core->parent) _core->paused = true;
}

void Tween::Play() {
  if (_core && !_core->parent) _core->paused = false;
}

// Goes back to the start and stays there paused until Play is called. Restart takes the same step
// but runs on at once. Neither can revive a killed tween.
void Tween::Rewind() {
  if (!_core || _core->killed || _core->parent) return;
  _core->Rewind();
  _core->paused = true;
}

void Tween::Restart() {
  if (!_core || _core->killed || _core->parent) return;
  _core->Rewind();
  _core->paused = false;
}

void Tween::Goto(float position) {
  if (!_core || _core->killed || _core->parent) return;
  // Jumping to a position skips whatever is left of the delay.
  _core->delayDone = true;
  bool done = _core->GotoElapsed(position, false);
  if (done && !_core->killed) {
    // The callback may kill this very tween, so killed is tested again before the automatic kill.
    TweenCore::Call(_core->onComplete);
    if (!_core->killed && _core->autoKill) _core->Kill(false);
  }
}

// --- State ---------------------------------------------------------------------------------------

bool Tween::IsActive() const { return _core && !_core->killed; }
// A tween still waiting out its delay counts as playing, since only the paused and completed flags
// are looked at.
bool Tween::IsPlaying() const { return IsActive() && !_core->paused && !_core->completed; }
bool Tween::IsComplete() const { return _core && _core->completed; }
bool Tween::IsNested() const { return _core && _core->parent; }
float Tween::Duration(bool includeLoops) const {
  if (!_core) return 0;
  return static_cast<float>(includeLoops ? _core->FullDuration() : _core->Duration());
}
float Tween::Elapsed(bool includeLoops) const {
  if (!_core) return 0;
  if (includeLoops) return static_cast<float>(_core->elapsed);
  double d = _core->Duration();
  // A length of 0 would make the division below meaningless.
  if (d <= 0) return 0;
  // Must come before the remainder: after three loops of 1 second, 3 - floor(3) * 1 would report 0
  // instead of the full 1.
  if (_core->completed) return static_cast<float>(d);
  // Removes the whole loops already passed: 2.5 seconds into loops of 1 second gives 0.5.
  return static_cast<float>(_core->elapsed - std::floor(_core->elapsed / d) * d);
}
int Tween::CompletedLoops() const { return _core ? _core->completedLoops : 0; }
int Tween::Loops() const { return _core ? _core->loops : 0; }

TweenWait Tween::WaitForCompletion() const {
  // The copied pointer keeps the core alive for the wait even when the Tween handle is gone. A
  // kill also ends the wait, so a tween stopped early does not block it, and an empty tween is
  // done at once.
  auto core = _core;
  return TweenWait{{[core] { return !core || core->killed || core->completed; }}};
}

// Completion alone does not end this wait: a tween with autoKill off stays alive after it
// completes.
TweenWait Tween::WaitForKill() const {
  auto core = _core;
  return TweenWait{{[core] { return !core || core->killed; }}};
}

// --- By target -----------------------------------------------------------------------------------

bool Tween::IsTweeningKey(const void* key, bool alsoCheckIfPlaying) {
  bool found = false;
  TweenManager::ForTarget(key, [&](TweenCore& t) {
    // With alsoCheckIfPlaying, paused and completed tweens do not count; without it, each tween
    // the manager reports for the key does.
    if (!alsoCheckIfPlaying || (!t.paused && !t.completed)) found = true;
  });
  return found;
}

int Tween::KillKey(const void* key, bool complete) {
  return TweenManager::ForTarget(key, [complete](TweenCore& t) { t.Kill(complete); });
}

int Tween::CompleteKey(const void* key) {
  int n = 0;
  TweenManager::ForTarget(key, [&n](TweenCore& t) {
    // Counts only the tweens whose Complete returns true, so the result can be lower than the
    // number visited.
    if (t.Complete(false)) ++n;
  });
  return n;
}

// Passes complete on to each core in the manager's root list and returns how many it visited.
int Tween::KillAll(bool complete) {
  int n = 0;
  for (auto& t : TweenManager::Roots()) {
    t->Kill(complete);
    ++n;
  }
  return n;
}

int Tween::ActiveCount() { return static_cast<int>(TweenManager::Roots().size()); }

}  // namespace engine
