#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// The rectangle that stands for its control when the control is highlighted.
class SelectedArea : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RectTransform> area;
};

// A frame that glides to the control the event system has selected, so a controller or keyboard
// player always sees where the focus is. It shows only for controls of its own canvas, and not
// while the mouse is the device in use.
class Selector : public engine::Behaviour {
 public:
  static constexpr float FRAME_MARGIN = 14;
  static constexpr engine::Color FRAME_COLOR = engine::Color::FromRGB(0xFFD166);
  float lerpSpeed = 0.1f;
  engine::Ref<engine::ui::Image> image;

  // A frame under parent, drawn over the parent's other children.
  static Selector* Create(engine::ui::RectTransform* parent);

  void LateUpdate() override;

 private:
  engine::Ref<engine::GameObject> _target;
};

// Keeps the controller focus: when nothing is selected (a click on empty space) the last
// selected control is selected again, as long as it can still take the focus.
class EventSystemHelper : public engine::Behaviour {
 public:
  static inline EventSystemHelper* instance = nullptr;
  void Clear();
  engine::GameObject* lastSelectedObject() const { return _lastSelectedObject.Get(); }

  // Active, interactable and on a shown canvas.
  static bool CanTakeFocus(engine::GameObject* object);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> _lastSelectedObject;
};
