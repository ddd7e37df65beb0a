/*
 * Assembles UI elements by adding and configuring components on game objects. Box makes the bare
 * rectangle that Rounded or Picture can then give an image, while Term and TermButton start from
 * the stock controls and attach a LocalizedText. Each returns what it made, so callers can adjust
 * it further.
 */
#include "menus/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

RectTransform* MenuWidgets::Box(const std::string& name, Transform* parent, Vector2 size, Vector2 position,
                                Vector2 anchor, Vector2 pivot) {
  RectTransform* rt = RectTransform::Create(name, parent);
  // Both anchors share one point, so the size delta is the actual size: {200, 80} stays 200 by 80
  // whatever the parent's size.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

ui::Image* MenuWidgets::Rounded(RectTransform* rt, float radius, Color color, bool raycast) {
  auto* img = rt->gameObject().AddComponent<ui::Image>();
  img->sprite = DefaultControls::RoundedSprite(radius);
  img->type = ImageType::sliced;
  img->SetColor(color);
  img->raycastTarget = raycast;
  return img;
}

ui::Image* MenuWidgets::Picture(RectTransform* rt, SpritePtr sprite, Color color, bool raycast) {
  auto* img = rt->gameObject().AddComponent<ui::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->SetColor(color);
  img->raycastTarget = raycast;
  return img;
}

Text* MenuWidgets::Term(Transform* parent, const std::string& term, float fontSize, Color color, bool bold) {
  Text* t = DefaultControls::CreateText(parent, term, fontSize, color);
  t->bold = bold;
  // Keeps the text from taking pointer hits meant for what lies beneath it.
  t->raycastTarget = false;
  t->gameObject().AddComponent<LocalizedText>()->SetTerm(term);
  return t;
}

Button* MenuWidgets::TermButton(Transform* parent, const std::string& term, Vector2 size) {
  Button* b = DefaultControls::CreateButton(parent, term, size);
  // The caption is found by its child name, "Label"; without such a child nothing gets localized.
  for (Transform* c : b->transform().children())
    if (c->gameObject().name() == "Label") c->gameObject().AddComponent<LocalizedText>()->SetTerm(term);
  return b;
}
