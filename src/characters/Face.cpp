/*
 * Swaps the sprites of a face according to the pose asked for. MakeExpression and ShowPose record
 * the pose and draw it through Show, while SetIdleExpression changes the resting face and redraws
 * only if the face is resting. The resting expression is a plain pointer into the assets held by
 * the shared pointers, so those must not be replaced while it is in use.
 */
#include "characters/Face.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void Face::Awake() {
  // Keeps a resting face that was chosen before Awake ran.
  if (!_defaultExpression) _defaultExpression = neutralExpression.get();
}

const ExpressionSO* Face::GetExpression(ExpressionType type) const {
  switch (type) {
    case ExpressionType::happy: return happyExpression.get();
    case ExpressionType::loving: return lovingExpression.get();
    case ExpressionType::sad: return sadExpression.get();
    case ExpressionType::angry: return angryExpression.get();
    case ExpressionType::shocked: return shockedExpression.get();
    default: return _defaultExpression ? _defaultExpression : neutralExpression.get();
  }
}

void Face::SetIdleExpression(ExpressionType type) {
  // Idle is refused because it would resolve to the current resting face itself.
  if (static_cast<int>(type) < 0 || static_cast<int>(type) >= static_cast<int>(ExpressionType::idle)) return;
  _defaultExpression = GetExpression(type);
  _defaultType = type;
  if (_pose == static_cast<int>(ExpressionType::idle)) Show(_defaultExpression);
}

void Face::MakeExpression(ExpressionType type) { ShowPose(static_cast<int>(type)); }

void Face::ShowPose(int pose) {
  _pose = pose;
  if (pose == POSE_PUFF) Show(puffExpression.get());
  else if (pose == POSE_SPIT) Show(spitExpression.get());
  else if (pose >= 0 && pose < static_cast<int>(ExpressionType::idle)) Show(GetExpression(static_cast<ExpressionType>(pose)));
  else Show(GetExpression(ExpressionType::idle));
}

void Face::Show(const ExpressionSO* e) {
  // Without an asset the previous look stays, though the pose has already changed.
  if (!e) return;
  auto setIf = [](engine::Ref<engine::SpriteRenderer>& slot, const engine::SpritePtr& sprite) {
    if (engine::SpriteRenderer* r = slot.Get(); r && sprite) r->sprite = sprite;
  };
  setIf(eyeL, e->eyeL);
  setIf(eyeR, e->eyeR);
  setIf(pupilL, e->pupilL);
  setIf(pupilR, e->pupilR);
  // A brow the expression lacks goes.
  auto brow = [](engine::Ref<engine::SpriteRenderer>& slot, const engine::SpritePtr& sprite) {
    if (engine::SpriteRenderer* r = slot.Get()) r->sprite = sprite;
  };
  brow(browL, e->browL);
  brow(browR, e->browR);
  if (engine::SpriteRenderer* r = mouth.Get()) r->sprite = e->mouth;
  // Switches the pupils' objects, not their renderers, because Eye enables and disables the
  // renderers as it blinks.
  for (engine::Ref<engine::SpriteRenderer>* p : {&pupilL, &pupilR})
    if (engine::SpriteRenderer* r = p->Get()) r->gameObject().SetActive(e->hasPupils);
}
