#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

class SpriteMask;

enum class SpriteMaskInteraction { none, visibleInsideMask };

// Base of everything that draws in the world. Each rendered frame Graphics calls Submit on every
// live renderer; the renderer's Draw adds its geometry and Submit stamps the sorting layer,
// order, object layer and mask on what was added.
class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Masked renderers show only inside their mask's rectangle, and nothing without a live mask.
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::none;
  // The mask to show through; unset: the nearest SpriteMask on this object or its parents.
  Ref<SpriteMask> mask;

  void Submit(DrawList& list);

  // Live renderers in creation order.
  static const std::vector<Renderer*>& live();
  ~Renderer() override;

 protected:
  // Adds this frame's items in world units; sorting and masking fields are filled in afterwards.
  virtual void Draw(DrawList& list) = 0;
  void OnLiveChanged() override;
};

}  // namespace engine
