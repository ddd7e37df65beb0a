/*
 * Runs the two bubbles from one pair of tweens: Awake shrinks both to nothing and hides the
 * canvas, Activate shows the canvas and pops them up, and Deactivate shrinks them and hides the
 * canvas last. Both calls kill the running tweens first, so either can interrupt the other
 * halfway.
 */
#include "scenes/LoadingEmojisController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/Audio.h"
#include "scenes/SceneHooks.h"

using namespace engine;

void LoadingEmojisController::Awake() {
  if (ui::Image* b = bubble1Image.Get()) b->transform().SetLocalScale(Vector3{0, 0, 0});
  if (ui::Image* b = bubble2Image.Get()) b->transform().SetLocalScale(Vector3{0, 0, 0});
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

void LoadingEmojisController::OnDestroy() { KillTweens(); }

void LoadingEmojisController::KillTweens() {
  _bubble1.Kill();
  _bubble2.Kill();
}

void LoadingEmojisController::Activate(int worldNum, int levelNum) {
  // A closing tween left running would go on shrinking its bubble and switch the canvas off at its
  // end.
  KillTweens();
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(true);
  LevelInfo level(worldNum, levelNum);
  // The hook may be unset; a null sprite then leaves its bubble at its present scale and the other
  // one still pops.
  SpritePtr before = SceneHooks::emojiSprite ? SceneHooks::emojiSprite(level, true) : nullptr;
  SpritePtr after = SceneHooks::emojiSprite ? SceneHooks::emojiSprite(level, false) : nullptr;
  if (before) {
    if (ui::Image* e = emoji1Image.Get()) e->sprite = before;
    if (ui::Image* b = bubble1Image.Get()) {
      _bubble1 = Tween::Scale(b->transform(), 1, POP_TIME).SetEase(inEase).SetUpdate(true);
      Audio::Event("ui_back");
    }
  }
  if (after) {
    if (ui::Image* e = emoji2Image.Get()) e->sprite = after;
    // The x scale of -1 mirrors this bubble. It starts 0.2 s after the first and ends at 0.5 s.
    if (ui::Image* b = bubble2Image.Get())
      _bubble2 =
          Tween::Scale(b->transform(), Vector3{-1, 1, 1}, POP_TIME).SetDelay(SECOND_DELAY).SetEase(inEase).SetUpdate(true);
  }
}

void LoadingEmojisController::Deactivate() {
  KillTweens();
  if (ui::Image* b = bubble1Image.Get()) _bubble1 = Tween::Scale(b->transform(), 0, POP_TIME).SetEase(outEase).SetUpdate(true);
  if (ui::Image* b = bubble2Image.Get()) {
    // This bubble finishes last, at 0.2 + 0.3 = 0.5 s, so its completion hides the canvas. Without
    // a second bubble the canvas goes off at once.
    _bubble2 = Tween::Scale(b->transform(), 0, POP_TIME)
                   .SetDelay(SECOND_DELAY)
                   .SetEase(outEase)
                   .SetUpdate(true)
                   .OnComplete([c = canvas] {
                     if (ui::Canvas* cv = c.Get()) cv->SetEnabled(false);
                   });
  } else if (ui::Canvas* c = canvas.Get()) {
    c->SetEnabled(false);
  }
}
