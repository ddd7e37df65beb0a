/*
 * Turns drags, presses and navigation pushes into a value within a range and shows it by moving
 * the anchors of a fill and a handle. Input goes through Set, which clamps, stores, updates the
 * visuals and then raises the change event. Pointer input is first measured as a fraction of the
 * track, less the grip offset that OnPointerDown stored. Along the slider's own axis a push
 * changes the value when there is no neighbour to go to; otherwise it is left to Selectable.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine::ui {

namespace {
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Value(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::Clamp(float v) const {
  // The limits may be given in either order, while std::clamp requires the lower one first.
  float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
  v = std::clamp(v, lo, hi);
  if (_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool sendCallback) {
  float nv = Clamp(v);
  // Setting the value it already has raises no event. A value beyond the limit does the same when
  // the slider is already at that limit.
  if (nv == _value) return;
  _value = nv;
  UpdateVisuals();
  // Raised last, so a listener that reads the slider finds the new value and visuals in place.
  if (sendCallback) onValueChanged.Raise(_value);
}

void Slider::SetMinValue(float v) {
  _minValue = v;
  Set(_value, true);
  // Needed even after Set, which returns early when the value stays the same. With value 5 in 0 to
  // 10, raising the maximum to 20 leaves the value alone but moves the handle from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  _maxValue = v;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  Set(_value, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range has no fraction; 0 puts the handle at the start.
  if (_minValue == _maxValue) return 0;
  return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(_minValue, _maxValue, v)); }

// A tenth of the range per push, so 0 to 5 moves by 0.5; whole numbers move by 1, since smaller
// steps could be rounded away.
float Slider::stepSize() const { return _wholeNumbers ? 1.0f : (_maxValue - _minValue) * 0.1f; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into the range without raising the change event.
  _value = Clamp(_value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    auto* image = fill->gameObject().GetComponent<Image>();
    // A filled image covers the whole track and is cut by its fill amount. Other images are
    // resized through their anchors: at 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (image && image->type == ImageType::filled) {
      image->SetFillAmount(n);
    } else if (reversed()) {
      Along(lo, a) = 1 - n;
    } else {
      Along(hi, a) = n;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    // Equal anchors along the axis pin the handle to one point; across it they stay at 0 and 1, so
    // the handle follows the track's thickness.
    Along(lo, a) = Along(hi, a) = reversed() ? 1 - n : n;
    handle->SetAnchors(lo, hi);
  }
}

// Asked on each drag event too, so a slider disabled in mid-drag stops following the pointer.
bool Slider::MayDrag(const PointerEventData& eventData) const {
  return isActiveAndEnabled() && IsInteractable() && eventData.button == PointerButton::left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // Measured along the track: the handle's parent, else the fill's.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->parentRect();
  if (!track) track = rectTransform();
  if (!track) return;
  Rect r = track->rect();
  float length = axis() == 0 ? r.width : r.height;
  // A track without length would divide by zero; the value is kept.
  if (length <= 0) return;
  Vector2 local;
  if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
  // Local units count from the pivot; this makes them count from the lower-left corner. On a track
  // 200 wide starting at -100, a pointer at -50 is 50 along it, giving 0.25, or 0.2 with a grip
  // offset of 10.
  local -= Vector2{r.x, r.y};
  float v = Mathf::Clamp01((Value(local, axis()) - Value(_offset, axis())) / length);
  SetNormalizedValue(reversed() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  // Cleared on each press, or the grip of an earlier drag would shift a press on the track.
  _offset = {0, 0};
  RectTransform* handle = handleRect.Get();
  Vector2 local;
  if (handle && handle->ContainsScreenPoint(eventData.pointerPressRaycast.screenPosition) &&
      handle->ScreenPointToLocalPoint(eventData.pointerPressRaycast.screenPosition, local)) {
    // Grabbed by the handle: keep where on it the finger is, so the value does not jump.
    Rect hr = handle->rect();
    _offset = local - Vector2{hr.x + hr.width * 0.5f, hr.y + hr.height * 0.5f};
  } else {
    // A press beside the handle moves the value there at once, before any drag.
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

// Lets the value follow from the first small movement instead of waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  float step = stepSize();
  switch (eventData.moveDir) {
    case MoveDirection::left:
      // The lookup is virtual and decides between the two uses of a push: a neighbour takes the
      // selection, and without one the value steps. Reversed sliders flip the sign so that the
      // handle still moves the way that was pushed. The other directions follow the same pattern.
      if (horizontal() && !FindSelectableOnLeft()) Set(reversed() ? _value + step : _value - step, true);
      else Selectable::OnMove(eventData);
      break;
    case MoveDirection::right:
      if (horizontal() && !FindSelectableOnRight()) Set(reversed() ? _value - step : _value + step, true);
      else Selectable::OnMove(eventData);
      break;
    case MoveDirection::up:
      if (!horizontal() && !FindSelectableOnUp()) Set(reversed() ? _value - step : _value + step, true);
      else Selectable::OnMove(eventData);
      break;
    case MoveDirection::down:
      if (!horizontal() && !FindSelectableOnDown()) Set(reversed() ? _value + step : _value - step, true);
      else Selectable::OnMove(eventData);
      break;
    case MoveDirection::none:
      break;
  }
}

// In automatic mode the slider keeps its own axis for the value, so it reports no neighbour there.
// Explicit links and the one-axis modes still go through the base lookup, and a neighbour found
// that way wins over the step.
Selectable* Slider::FindSelectableOnLeft() {
  if (navigation.mode == NavigationMode::automatic && horizontal()) return nullptr;
  return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() {
  if (navigation.mode == NavigationMode::automatic && horizontal()) return nullptr;
  return Selectable::FindSelectableOnRight();
}
// The same rule for a vertical slider; a horizontal one can still be left upwards or downwards.
Selectable* Slider::FindSelectableOnUp() {
  if (navigation.mode == NavigationMode::automatic && !horizontal()) return nullptr;
  return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() {
  if (navigation.mode == NavigationMode::automatic && !horizontal()) return nullptr;
  return Selectable::FindSelectableOnDown();
}

}  // namespace engine::ui
