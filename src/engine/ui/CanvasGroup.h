#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Transform;
}

namespace engine::ui {

// Fades and switches a whole branch of the UI: its alpha multiplies every graphic below it,
// interactable gates the selectables below it, blocksRaycasts lets pointers pass through it.
// Nested groups multiply (and AND); a group that ignores parent groups starts afresh.
// Disabled groups have no effect.
class CanvasGroup : public UIBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Over the groups on this object and above it.
  static float EffectiveAlpha(const Transform& t);
  static bool AllowsInteraction(const Transform& t);
  static bool AllowsRaycasts(const Transform& t);
};

}  // namespace engine::ui
