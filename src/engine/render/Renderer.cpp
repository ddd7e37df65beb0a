#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"

namespace engine {

void Renderer::Submit(DrawList& list) {
  size_t first = list.size();
  Draw(list);
  if (list.size() == first) return;
  int layer = SortingLayers::IndexOf(sortingLayerName);
  std::vector<Vector2> clip;
  bool clipAway = false;
  if (maskInteraction == SpriteMaskInteraction::visibleInsideMask) {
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
    item.clipAway = item.clipAway || clipAway;
  }
}

}  // namespace engine
