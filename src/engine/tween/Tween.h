#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class AnimationCurve;

// How a rotation tween reaches its end angle: the short way round, or literally (more than a
// full turn if asked).
enum class RotateMode { Fast, FastBeyond360 };

// Waits for a tween; ready at once when it is already complete or killed.
struct TweenWait : WaitUntil {
  bool await_ready() const { return condition(); }
};

// Components the colour, fill and camera shortcuts work on.
template <typename T>
concept ColorTweenable = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <typename T>
concept FillTweenable = requires(T& t, float v) {
  { t.fillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(v);
};
template <typename T>
concept FieldOfViewTweenable = requires(T& t, float v) {
  { t.fieldOfView() } -> std::convertible_to<float>;
  t.SetFieldOfView(v);
};
template <typename T>
concept OrthographicSizeTweenable = requires(T& t, float v) {
  { t.orthographicSize() } -> std::convertible_to<float>;
  t.SetOrthographicSize(v);
};

// A handle on a running tween (or tween sequence). Tweens play at the next tween update (right
// after the Update pass; one made in an Update gets that frame's time), on game time unless
// SetUpdate(true). A finished tween is
// killed (unless SetAutoKill(false)); a handle on a killed tween ignores every call.
// Defaults: ease Tween::defaultEase (OutQuad), no delay, one loop.
//
//   Tween::Scale(transform(), 1.2f, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   co_await Tween::Fade(*renderer, 0, 0.2f).SetUpdate(true).WaitForCompletion();
class Tween {
 public:
  static inline Ease defaultEase = Ease::OutQuad;
  // Every shake's strength is multiplied by this (a player's calmer-effects setting).
  static inline float shakeScale = 1;

  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

  // --- Any property through a getter and a setter ----------------------------------------------
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // Only the alpha of a colour property.
  static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration);
  // Swings out along direction and back to the start (see MakePunchShape).
  static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 direction,
                     float duration, int vibrato = 10, float elasticity = 1);
  // Random jumps around the start, back on it at the end (see MakeShakeShape).
  static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
  // A value from one number to another, handed to a function (no property behind it).
  static Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
  // Calls back after a delay; on unscaled time unless told otherwise.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  // --- Transform shortcuts (target: the transform) -----------------------------------------------
  static Tween Move(Transform& t, Vector3 end, float duration);
  static Tween MoveX(Transform& t, float end, float duration);
  static Tween MoveY(Transform& t, float end, float duration);
  static Tween MoveLocal(Transform& t, Vector3 end, float duration);
  static Tween MoveLocalX(Transform& t, float end, float duration);
  static Tween MoveLocalY(Transform& t, float end, float duration);
  static Tween Scale(Transform& t, Vector3 end, float duration);
  static Tween Scale(Transform& t, float end, float duration);  // every axis
  static Tween ScaleX(Transform& t, float end, float duration);
  static Tween ScaleY(Transform& t, float end, float duration);
  static Tween Rotate(Transform& t, float degrees, float duration, RotateMode mode = RotateMode::Fast);
  static Tween RotateLocal(Transform& t, float degrees, float duration, RotateMode mode = RotateMode::Fast);
  // Punches act on the local position, scale and rotation.
  static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Transform& t, float degrees, float duration, int vibrato = 10, float elasticity = 1);
  // Shakes act on the local values too; a float strength shakes in the xy plane.
  static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // --- Component shortcuts (target: the component) ----------------------------------------------
  template <ColorTweenable T>
  static Tween ColorTo(T& target, Color end, float duration) {
    T* p = &target;
    return To([p] { return static_cast<Color>(p->color()); }, [p](Color c) { p->SetColor(c); }, end, duration)
        .SetTarget(p);
  }
  template <ColorTweenable T>
  static Tween Fade(T& target, float endAlpha, float duration) {
    T* p = &target;
    return ToAlpha([p] { return static_cast<Color>(p->color()); }, [p](Color c) { p->SetColor(c); }, endAlpha,
                   duration)
        .SetTarget(p);
  }
  template <FillTweenable T>
  static Tween FillAmount(T& target, float end, float duration) {
    T* p = &target;
    return To([p] { return static_cast<float>(p->fillAmount()); }, [p](float v) { p->SetFillAmount(v); }, end,
              duration)
        .SetTarget(p);
  }
  template <FieldOfViewTweenable T>
  static Tween FieldOfView(T& target, float end, float duration) {
    T* p = &target;
    return To([p] { return static_cast<float>(p->fieldOfView()); }, [p](float v) { p->SetFieldOfView(v); }, end,
              duration)
        .SetTarget(p);
  }
  template <OrthographicSizeTweenable T>
  static Tween OrthographicSize(T& target, float end, float duration) {
    T* p = &target;
    return To([p] { return static_cast<float>(p->orthographicSize()); },
              [p](float v) { p->SetOrthographicSize(v); }, end, duration)
        .SetTarget(p);
  }

  // --- Settings (before the tween starts, except ease and callbacks) ---------------------------
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(const AnimationCurve& curve);  // over 0..its last key time
  Tween& SetEase(std::function<float(float)> ease);
  Tween& SetDelay(float seconds);
  // loops: -1 forever; 0 or 1 once.
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // Unscaled time: ignores the time scale (plays while the game is paused).
  Tween& SetUpdate(bool unscaled);
  Tween& SetTimeScale(float scale);
  // The end value becomes an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the end value (set at once) to the current one.
  Tween& From(bool isRelative = false);
  Tween& FromValue(float from, bool isRelative = false);
  Tween& FromValue(Vector2 from, bool isRelative = false);
  Tween& FromValue(Vector3 from, bool isRelative = false);
  Tween& FromValue(Color from, bool isRelative = false);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetId(std::string id);
  // The object that IsTweening/Kill/Complete find it by. Objects and transforms also stop the
  // tween quietly when they are destroyed.
  template <typename T>
  Tween& SetTarget(const T* target) {
    std::weak_ptr<bool> life;
    bool hasLife = false;
    if constexpr (std::is_base_of_v<Object, T>) {
      if (target) {
        life = static_cast<const Object*>(target)->lifeToken();
        hasLife = true;
      }
    } else if constexpr (std::is_same_v<T, Transform>) {
      if (target) {
        life = target->gameObject().lifeToken();
        hasLife = true;
      }
    }
    return SetTargetKey(TargetKey(target), std::move(life), hasLife);
  }
  // A raw key, with an optional life token (see Object::lifeToken).
  Tween& SetTargetKey(const void* key, std::weak_ptr<bool> life = {}, bool hasLife = false);

  // --- Callbacks (each replaces the previous one) ----------------------------------------------
  Tween& OnStart(std::function<void()> callback);         // first play after the delay
  Tween& OnUpdate(std::function<void()> callback);        // every update
  Tween& OnStepComplete(std::function<void()> callback);  // every finished loop
  Tween& OnComplete(std::function<void()> callback);      // the end, loops included
  Tween& OnKill(std::function<void()> callback);          // killed (also after completing)

  // --- Control ---------------------------------------------------------------------------------
  // Stops it, after jumping to the end if complete. Nested tweens are controlled by their sequence.
  void Kill(bool complete = false);
  // Jumps to the end and fires OnComplete; a sequence's own callbacks only withCallbacks.
  // Tweens that loop forever cannot complete.
  void Complete(bool withCallbacks = false);
  void Pause();
  void Play();
  // Back to the start (values reset); Restart also plays again, delay included.
  void Rewind();
  void Restart();
  // Moves to a played time in seconds (loops included, delay not), without callbacks.
  void Goto(float position);

  // --- State -----------------------------------------------------------------------------------
  explicit operator bool() const { return IsActive(); }
  bool IsActive() const;  // made and not killed
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsNested() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const;
  bool operator==(const Tween& o) const { return _core == o._core; }

  // co_await tween.WaitForCompletion(): until it completes or is killed.
  TweenWait WaitForCompletion() const;
  TweenWait WaitForKill() const;

  // --- By target -------------------------------------------------------------------------------
  // Root tweens only: tweens nested in a sequence belong to the sequence.
  template <typename T>
  static bool IsTweening(const T* target, bool alsoCheckIfPlaying = false) {
    return IsTweeningKey(TargetKey(target), alsoCheckIfPlaying);
  }
  template <typename T>
  static int Kill(const T* target, bool complete = false) {
    return KillKey(TargetKey(target), complete);
  }
  template <typename T>
  static int Complete(const T* target) {
    return CompleteKey(TargetKey(target));
  }
  static bool IsTweeningKey(const void* key, bool alsoCheckIfPlaying = false);
  static int KillKey(const void* key, bool complete = false);
  static int CompleteKey(const void* key);
  static int KillAll(bool complete = false);
  static int ActiveCount();

  // The key a target is found by: the address of the whole object.
  template <typename T>
  static const void* TargetKey(const T* target) {
    if constexpr (std::is_polymorphic_v<T>) return target ? dynamic_cast<const void*>(target) : nullptr;
    else return static_cast<const void*>(target);
  }

  const std::shared_ptr<TweenCore>& core() const { return _core; }

 protected:
  bool Editable() const;
  std::shared_ptr<TweenCore> _core;
};

}  // namespace engine
