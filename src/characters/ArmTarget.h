#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

// The object an IK reaches for: folded in, the arm rests out of the way; folding out moves it to
// foldOutTarget (in unscaled time: the arm works while the game's time may stand still).
class ArmTarget : public engine::Behaviour {
 public:
  float foldOutTime = 0.5f;
  engine::Ease easeMethod = engine::Ease::OutBack;
  engine::Ref<engine::GameObject> foldInTarget;
  engine::Ref<engine::GameObject> foldOutTarget;

  // Completes when the target has arrived (co_await FoldOut().WaitForCompletion()).
  engine::Tween FoldOut();
  void FoldIn();

  void OnDestroy() override { _fold.Kill(); }

 private:
  engine::Tween _fold;
};
