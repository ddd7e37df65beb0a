/*
 * Keeps the interaction state of a control, shows it as a tint and finds the next control for
 * navigation. Event handlers set flags for pointer and selection, currentSelectionState reduces
 * them to one state by priority, and UpdateSelectionState starts a transition only when that state
 * or the target graphic differs from what was last shown. Enabled controls stand in one shared
 * registry of plain pointers, filled in OnEnable and emptied in OnDisable and OnDestroy, which
 * FindSelectable searches. Moves end in a change of the event system's selected object, which
 * comes back as OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
// Created on first use, so it does not depend on the order in which statics are initialized. It
// does not own its entries: a control must leave it before it dies.
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> selectables;
  return selectables;
}

// A control on a switched-off canvas is out of sight; navigation passes it by.
bool OnEnabledCanvases(const Transform& t) {
  // Starts at the control's own object and goes up to the root; a single disabled canvas on the
  // way is enough to rule it out.
  for (const Transform* p = &t; p; p = p->parent())
    for (Canvas* c : p->gameObject().GetComponents<Canvas>())
      if (!c->isActiveAndEnabled()) return false;
  return true;
}

// The Transform's position is the pivot, which need not be the middle: a pivot of 0 on a width of
// 100 puts the centre 50 to the right of it.
Vector2 RectCentreWorld(const Selectable& s) {
  RectTransform* rt = s.rectTransform();
  if (!rt) return s.transform().position();
  Rect r = rt->rect();
  return s.transform().TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }
void Selectable::ClearRegistry() { Registry().clear(); }

void Selectable::Awake() {
  RequireRectTransform();
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UISystem::EnsureHooked();
  auto& r = Registry();
  // The check keeps a control from being listed twice.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  EventSystem* es = EventSystem::current();
  // Read afresh because OnDisable clears the flag, while the event system may hold this object as
  // selected already.
  _hasSelection = es && es->currentSelectedGameObject() == &gameObject();
  // Makes the first look after enabling appear without a fade.
  _stateShown = false;
  UpdateSelectionState();
}

void Selectable::OnDisable() {
  std::erase(Registry(), this);
  // A press or hover from before must not show when the control is enabled again.
  _isPointerInside = _isPointerDown = _hasSelection = false;
  _pressedUntil = -1;
  // Takes the tint off at once, so the graphic does not keep a pressed or disabled colour while
  // nothing updates it.
  if (Graphic* g = TargetGraphic(); g && transition == Transition::colorTint) g->CrossFadeColor(Color::white(), 0);
  _stateShown = false;
}

void Selectable::OnDestroy() { std::erase(Registry(), this); }

void Selectable::SetInteractable(bool value) {
  if (_interactable == value) return;
  _interactable = value;
  EventSystem* es = EventSystem::current();
  // A control that can no longer be used gives up the selection, unless a selection change is
  // already running, which must not be started again from inside.
  if (!value && es && es->currentSelectedGameObject() == &gameObject() && !es->alreadySelecting())
    es->SetSelectedGameObject(nullptr);
  UpdateSelectionState();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(transform()); }

// The order of the tests is the priority. Disabled comes first, so a press held on a disabled
// control does not show; a control both selected and under the pointer shows as selected.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::disabled;
  if (_isPointerDown || Time::unscaledTime < _pressedUntil) return SelectionState::pressed;
  if (_hasSelection) return SelectionState::selected;
  if (_isPointerInside) return SelectionState::highlighted;
  return SelectionState::normal;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::UpdateSelectionState() {
  if (!isActiveAndEnabled()) return;
  SelectionState s = currentSelectionState();
  // A target graphic set (or replaced) after creation gets the current look at once.
  if (_tinted.Get() != TargetGraphic()) _stateShown = false;
  // Makes the call cheap when nothing changed, and keeps a running fade from being restarted.
  if (_stateShown && s == _shownState) return;
  // Recorded before the transition together with the state below, so that the next call compares
  // with what is really shown.
  _tinted = TargetGraphic();
  DoStateTransition(s, !_stateShown);
  _shownState = s;
  _stateShown = true;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::colorTint) return;
  Graphic* g = TargetGraphic();
  if (!g) return;
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::normal: c = colors.normalColor; break;
    case SelectionState::highlighted: c = colors.highlightedColor; break;
    case SelectionState::pressed: c = colors.pressedColor; break;
    case SelectionState::selected: c = colors.selectedColor; break;
    case SelectionState::disabled: c = colors.disabledColor; break;
  }
  // The multiplier scales alpha too: the default disabled alpha of 0.5 with a multiplier of 2
  // becomes 1.
  float k = colors.colorMultiplier;
  g->CrossFadeColor({c.r * k, c.g * k, c.b * k, c.a * k}, instant ? 0 : colors.fadeDuration, true, true);
}

// Stores only an end time; the look returns to normal at the next UpdateSelectionState after it.
// Negative times count as zero and show no press.
void Selectable::FlashPressed(float seconds) {
  _pressedUntil = Time::unscaledTime + std::max(seconds, 0.0f);
  UpdateSelectionState();
}

// Scores the centre of each candidate as seen from this control's edge and returns the best, or
// null for a zero direction or when nothing lies ahead.
Selectable* Selectable::FindSelectable(Vector2 direction) {
  Vector2 dir = direction.normalized();
  if (dir == Vector2{0, 0}) return nullptr;
  // Start from the point of our rectangle's edge in that direction.
  Vector2 from = transform().position();
  if (RectTransform* rt = rectTransform()) {
    Vector2 local = transform().InverseTransformDirection(dir);
    // Dividing by the larger component stretches the direction until it touches the border of a
    // square from -1 to 1, which is then scaled to the rectangle. (0.6, 0.8) becomes (0.75, 1), so
    // on a centred 200 by 100 rectangle the start is (75, 50).
    float m = std::max(std::fabs(local.x), std::fabs(local.y));
    if (m > 0) local = local / m;
    Rect r = rt->rect();
    Vector2 edge{r.x + r.width * 0.5f + r.width * 0.5f * local.x, r.y + r.height * 0.5f + r.height * 0.5f * local.y};
    from = transform().TransformPoint(edge);
  }
  Selectable* best = nullptr;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (Selectable* s : Registry()) {
    if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::none) continue;
    if (!OnEnabledCanvases(s->transform())) continue;
    Vector2 v = RectCentreWorld(*s) - from;
    float dot = Vector2::Dot(dir, v);
    // Drops what lies behind or exactly sideways. It also drops a centre that coincides with the
    // start, which would otherwise divide by zero below.
    if (dot <= 0) continue;
    // Favours what is straight ahead and near: dot / |v|² = cos(angle) / distance.
    float score = dot / v.sqrMagnitude();
    // Pushing right, a centre at (100, 0) scores 0.01 and one at (60, 60) scores 60 / 7200, about
    // 0.0083, so the straight one wins although it is farther. On a tie the control enabled
    // earlier stays.
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

namespace {
// The modes none and explicitLinks fail both tests, so no search runs for them.
bool Horizontal(NavigationMode m) { return m == NavigationMode::horizontal || m == NavigationMode::automatic; }
bool Vertical(NavigationMode m) { return m == NavigationMode::vertical || m == NavigationMode::automatic; }
}  // namespace

// Explicit links are returned as they are, even null, with no fallback to a search. Otherwise the
// direction is turned with the control, so left means its own left side. The other three
// directions work alike.
Selectable* Selectable::FindSelectableOnLeft() {
  if (navigation.mode == NavigationMode::explicitLinks) return navigation.selectOnLeft.Get();
  return Horizontal(navigation.mode) ? FindSelectable(transform().TransformDirection({-1, 0})) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
  if (navigation.mode == NavigationMode::explicitLinks) return navigation.selectOnRight.Get();
  return Horizontal(navigation.mode) ? FindSelectable(transform().TransformDirection({1, 0})) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
  if (navigation.mode == NavigationMode::explicitLinks) return navigation.selectOnUp.Get();
  return Vertical(navigation.mode) ? FindSelectable(transform().TransformDirection({0, 1})) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
  if (navigation.mode == NavigationMode::explicitLinks) return navigation.selectOnDown.Get();
  return Vertical(navigation.mode) ? FindSelectable(transform().TransformDirection({0, -1})) : nullptr;
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
  // An explicit link may point to a control that is switched off; the selection then stays where
  // it is, as it does for null.
  if (target && target->isActiveAndEnabled()) eventData.SetSelectedObject(&target->gameObject());
}

void Selectable::OnMove(AxisEventData& eventData) {
  switch (eventData.moveDir) {
    case MoveDirection::left: Navigate(eventData, FindSelectableOnLeft()); break;
    case MoveDirection::right: Navigate(eventData, FindSelectableOnRight()); break;
    case MoveDirection::up: Navigate(eventData, FindSelectableOnUp()); break;
    case MoveDirection::down: Navigate(eventData, FindSelectableOnDown()); break;
    case MoveDirection::none: break;
  }
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // Does nothing during a running selection change, so a call from a select handler has no effect.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::left) return;
  // A control without navigation can be pressed but does not take the selection.
  if (IsInteractable() && navigation.mode != NavigationMode::none && eventData.eventSystem())
    eventData.SetSelectedObject(&gameObject());
  // Set even when the control is not interactable; the state shows disabled first, and pressed if
  // it becomes interactable while still held.
  _isPointerDown = true;
  UpdateSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::left) return;
  _isPointerDown = false;
  UpdateSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _isPointerInside = true;
  UpdateSelectionState();
}

// Leaves the press alone: dragging off the control keeps the pressed look until the button is
// released.
void Selectable::OnPointerExit(PointerEventData&) {
  _isPointerInside = false;
  UpdateSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
  _hasSelection = true;
  UpdateSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
  _hasSelection = false;
  UpdateSelectionState();
}

}  // namespace engine::ui
