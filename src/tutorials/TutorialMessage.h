#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "tutorials/TutorialMessageSO.h"

namespace engine::ui {
class Canvas;
class LocalizedText;
class RectTransform;
}  // namespace engine::ui

// A speech box of a tutorial on the level's canvas. It covers its rectangle of the level: the
// box is placed from the level camera's projection of that rectangle, and placed again every
// frame so that it stays on the level while the camera follows the bubble.
class TutorialMessage : public engine::Behaviour {
 public:
  static constexpr float POP_TIME = 0.35f;

  engine::Ref<engine::ui::LocalizedText> text;
  engine::Ref<engine::ui::RectTransform> box;

  void Initialize(const TutorialMessageSO& message);
  void Close();

  const TutorialMessageSO& message() const { return _message; }
  // Where the box is now, in screen pixels (origin bottom-left); false without a camera.
  bool ScreenRect(engine::Vector2& min, engine::Vector2& max) const;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Place();
  TutorialMessageSO _message;
  engine::Ref<engine::ui::Canvas> _canvas;  // the root canvas, found once
  engine::Tween _pop;
};
