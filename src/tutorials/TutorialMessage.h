#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Controller.h"
#include "engine/tween/Tween.h"
#include "tutorials/TutorialMessageSO.h"

namespace engine::ui {
class Canvas;
class LocalizedText;
class RectTransform;
}  // namespace engine::ui

// A speech box of a tutorial on the level's canvas. It covers its rectangle of the level: the
// box is placed from the level camera's projection of that rectangle, and placed again every
// frame so that it stays on the level while the camera follows the bubble, but never under the
// level's top controls nor off the screen. Its wording follows the device used last (pointer,
// keys or pad).
class TutorialMessage : public engine::Behaviour {
 public:
  static constexpr float POP_TIME = 0.35f;

  engine::Ref<engine::ui::LocalizedText> text;
  engine::Ref<engine::ui::RectTransform> box;

  void Initialize(const TutorialMessageSO& message);
  void Close();

  // The term of the message for that device (none yet counts as the mouse).
  static const std::string& TermFor(const TutorialMessageSO& message, const engine::ControllerPtr& controller);
  // What the player reads for the shot on that device: the key or the pad button it is bound to.
  static std::string ShootLabel(const engine::ControllerPtr& controller);

  const TutorialMessageSO& message() const { return _message; }
  // Where the box goes, in screen pixels (origin bottom-left); false without a camera.
  bool ScreenRect(engine::Vector2& min, engine::Vector2& max) const;

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place();
  void ApplyDevice();
  TutorialMessageSO _message;
  engine::Ref<engine::ui::Canvas> _canvas;  // the root canvas, found once
  engine::Tween _pop;
  engine::Subscription _controllerChange, _bindingsChange, _languageChange;
  bool _initialized = false;
};
