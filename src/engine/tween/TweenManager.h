#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TweenCore;

// Plays the root tweens once per frame, right after the Update pass (Engine::afterUpdate), each
// on game or unscaled time. Tweens whose target is gone are dropped without callbacks; an engine
// reset drops everything the same way. Tweens made while it plays start in the next frame.
class TweenManager {
 public:
  static void Add(const std::shared_ptr<TweenCore>& tween);
  // The tween was nested in a sequence; the sequence plays it from now on.
  static void Detach(const TweenCore* tween);
  static void Update();
  static void Clear();

  // Live root tweens (not killed), in creation order.
  static std::vector<std::shared_ptr<TweenCore>> Roots();
  static int ForTarget(const void* target, const std::function<void(TweenCore&)>& action);

 private:
  static void Hook();
};

}  // namespace engine
