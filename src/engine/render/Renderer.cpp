/*
 * Tracks which renderers are live as components are enabled, disabled or destroyed, and has Submit
 * stamp sorting, layer and mask data on the items each one draws.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveRegistry.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"

namespace engine {

namespace {
// Never freed: renderers may outlive static destruction at exit.
LiveRegistry<Renderer>& LiveRenderers() {
  static auto* renderers = new LiveRegistry<Renderer>;
  return *renderers;
}
}  // namespace

const std::vector<Renderer*>& Renderer::live() { return LiveRenderers().items(); }
Renderer::~Renderer() { LiveRenderers().Set(this, false); }
void Renderer::OnLiveChanged() { LiveRenderers().Set(this, isActiveAndEnabled()); }

void Renderer::Submit(DrawList& list) {
  // Items from here on are this renderer's; earlier ones belong to others and must not be
  // restamped.
  size_t first = list.size();
  Draw(list);
  if (list.size() == first) return;
  int layer = SortingLayers::IndexOf(sortingLayerName);
  std::vector<Vector2> clip;
  bool clipAway = false;
  if (maskInteraction == SpriteMaskInteraction::visibleInsideMask) {
    // A mask that is set but inactive or without a sprite hides the renderer; parents are searched
    // only when none is set.
    SpriteMask* m = mask.Get();
    if (!m) m = GetComponentInParent<SpriteMask>();
    if (m && m->isActiveAndEnabled() && m->sprite) {
      auto quad = m->WorldQuad();
      clip.assign(quad.begin(), quad.end());
    } else {
      clipAway = true;
    }
  }
  for (size_t i = first; i < list.size(); ++i) {
    DrawItem& item = list.items()[i];
    item.sortingLayer = layer;
    item.sortingOrder = sortingOrder;
    item.objectLayer = gameObject().layer();
    if (!clip.empty()) item.clip = clip;
    // Combined with the old value so an item that Draw already hid stays hidden.
    item.clipAway = item.clipAway || clipAway;
  }
}

}  // namespace engine
