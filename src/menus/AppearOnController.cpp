/*
 * Builds a controller hint and decides when it is on screen. The component's own triggers end in
 * Apply: a change of the active controller slides the panel, while enabling and the start of a new
 * level place it at once. Apply maps the controller's type to hidden or shown, picks one of three
 * displays, and moves the panel between its resting place and a point hideDistance to the side.
 * The single _slide tween is killed before another movement starts, so two never pull on the panel
 * together.
 */
#include "menus/AppearOnController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/InputMap.h"
#include "engine/tween/Ease.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuArt.h"
#include "menus/MenuWidgets.h"
#include "platform/AppleTvControllerManager.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "scenes/GameArt.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr Vector2 HINT_SIZE{860, 170};
constexpr float HINT_Y = -230;  // under the level's Back and Pause, clear of the characters

GameObject* Display(RectTransform* panel, const char* name, const char* term) {
  RectTransform* rt = RectTransform::Create(name, panel);
  rt->Stretch({40, 10}, {40, 10});
  Text* t = MenuWidgets::Term(&rt->transform(), term, 46, GameArt::INK, true);
  t->rectTransform()->Stretch();
  rt->gameObject().SetActive(false);
  return &rt->gameObject();
}
}  // namespace

AppearOnController* AppearOnController::BuildHint(RectTransform* column) {
  RectTransform* holder = RectTransform::Create("ControllerHint", column, false);
  holder->Stretch();
  RectTransform* panel = MenuWidgets::Box("Hint", &holder->transform(), HINT_SIZE, {0, HINT_Y}, {0.5f, 1}, {0.5f, 1});
  ui::Image* face = DefaultControls::CreatePanel(&panel->transform(), {0, 0});
  face->rectTransform()->Stretch();
  face->raycastTarget = false;
  auto* hint = holder->gameObject().AddComponent<AppearOnController>();
  hint->objectToControl = &panel->gameObject();
  hint->controllerDisplay = Display(panel, "Pad", "Tutorial/ControllerAim");
  hint->mfiControllerDisplay = Display(panel, "MfiPad", "Tutorial/ControllerAim");
  hint->SiriRemoteDisplay = Display(panel, "Remote", "Tutorial/RemoteAim");
  panel->gameObject().SetActive(false);
  // The holder is activated only after its references are set, because OnEnable calls Apply, which
  // gives up when objectToControl is empty.
  holder->gameObject().SetActive(true);
  return hint;
}

RectTransform* AppearOnController::panel() const {
  GameObject* g = objectToControl.Get();
  return g ? g->GetComponent<RectTransform>() : nullptr;
}

void AppearOnController::Awake() {
  if (RectTransform* p = panel()) _startPos = p->anchoredPosition();
}

void AppearOnController::OnEnable() {
  // The resting place is read before the first Apply, which measures both ends of the slide from
  // it.
  if (RectTransform* p = panel()) _startPos = p->anchoredPosition();
  _controllerChange = Subscription(InputMap::OnLastActiveControllerChanged, [this](ControllerPtr c) { Apply(c, false); });
  _startLevel = Subscription(InSceneLevel::OnStartNewLevel, [this] {
    Apply(AppleTvControllerManager::instance ? AppleTvControllerManager::instance->lastActiveController()
                                             : InputMap::lastActiveController(),
          true);
  });
  Apply(AppleTvControllerManager::instance ? AppleTvControllerManager::instance->lastActiveController()
                                           : InputMap::lastActiveController(),
        true);
}

void AppearOnController::OnDisable() {
  _controllerChange.Reset();
  _startLevel.Reset();
}

// The slide's callbacks hold a bare panel pointer, so the tween is ended along with this
// component.
void AppearOnController::OnDestroy() { _slide.Kill(); }

void AppearOnController::Apply(const ControllerPtr& controller, bool immediate) {
  GameObject* hint = objectToControl.Get();
  RectTransform* p = panel();
  if (!hint || !p) return;
  // No controller yet: as with the mouse, nothing to show.
  ControllerType type = controller ? controller->type() : ControllerType::mouse;
  switch (type) {
    case ControllerType::keyboard:
    case ControllerType::mouse:
    case ControllerType::custom:
      if (immediate) {
        _slide.Kill();
        hint->SetActive(false);
      } else if (hint->activeSelf()) {
        _slide.Kill();
        Ref<GameObject> ref(hint);
        // With hideDistance 1200 a panel resting at x = 0 leaves towards x = 1200, and it is
        // switched off only on arrival so that the exit stays visible.
        _slide = Tween::To([p] { return p->anchoredPosition().x; },
                           [p](float x) { p->SetAnchoredPosition({x, p->anchoredPosition().y}); },
                           _startPos.x + hideDistance, SLIDE_TIME)
                     .SetEase(Ease::InBack)
                     .SetUpdate(true)
                     .OnComplete([ref] {
                       if (GameObject* g = ref.Get()) g->SetActive(false);
                     });
      }
      return;
    case ControllerType::joystick: {
      // Both parts must hold: level (1, 0) played outside the story hides the hint at once, even
      // on a controller change that asked for a slide.
      bool firstLevel = CurrentLevel::levelInfo() == LevelInfo(1, 0) && CurrentLevel::playType == PlayType::story;
      if (!firstLevel) {
        _slide.Kill();
        hint->SetActive(false);
        return;
      }
      for (const Ref<GameObject>& d : {controllerDisplay, mfiControllerDisplay, SiriRemoteDisplay})
        if (GameObject* g = d.Get()) g->SetActive(false);
      // The controller is not null here, since a null one was treated as a mouse above. The Siri
      // Remote test comes first, then the MFi hardware id, and other pads get the general display.
      GameObject* shown = AppleTvControllerManager::IsSiriRemote(controller) ? SiriRemoteDisplay.Get()
                          : controller->hardwareTypeGuid() == AppleTvControllerManager::MFI_CONTROLLER_GUID
                              ? mfiControllerDisplay.Get()
                              : controllerDisplay.Get();
      if (shown) shown->SetActive(true);
      bool wasShown = hint->activeSelf();
      hint->SetActive(true);
      // Ending a slide-out here also drops its completion step, which would otherwise switch the
      // panel off again after a controller was picked up.
      _slide.Kill();
      if (immediate) {
        p->SetAnchoredPosition(_startPos);
      } else {
        // A panel still on its way out keeps its current x and turns back from there; only a
        // hidden one is first put to the side.
        if (!wasShown) p->SetAnchoredPosition({_startPos.x + hideDistance, _startPos.y});
        _slide = Tween::To([p] { return p->anchoredPosition().x; },
                           [p](float x) { p->SetAnchoredPosition({x, p->anchoredPosition().y}); }, _startPos.x,
                           SLIDE_TIME)
                     .SetEase(Ease::OutBack)
                     .SetUpdate(true);
      }
      return;
    }
  }
  // Reached only by a type with no case above, as each case returns.
  throw std::out_of_range("Unknown controller type");
}
