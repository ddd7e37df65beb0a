#include "tutorials/TutorialMessage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "tutorials/TutorialManager.h"

using engine::Vector2;
using engine::Vector3;

void TutorialMessage::Initialize(const TutorialMessageSO& message) {
  _message = message;
  if (engine::ui::Canvas* c = gameObject().GetComponentInParent<engine::ui::Canvas>()) _canvas = c->rootCanvas();
  if (engine::ui::LocalizedText* t = text.Get()) t->SetTerm(message.text);
  Place();
  if (engine::ui::RectTransform* b = box.Get()) {
    b->transform().SetLocalScale(0.0f);
    _pop = engine::Tween::Scale(b->transform(), 1.0f, POP_TIME).SetEase(engine::Ease::OutBack).SetTarget(b);
  }
}

void TutorialMessage::Close() {
  _pop.Kill();
  engine::Destroy(&gameObject());
}

void TutorialMessage::OnDestroy() { _pop.Kill(); }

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
