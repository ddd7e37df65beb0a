#include "characters/Face.h"

#include "engine/render/SpriteRenderer.h"

void Face::SetIdleExpression(ExpressionType type) {
  if (type == ExpressionType::idle) return;
  if (static_cast<int>(type) < 0 || static_cast<int>(type) >= ExpressionTypes::COUNT) return;
  _defaultExpression = type;
  Apply();
}

void Face::MakeExpression(ExpressionType type) { ShowPose(static_cast<int>(type)); }

void Face::ShowPose(int pose) {
  _pose = pose;
  Apply();
}

void Face::SetBlink(bool closed) {
  _blink = closed;
  Apply();
}

void Face::Apply() {
  const Look* look = nullptr;
  if (_pose == POSE_PUFF) look = &puff;
  else if (_pose == POSE_SPIT) look = &spit;
  else if (_pose >= 0 && _pose < ExpressionTypes::COUNT && _pose != static_cast<int>(ExpressionType::idle))
    look = &looks[static_cast<size_t>(_pose)];
  else look = &looks[static_cast<size_t>(_defaultExpression)];
  if (engine::SpriteRenderer* r = eyes.Get()) r->sprite = _blink && closedEyes ? closedEyes : look->eyes;
  if (engine::SpriteRenderer* r = mouth.Get()) r->sprite = look->mouth;
}
