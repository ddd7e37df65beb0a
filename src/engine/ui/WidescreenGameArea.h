#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// The decorative borders beside the column on wide screens: on its first frame it switches its
// object off on screens that are not wide, and on wide ones enables the two border graphics. It
// looks again whenever the screen changes size, switched off or not.
class WidescreenGameArea : public UIBehaviour {
 public:
  Ref<Graphic> borderLeft;
  Ref<Graphic> borderRight;

  void Awake() override;
  void Start() override { Apply(); }
  void OnDestroy() override;

 private:
  void Apply();
  Subscription _onSizeChanged;  // kept while the object is off: it is what turns it on again
};

}  // namespace engine::ui
