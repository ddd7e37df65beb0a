/*
 * Finds the element's RectTransform by cached kind bits; one pending destruction counts as absent,
 * so RequireRectTransform then adds a new one.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const { return FirstOfKind<RectTransform>(gameObject(), KIND_RECT); }

RectTransform& UIBehaviour::RequireRectTransform() {
  if (auto* rt = rectTransform()) return *rt;
  return *gameObject().AddComponent<RectTransform>();
}

}  // namespace engine::ui
