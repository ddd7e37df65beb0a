#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

// An interface element that fades away when the goal is reached and comes back when the next
// bubble spawns. The developer switch that hides the interface keeps it hidden throughout.
class HideOnZoom : public engine::Behaviour {
 public:
  static constexpr float FADE_TIME = 0.2f;

  engine::Ref<engine::ui::Button> button;  // optional

  void FadeIn();
  void FadeOut();
  void FadeInInstant();
  void FadeOutInstant();
  bool isDevDisabled() const { return _isDevDisabled; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetInteractable(bool value);
  void SetAlpha(float alpha);
  void FadeTo(float alpha);
  void HandleHideUI(bool doHide);

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _isDevDisabled = false;
  engine::Tween _fade;
  engine::EventToken _hideUI = 0;
  engine::Subscription _preWin, _spawn;
};
