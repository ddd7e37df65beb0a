#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class SliderDirection { leftToRight, rightToLeft, bottomToTop, topToBottom };

// A value between minValue and maxValue (0 and 100 unless set), shown by stretching fillRect
// across its parent (or by the fill amount, when fillRect carries a filled Image) and by placing
// handleRect along its parent. Pressing anywhere on the slider moves the value there at once;
// dragging follows the pointer (grabbed by the handle, it keeps the grab offset); left and right
// (up and down for vertical sliders) step it by a tenth of the range, or by 1 with whole numbers.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::leftToRight;
  Event<float> onValueChanged;

  float minValue() const { return _minValue; }
  float maxValue() const { return _maxValue; }
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);
  float value() const { return _value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  float stepSize() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;
  // With automatic navigation the slider's own axis changes the value instead of navigating.
  Selectable* FindSelectableOnLeft() override;
  Selectable* FindSelectableOnRight() override;
  Selectable* FindSelectableOnUp() override;
  Selectable* FindSelectableOnDown() override;

  // Places the fill and the handle for the current value (the layout pass does it every frame).
  void UpdateVisuals();

  void OnEnable() override;

 protected:
  void OnLayout() override { UpdateVisuals(); }

 private:
  bool horizontal() const { return direction == SliderDirection::leftToRight || direction == SliderDirection::rightToLeft; }
  bool reversed() const { return direction == SliderDirection::rightToLeft || direction == SliderDirection::topToBottom; }
  int axis() const { return horizontal() ? 0 : 1; }
  float Clamp(float v) const;
  void Set(float v, bool sendCallback);
  bool MayDrag(const PointerEventData& eventData) const;
  void UpdateDrag(const PointerEventData& eventData);

  float _minValue = 0;
  float _maxValue = 100;
  bool _wholeNumbers = false;
  float _value = 0;
  Vector2 _offset{0, 0};
};

}  // namespace engine::ui
