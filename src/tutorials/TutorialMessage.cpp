#include "tutorials/TutorialMessage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "platform/AppleTvControllerManager.h"
#include "platform/LocalizationManager.h"
#include "play/ControlBindings.h"
#include "scenes/SceneHooks.h"
#include "tutorials/TutorialManager.h"

using engine::ControllerPtr;
using engine::ControllerType;
using engine::Vector2;
using engine::Vector3;

namespace {

ControllerPtr LastUsed() {
  return AppleTvControllerManager::instance ? AppleTvControllerManager::instance->lastActiveController()
                                            : engine::InputMap::lastActiveController();
}

}  // namespace

const std::string& TutorialMessage::TermFor(const TutorialMessageSO& message, const ControllerPtr& controller) {
  ControllerType type = controller ? controller->type() : ControllerType::mouse;
  // The remote aims by dragging on its touch surface, as a pointer does.
  if (type == ControllerType::joystick && AppleTvControllerManager::IsSiriRemote(controller)) type = ControllerType::mouse;
  if (type == ControllerType::keyboard && !message.keyboardText.empty()) return message.keyboardText;
  if (type == ControllerType::joystick && !message.controllerText.empty()) return message.controllerText;
  return message.text;
}

std::string TutorialMessage::ShootLabel(const ControllerPtr& controller) {
  ActionBinding shoot = ControlBindings::Get(GameAction::shoot);
  if (controller && controller->type() == ControllerType::joystick)
    return shoot.buttons.empty() ? std::string() : ControlBindings::ButtonLabel(shoot.buttons.front());
  if (shoot.keys.empty()) return {};
  // Space is the shot's key players know best; any other binding shows its first key.
  bool space = std::find(shoot.keys.begin(), shoot.keys.end(), engine::KeyCode::space) != shoot.keys.end();
  return ControlBindings::KeyLabel(space ? engine::KeyCode::space : shoot.keys.front());
}

void TutorialMessage::Initialize(const TutorialMessageSO& message) {
  _message = message;
  _initialized = true;
  if (engine::ui::Canvas* c = gameObject().GetComponentInParent<engine::ui::Canvas>()) _canvas = c->rootCanvas();
  ApplyDevice();
  Place();
  if (engine::ui::RectTransform* b = box.Get()) {
    b->transform().SetLocalScale(0.0f);
    // In unscaled time: the follow-up to the aim lesson pops in while the aim slows time down.
    _pop = engine::Tween::Scale(b->transform(), 1.0f, POP_TIME).SetEase(engine::Ease::OutBack).SetUpdate(true).SetTarget(b);
  }
}

void TutorialMessage::Close() {
  _pop.Kill();
  engine::Destroy(&gameObject());
}

void TutorialMessage::OnDestroy() { _pop.Kill(); }

void TutorialMessage::OnEnable() {
  _controllerChange = engine::Subscription(engine::InputMap::OnLastActiveControllerChanged,
                                           [this](ControllerPtr) { ApplyDevice(); });
  _bindingsChange = engine::Subscription(ControlBindings::OnChanged, [this] { ApplyDevice(); });
  // The key's name is in the language too.
  _languageChange = engine::Subscription(LocalizationManager::OnLocalizeEvent, [this] { ApplyDevice(); });
  ApplyDevice();
}

void TutorialMessage::OnDisable() {
  _controllerChange.Reset();
  _bindingsChange.Reset();
  _languageChange.Reset();
}

void TutorialMessage::ApplyDevice() {
  engine::ui::LocalizedText* t = text.Get();
  if (!t || !_initialized) return;
  ControllerPtr device = LastUsed();
  t->SetParameter("SHOOT", ShootLabel(device));
  const std::string& term = TermFor(_message, device);
  if (t->term() != term) t->SetTerm(term);
}

void TutorialMessage::LateUpdate() { Place(); }

bool TutorialMessage::ScreenRect(Vector2& min, Vector2& max) const {
  engine::Camera* cam = TutorialManager::LevelCamera();
  if (!cam) return false;
  const TutorialManager* manager = TutorialManager::instance;
  Vector2 corner = manager ? manager->LevelToWorld(_message.cornerMin) : _message.cornerMin;
  Vector3 a = cam->WorldToScreenPoint({corner.x, corner.y, 0});
  // The size is projected as a vector: the projection of size minus that of the origin.
  Vector3 o = cam->WorldToScreenPoint({0, 0, 0});
  Vector3 s = cam->WorldToScreenPoint({_message.size.x, _message.size.y, 0});
  min = {a.x, a.y};
  max = {a.x + (s.x - o.x), a.y + (s.y - o.y)};
  // Where the camera leaves the rectangle under the level's top controls or off the screen (a
  // level taller than the view), the box moves in to where it can be read.
  const float width = static_cast<float>(engine::Screen::width());
  const float top = static_cast<float>(engine::Screen::height()) *
                    (1 - std::clamp(SceneHooks::levelTopInset ? SceneHooks::levelTopInset() : 0.0f, 0.0f, 1.0f));
  Vector2 shift{0, 0};
  if (max.x > width) shift.x = width - max.x;
  if (min.x + shift.x < 0) shift.x = -min.x;
  if (max.y > top) shift.y = top - max.y;
  else if (min.y < 0) shift.y = std::min(-min.y, top - max.y);
  min += shift;
  max += shift;
  return true;
}

void TutorialMessage::Place() {
  engine::ui::RectTransform* b = box.Get();
  if (!b) return;
  Vector2 min, max;
  if (!ScreenRect(min, max)) return;
  const engine::ui::Canvas* canvas = _canvas.Get();
  float scale = canvas ? std::max(canvas->scaleFactor, 1e-4f) : 1.0f;
  b->SetAnchors({0, 0}, {0, 0});
  b->SetPivot({0.5f, 0.5f});
  b->SetAnchoredPosition((min + max) * 0.5f / scale);
  b->SetSizeDelta((max - min) / scale);
}
