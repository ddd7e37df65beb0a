/*
 * Builds localized labels, buttons and icons for panels. Label and TextButton create their text
 * empty and pass it through Localize, which fills it in; Icon and WorldIcon get their sprites
 * through Art, which loads from the sprite cache. Format serves strings that carry a value, and is
 * a one-time translation with no component attached.
 */
#include "menus/PanelParts.h"

#include "level/ColorManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/LocalizationManager.h"

using namespace engine;
using namespace engine::ui;

namespace PanelParts {

namespace {
// The UI art is drawn in 100-unit boxes; sharp at twice the canvas density.
constexpr float ART_RESOLUTION = 2;
}  // namespace

Text* Label(Transform* parent, const std::string& term, float fontSize, Color color, bool bold) {
  Text* t = DefaultControls::CreateText(parent, "", fontSize, color);
  t->bold = bold;
  t->raycastTarget = false;
  Localize(t, term);
  return t;
}

void Localize(Text* text, const std::string& term) {
  if (!text) return;
  // Reuses an existing component, so calling this again on the same text switches its term instead
  // of stacking a second one.
  auto* localized = text->GetComponent<LocalizedText>();
  if (!localized) localized = text->gameObject().AddComponent<LocalizedText>();
  localized->SetTerm(term);
  localized->Relocalize();
}

Button* TextButton(Transform* parent, const std::string& term, Vector2 size) {
  Button* b = DefaultControls::CreateButton(parent, "", size);
  b->gameObject().SetName(term);
  // The button itself carries the term as its object name, while the caption sits in the "Label"
  // child.
  if (Transform* label = b->transform().Find("Label")) Localize(label->gameObject().GetComponent<Text>(), term);
  return b;
}

std::string Format(const std::string& term, const std::string& value) {
  std::string text = LocalizationManager::Translate(term);
  // Replaces just the first marker, 3 being the length of "{0}": "Level {0}" with "7" gives "Level
  // 7". A translation without the marker comes back unchanged.
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

engine::SpritePtr Art(const std::string& art) {
  SpriteLoadOptions options;
  options.resolution = ART_RESOLUTION;
  return SpriteCache::Load(UI_ART + art, options);
}

SpritePtr WorldIcon(int world, const std::string& key) {
  // The world's own emblem; the heart the shooter and the receiver share where there is none.
  if (ColorManager::instance)
    if (SpritePtr own = ColorManager::instance->GetSprite(key, world)) return own;
  return Art("world_heart");
}

ui::Image* Icon(Transform* parent, const std::string& art, Vector2 size) {
  ui::Image* image = DefaultControls::CreateImage(parent, Art(art), size);
  image->gameObject().SetName(art);
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

RectTransform* Place(RectTransform* rt, Vector2 anchoredPosition) {
  // Returns the same rectangle so that placing can be chained onto creation.
  rt->SetAnchoredPosition(anchoredPosition);
  return rt;
}

}  // namespace PanelParts
