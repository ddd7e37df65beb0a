/*
 * Draws the game's own cursor on a canvas of its own and places it each frame while it is visible.
 * Controller changes pick the mouse or the controller state, and Update reads that state to choose
 * the position and the pressed or neutral sprite. SetVisible is the one place that shows or hides
 * the image, and it sets the system cursor to the opposite.
 */
#include "menus/Pointer.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuArt.h"
#include "menus/Selector.h"
#include "platform/Audio.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr Vector2 SIZE{48, 48};  // screen pixels
}

Pointer* Pointer::Build() {
  GameObject* root = GameObject::Create("Pointer", nullptr, false);
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = SORTING_ORDER;
  RectTransform* rt = RectTransform::Create("PointerImage", rootRect);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(SIZE);
  auto* image = rt->gameObject().AddComponent<ui::Image>();
  image->raycastTarget = false;
  auto* pointer = root->AddComponent<Pointer>();
  pointer->pointerImage = image;
  pointer->pointerRect = rt;
  SpriteLoadOptions options;
  options.resolution = 2;
  // Measured from the bottom left: in a 48 pixel image the tip lies 6 from the left and about 43.5
  // up.
  options.pivot = {0.125f, 0.906f};  // the arrow's tip
  pointer->pointerNeutral = SpriteCache::Load(std::string(MenuArt::FOLDER) + "pointer", options);
  pointer->pointerPress = SpriteCache::Load(std::string(MenuArt::FOLDER) + "pointer_press", options);
  image->sprite = pointer->pointerNeutral;
  // Switched on last: Awake calls SetVisible, which needs pointerRect to hide the image.
  root->SetActive(true);
  return pointer;
}

void Pointer::Awake() {
  _instance = Ref<Pointer>(this);
  _player = InputMap::GetPlayer(0);
  Init();
  _controllerChange = Subscription(InputMap::OnLastActiveControllerChanged, [this](ControllerPtr c) { Apply(c); });
  // One frame after coming back, as the system may have shown its own cursor meanwhile.
  _pause = Subscription(AppLifecycle::OnApplicationPause, [this](bool paused) {
    // Counted down in Update: the first one makes 2 into 1, the second makes it 0 and hides the
    // pointer.
    if (!paused) _hideNextFrame = 2;
  });
  Apply(InputMap::lastActiveController());
}

void Pointer::Start() { SetVisible(false); }

void Pointer::OnDestroy() {
  if (_isVisible) {
    Cursor::SetVisible(true);
    Cursor::SetConfined(false);
  }
  // Another pointer may have taken over the instance since; it must not be cleared along with this
  // one.
  if (_instance.Get() == this) _instance.Reset();
}

void Pointer::Init() { SetVisible(false); }

void Pointer::Apply(const ControllerPtr& controller) {
  // With no active controller the mouse is assumed, so Awake can set a state before any input has
  // come.
  ControllerType type = controller ? controller->type() : ControllerType::mouse;
  switch (type) {
    case ControllerType::keyboard:
    case ControllerType::mouse: SetState(State::mouse); break;
    case ControllerType::joystick:
    case ControllerType::custom: SetState(State::controller); break;
    default: throw std::out_of_range("Pointer: controller type");
  }
}

void Pointer::SetState(State state) { _state = state; }

void Pointer::SetVisible(bool visible) {
  _isVisible = visible;
  if (RectTransform* rt = pointerRect.Get()) rt->gameObject().SetActive(visible);
  Cursor::SetVisible(!visible);
  Cursor::SetConfined(visible);
}

void Pointer::ToggleVisible() { SetVisible(!_isVisible); }

void Pointer::Update() {
  if (Input::GetKeyDown(TOGGLE_KEY)) ToggleVisible();
  if (_hideNextFrame > 0 && --_hideNextFrame == 0) SetVisible(false);
  if (!_isVisible) return;
  RectTransform* rt = pointerRect.Get();
  ui::Image* image = pointerImage.Get();
  if (!rt || !image) return;
  bool pressed = false;
  if (_state == State::controller) {
    EventSystem* es = EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    // _hasSelection says that an earlier selection was recorded, even an empty one. The first
    // visible frame after the mouse state is therefore silent, and later changes of selection make
    // the sound.
    if (_hasSelection && selected != _currentSelectedObject.Get()) Audio::Event("ui_back");
    _currentSelectedObject = Ref<GameObject>(selected);
    _hasSelection = true;
    if (!selected) {
      // With nothing selected the image is parked far above the screen, at (0, 100000), while
      // _isVisible stays true.
      rt->SetAnchoredPosition(Vector2{0, 1} * FAR_AWAY);
    } else {
      RectTransform* target = selected->GetComponent<RectTransform>();
      // A SelectedArea whose area is set replaces the control's own rectangle as the target.
      if (auto* area = selected->GetComponent<SelectedArea>(); area && area->area.Get()) target = area->area.Get();
      if (target) {
        corners = target->GetScreenCorners();
        Vector2 bottomRight = corners[3];
        // With the default lerpSpeed each frame covers a tenth of the way left: from x 100 towards
        // 200 it goes to 110, then 119.
        rt->SetAnchoredPosition(Vector2::Lerp(rt->anchoredPosition(), bottomRight, lerpSpeed));
      }
    }
    pressed = _player && _player->GetButton("A");
  } else {
    _hasSelection = false;
    rt->SetAnchoredPosition(Input::mousePosition());
    pressed = Input::GetMouseButton(0);
  }
  SpritePtr s = pressed ? pointerPress : pointerNeutral;
  if (image->sprite != s) image->sprite = s;
  // The sprite's hotspot on the point.
  if (s) rt->SetPivot(s->pivot());
}
