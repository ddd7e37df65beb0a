#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/render/Sprite.h"
#include "scenes/InScene.h"

namespace engine {
class Scene;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine
struct SceneSO;

// The end of the story: the credits scroll by, the thank-you picture stays, and the game goes
// back to the main menu.
class InSceneEnd : public InScene {
 public:
  const SceneSO* mainMenuScene = nullptr;

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  // The credits have run: on to the main menu (once).
  void HitBottom();
  bool isFadingOut() const { return _isFadingOut; }

  static void Build(engine::Scene& scene);

  void Update() override;

 private:
  engine::Sequence ShowCr();
  engine::Sequence HitBottomCr();
  bool _isFadingOut = false;
};

// Moves the credits up through the viewport, faster while a button, a finger or a key is held;
// then the thank-you picture turns into its closing look and the scene ends.
class EndCreditsScroller : public engine::Behaviour {
 public:
  float scrollSpeed = 140;      // canvas units per second
  float fastScrollSpeed = 700;  // while held
  float waitBeforeGhost = 1;
  float waitAfterGhost = 2.5f;
  engine::SpritePtr thanksSpriteGhost;
  engine::Ref<engine::ui::RectTransform> endCreditsTransform;
  engine::Ref<engine::ui::RectTransform> viewportTransform;
  engine::Ref<InSceneEnd> inSceneEnd;
  engine::Ref<engine::ui::Image> thanksForPlayingImage;

  // The speed this frame's input asks for.
  float CurrentSpeed() const;
  bool isScrolling() const { return _isScrolling; }

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence ScrollCr();
  bool _isScrolling = false;
  engine::Tween _shake, _punch;
};

// A picture inside the credits that scrolls up with them and stops at the middle of the screen.
class EndCreditsStickyImage : public engine::Behaviour {
 public:
  void LateUpdate() override;
};
