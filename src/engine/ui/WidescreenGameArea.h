#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// The decorative borders beside the column on wide screens: on its first frame it switches its
// object off on screens that are not wide, and on wide ones enables the two border graphics.
class WidescreenGameArea : public UIBehaviour {
 public:
  Ref<Graphic> borderLeft;
  Ref<Graphic> borderRight;

  void Start() override;
};

}  // namespace engine::ui
