#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class RectTransform;

// Base of the UI components. They are behaviours, so controls derived from them in game code
// can run sequences. The UI's layout pass calls OnLayout on the components of every visible
// element, parents before children, before anything is hit-tested or drawn.
class UIBehaviour : public Behaviour {
 public:
  // The element's rectangle; null on objects that have none.
  RectTransform* rectTransform() const;

 protected:
  friend class UISystem;
  friend class UIWalker;
  virtual void OnLayout() {}
  // Adds a RectTransform when the object has none yet (UI elements always have one).
  RectTransform& RequireRectTransform();
};

}  // namespace engine::ui
