/*
 * Runs a speed line's whole life in one sequence, started anew at each enabling.
 */
#include "scenes/ZoomLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "level/SimplePool.h"

using namespace engine;

void ZoomLine::OnEnable() { StartSequence(AnimateCr()); }

Sequence ZoomLine::AnimateCr() {
  Vector3 s = transform().localScale();
  transform().SetLocalScale({0, 0, s.z});
  if (ui::Image* img = image.Get()) img->SetColor(img->color().WithAlpha(1));
  co_await NextFrame{};
  // TransitionZoomEffect sets the rotation to 0 right after taking the line from the pool, so the
  // random turn waits a frame to outlast that.
  transform().SetLocalRotation(static_cast<float>(Random::Range(0, 360)));
  Tween::Scale(transform(), scaleSize, scaleTime).SetEase(scaleEase);
  co_await WaitUnscaledSeconds{waitAfterScale};
  if (ui::Image* img = image.Get()) Tween::Fade(*img, endAlpha, alphaTime).SetEase(alphaEase);
  Vector3 p = transform().position();
  Vector2 up = transform().up();
  Tween move = Tween::Move(transform(), p + Vector3(up * moveAmount), moveTime).SetEase(moveEase);
  TweenWait done = move.WaitForCompletion();
  // Only the move is awaited: an alphaTime that outlasts it would return the line before it has
  // faded.
  co_await done;
  SimplePool::Despawn(&gameObject());
}
