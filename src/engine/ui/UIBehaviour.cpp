#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const { return GetComponent<RectTransform>(); }

RectTransform& UIBehaviour::RequireRectTransform() {
  if (auto* rt = GetComponent<RectTransform>()) return *rt;
  return *gameObject().AddComponent<RectTransform>();
}

}  // namespace engine::ui
