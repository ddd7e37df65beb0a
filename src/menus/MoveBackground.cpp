/*
 * Copies the target's horizontal anchored position on each late update, keeping its own vertical
 * one; without either rectangle it does nothing.
 */
#include "menus/MoveBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void MoveBackground::LateUpdate() {
  auto* own = GetComponent<ui::RectTransform>();
  ui::RectTransform* t = target.Get();
  if (!own || !t) return;
  own->SetAnchoredPosition({t->anchoredPosition().x, own->anchoredPosition().y});
}
