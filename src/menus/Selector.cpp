/*
 * Draws a frame that follows the selected control and restores a lost selection. Selector's
 * LateUpdate reads the event system's selection, rejects targets it must not frame, converts the
 * rest into its parent's space and moves a share of the way there. EventSystemHelper's Update
 * remembers the selection while there is one and puts it back once it is empty and the control
 * passes CanTakeFocus. The two meet only through the event system.
 */
#include "menus/Selector.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Controller.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using namespace engine::ui;


Selector* Selector::Create(RectTransform* parent) {
  RectTransform* rt = RectTransform::Create("Selector", parent);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta({0, 0});
  auto* img = rt->gameObject().AddComponent<ui::Image>();
  img->sprite = DefaultControls::RoundedSprite(16);
  img->type = ImageType::sliced;
  // Only the border is drawn and pointer hits pass through, so the frame neither covers nor blocks
  // the control beneath it.
  img->fillCenter = false;
  img->raycastTarget = false;
  // Stays invisible until LateUpdate finds a target.
  img->SetColor(Color::clear());
  auto* selector = rt->gameObject().AddComponent<Selector>();
  selector->image = img;
  return selector;
}

void Selector::LateUpdate() {
  RectTransform* me = GetComponent<RectTransform>();
  ui::Image* img = image.Get();
  EventSystem* es = EventSystem::current();
  GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  RectTransform* target = nullptr;
  if (selected) {
    SelectedArea* area = selected->GetComponent<SelectedArea>();
    // A control can name another rectangle to be framed in its place; without one its own is used.
    target = area && area->area.Get() ? area->area.Get() : selected->GetComponent<RectTransform>();
  }
  // Only the controls of this canvas, and only while they are shown.
  Canvas* mine = me->canvas() ? me->canvas()->rootCanvas() : nullptr;
  if (target && (!selected->activeInHierarchy() || !target->canvas() || target->canvas()->rootCanvas() != mine ||
                 !mine || !mine->enabled()))
    target = nullptr;
  // A pointer player sees the controls react under the pointer; the frame is for keys and pads.
  ControllerPtr last = InputMap::lastActiveController();
  if (last && last->type() == ControllerType::mouse) target = nullptr;
  if (!target || !img) {
    if (img) img->SetColor(Color::clear());
    // Forgetting the target makes the frame jump to the next one instead of gliding in from where
    // it was hidden.
    _target.Reset();
    return;
  }
  // The target's rectangle in the parent's space.
  RectTransform* parent = me->parentRect();
  auto corners = target->GetWorldCorners();
  Vector3 a = parent->transform().InverseTransformPoint({corners[0].x, corners[0].y, 0});
  Vector3 b = parent->transform().InverseTransformPoint({corners[2].x, corners[2].y, 0});
  Vector2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // The margin counts on both sides: a control 200 wide gets a frame 228 wide.
  Vector2 size{std::abs(b.x - a.x) + 2 * FRAME_MARGIN, std::abs(b.y - a.y) + 2 * FRAME_MARGIN};
  Rect pr = parent->rect();
  // The frame is anchored to the middle of the parent, while the corners are measured from the
  // parent's pivot. If the rectangle starts at x = 0 and is 800 wide, a centre at 500 becomes 100.
  Vector2 parentCentreOffset{pr.x + pr.width / 2, pr.y + pr.height / 2};
  Vector2 wantPos = centre - parentCentreOffset;
  bool jump = _target.Get() != selected && !_target.Get();
  _target = Ref<GameObject>(selected);
  // At the default 0.1 a call covers a tenth of what is left: 100 units away becomes 90, then 81.
  float t = jump ? 1 : lerpSpeed;
  me->SetAnchoredPosition(Vector2::LerpUnclamped(me->anchoredPosition(), wantPos, t));
  me->SetSizeDelta(Vector2::LerpUnclamped(me->sizeDelta(), size, t));
  float rot = target->transform().rotation() - parent->transform().rotation();
  me->transform().SetLocalRotation(Mathf::LerpUnclamped(me->transform().localRotation(), rot, t));
  img->SetColor(FRAME_COLOR);
  // Drawn last among its siblings: over the controls.
  me->transform().SetAsLastSibling();
}

void EventSystemHelper::Awake() { instance = this; }

void EventSystemHelper::OnDestroy() {
  // A newer helper may have taken the slot in Awake; it must not be cleared by the older one going
  // away.
  if (instance == this) instance = nullptr;
}

// After this nothing is reselected until Update has seen a new selection.
void EventSystemHelper::Clear() { _lastSelectedObject.Reset(); }

bool EventSystemHelper::CanTakeFocus(GameObject* object) {
  if (!object || !object->activeInHierarchy() || object->isDestroyPending()) return false;
  if (Selectable* s = object->GetComponent<Selectable>(); s && !s->IsInteractable()) return false;
  // One disabled canvas anywhere above the object is enough to refuse it. An object without a
  // Selectable can still pass.
  for (Transform* t = &object->transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

void EventSystemHelper::Update() {
  EventSystem* es = EventSystem::current();
  if (!es) return;
  if (GameObject* selected = es->currentSelectedGameObject()) {
    _lastSelectedObject = Ref<GameObject>(selected);
  } else if (GameObject* last = _lastSelectedObject.Get()) {
    if (CanTakeFocus(last)) es->SetSelectedGameObject(last);
  }
}
