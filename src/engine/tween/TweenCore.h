#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

// What a looping tween does at the end of each cycle.
enum class LoopType {
  Restart,      // jump back to the start
  Yoyo,         // play backwards, then forwards again
  Incremental,  // continue from the end by the same change (sequences restart instead)
};

// How a tween turns normalized time into progress: a standard ease, a curve over 0..its last key,
// or a function.
struct EaseSettings {
  Ease ease = Ease::Unset;
  float overshootOrAmplitude = DEFAULT_EASE_OVERSHOOT;
  float period = DEFAULT_EASE_PERIOD;
  std::shared_ptr<const AnimationCurve> curve;
  std::function<float(float)> function;

  bool IsLinear() const { return !curve && !function && ease == Ease::Linear; }
  float Evaluate(float t, Ease fallback) const;
};

// The runtime of one tween or tween sequence: timing, loops, callbacks and life. Tween and
// TweenSequence are the handles game code holds; the manager owns the running roots, a sequence
// owns its children.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float delay = 0;
  int loops = 1;  // -1 plays forever
  LoopType loopType = LoopType::Restart;
  EaseSettings ease;
  bool unscaled = false;
  float timeScale = 1;
  bool autoKill = true;
  const void* targetKey = nullptr;
  std::weak_ptr<bool> targetLife;
  bool hasTargetLife = false;
  std::string id;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  TweenCore* parent = nullptr;  // the sequence that owns it, if nested
  bool killed = false;
  bool started = false;  // start values taken
  bool completed = false;
  bool paused = false;
  bool delayDone = false;
  double delayElapsed = 0;
  double elapsed = 0;  // played time after the delay, across loops
  int completedLoops = 0;

  virtual double Duration() const = 0;  // one loop
  double FullDuration() const;          // every loop; infinite when looping forever
  // 0: no target anywhere; 1: some target alive; 2: every target is gone.
  virtual int TargetState() const;
  bool ShouldDie() const { return TargetState() == 2; }

  // Root play: the delay first, then the tween. Completes and auto-kills at the end.
  void Advance(double dt);
  // Moves to a played time (either direction). Returns true when this call completed the tween;
  // the caller fires onComplete then.
  bool GotoElapsed(double e, bool fireCallbacks);
  // Jumps to the end (no-op when looping forever); onComplete fires, internal callbacks only
  // withCallbacks. Root tweens with autoKill are killed after.
  bool Complete(bool withCallbacks);
  void Kill(bool complete);
  // Stops without any callback: its target is gone or the engine is resetting.
  void KillQuietly();
  void Rewind();
  // A zero-length tween that a sequence plays back past: it shows its start value again.
  void RewindInstant();

  static void Call(const std::function<void()>& f) {
    if (f) {
      auto copy = f;  // the callback may replace itself
      copy();
    }
  }

 protected:
  virtual void Startup() = 0;
  // Play within one loop, from one position to another (positions before any mirroring).
  virtual void Move(int loop, double from, double to, bool fireCallbacks) = 0;
  // Crossing into another loop, forwards or backwards.
  virtual void EnterLoop(int, bool) {}
  virtual void OnKilled(bool) {}
  virtual void OnRewound() {}
  virtual void ApplyStartValue() {}
  bool TargetDead() const;

 private:
  void Locate(double e, int& loop, double& pos) const;
};

}  // namespace engine
