/*
 * Add builds two tinted child renderers behind a hazard's picture, and Follow keeps them in step
 * with it. Both use one white silhouette from Silhouette, so only their colour, scale and order
 * differ. Follow runs every LateUpdate while the assist is on, and through the Assists::OnChanged
 * subscription when the assist changes.
 */
#include "level/HazardContrast.h"

#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "play/Assists.h"

using engine::SpriteRenderer;

namespace {

// The rim starts hidden; Follow decides when it shows.
SpriteRenderer* Rim(engine::GameObject& host, const char* name, float scale, engine::Color color, int order) {
  engine::GameObject* rim = engine::GameObject::Create(name, &host.transform());
  rim->SetLayer(host.layer());
  rim->transform().SetLocalScale({scale, scale, 1});
  auto* r = rim->AddComponent<SpriteRenderer>();
  r->color = color;
  r->sortingOrder = order;
  r->SetEnabled(false);
  return r;
}

}  // namespace

engine::SpritePtr HazardContrast::Silhouette(const engine::SpritePtr& sprite) {
  if (!sprite || !sprite->texture()) return nullptr;
  // Few hazard pictures exist; each is filled once and kept while its sprite lives.
  static std::map<const engine::Sprite*, std::pair<std::weak_ptr<engine::Sprite>, engine::SpritePtr>> made;
  auto it = made.find(sprite.get());
  // The map key is a bare address, which a new sprite may reuse after the old one is freed. The
  // weak pointer proves that the entry belongs to this very sprite.
  if (it != made.end() && it->second.first.lock() == sprite) return it->second.second;
  engine::Image image = sprite->texture()->image();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      engine::Color32 p = image.GetPixel(x, y);
      image.SetPixel(x, y, engine::Color32{255, 255, 255, p.a});
    }
  // Rect, pivot and pixels per unit are those of the source, so the silhouette lines up with the
  // picture before the rim's scale widens it.
  engine::SpritePtr filled = engine::Sprite::Create(engine::Texture::Create(std::move(image)), sprite->rect(),
                                                    sprite->pivot(), sprite->pixelsPerUnit(), {}, sprite->name() + " silhouette");
  made[sprite.get()] = {sprite, filled};
  return filled;
}

HazardContrast* HazardContrast::Add(SpriteRenderer& picture) {
  engine::GameObject& host = picture.gameObject();
  // Behind the picture and the outline of its own art.
  SpriteRenderer* outer = Rim(host, "ContrastOuter", OUTER_SCALE, OUTER_COLOR, picture.sortingOrder - 4);
  // One order above the outer rim: for a picture at order 10 the yellow gets 6 and the black 7, so
  // yellow is left only beyond the black's edge.
  SpriteRenderer* inner = Rim(host, "ContrastInner", INNER_SCALE, INNER_COLOR, picture.sortingOrder - 3);
  auto* contrast = host.AddComponent<HazardContrast>();
  contrast->source = &picture;
  contrast->_outer = outer;
  contrast->_inner = inner;
  // Made with the block, so that turning the assist on in a level makes nothing then.
  contrast->_shownSprite = picture.sprite;
  outer->sprite = inner->sprite = Silhouette(picture.sprite);
  contrast->Follow();
  return contrast;
}

void HazardContrast::Awake() {
  // Blocks keep their subscriptions while pooled, as their other events do.
  _onChanged = engine::Subscription(Assists::OnChanged, [this] { Follow(); });
}

// The subscription must last while the behaviour is disabled, because it is what wakes the
// behaviour again.
void HazardContrast::OnDestroy() { _onChanged.Reset(); }

void HazardContrast::LateUpdate() { Follow(); }

void HazardContrast::Follow() {
  SpriteRenderer* picture = source.Get();
  if (!picture) return;
  bool on = Assists::current().highContrast;
  // Nothing to do each frame while the assist is off.
  if (enabled() != on) SetEnabled(on);
  bool shown = on && picture->enabled() && picture->sprite;
  // A sprite that changes while the rim is hidden is picked up here once it shows again.
  if (shown && _shownSprite != picture->sprite) {
    _shownSprite = picture->sprite;
    engine::SpritePtr silhouette = Silhouette(_shownSprite);
    for (SpriteRenderer* rim : {_outer.Get(), _inner.Get()})
      if (rim) rim->sprite = silhouette;
  }
  for (SpriteRenderer* rim : {_outer.Get(), _inner.Get()}) {
    if (!rim) continue;
    if (rim->enabled() != shown) rim->SetEnabled(shown);
    rim->flipX = picture->flipX;
    rim->flipY = picture->flipY;
  }
}
