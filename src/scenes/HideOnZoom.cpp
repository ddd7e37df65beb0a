/*
 * Shows and hides an element through the alpha of a canvas group, which it adds if the object has
 * none. The element starts transparent and not interactable; a bubble spawn fades it in and the
 * event before a win fades it out, both heard only while it is enabled. The developer switch is
 * heard from Awake until OnDestroy, so it also reaches a disabled element, and while it is on the
 * fades are ignored.
 */
#include "scenes/HideOnZoom.h"

#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/DeveloperMode.h"

using namespace engine;

void HideOnZoom::Awake() {
  ui::CanvasGroup* group = GetComponent<ui::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<ui::CanvasGroup>();
  _canvasGroup = Ref<ui::CanvasGroup>(group);
  SetAlpha(0);
  SetInteractable(false);
  _hideUI = DeveloperMode::OnHideUI.Subscribe([this](bool doHide) { HandleHideUI(doHide); });
}

void HideOnZoom::OnDestroy() {
  _fade.Kill();
  DeveloperMode::OnHideUI.Unsubscribe(_hideUI);
}

void HideOnZoom::OnEnable() {
  _preWin = Subscription(WinZone::OnPreWinLevel, [this] { FadeOut(); });
  _spawn = Subscription(Bubble::OnSpawn, [this] { FadeIn(); });
}

void HideOnZoom::OnDisable() {
  _preWin.Reset();
  _spawn.Reset();
  _fade.Kill();
  // An element disabled in the middle of a fade would otherwise come back half visible.
  SetAlpha(0);
}

void HideOnZoom::SetInteractable(bool value) {
  if (ui::CanvasGroup* g = _canvasGroup.Get()) g->interactable = value;
  if (ui::Button* b = button.Get()) b->SetInteractable(value);
}

void HideOnZoom::SetAlpha(float alpha) {
  if (ui::CanvasGroup* g = _canvasGroup.Get()) g->alpha = alpha;
}

void HideOnZoom::FadeTo(float alpha) {
  // Two running fades would both write the same alpha. The new one starts from the current value,
  // so an interrupted fade turns round without a jump.
  _fade.Kill();
  ui::CanvasGroup* g = _canvasGroup.Get();
  if (!g) return;
  _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, FADE_TIME)
              .SetUpdate(true)
              .SetTarget(g);
}

void HideOnZoom::FadeIn() {
  if (_isDevDisabled) return;
  SetInteractable(true);
  FadeTo(1);
}

void HideOnZoom::FadeOut() {
  if (_isDevDisabled) return;
  // Input goes off before the fade starts, so a button that is still fading cannot be pressed.
  SetInteractable(false);
  FadeTo(0);
}

void HideOnZoom::FadeInInstant() {
  _fade.Kill();
  SetAlpha(1);
}

void HideOnZoom::FadeOutInstant() {
  _fade.Kill();
  SetAlpha(0);
}

void HideOnZoom::HandleHideUI(bool doHide) {
  _isDevDisabled = doHide;
  _fade.Kill();
  SetAlpha(doHide ? 0 : 1);
}
