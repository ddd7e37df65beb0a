#pragma once
#include <memory>

#include "characters/ExpressionSO.h"
#include "characters/ExpressionType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

// A character's face: two eyes (each blinking with its partner, see Eye), pupils, brows and a
// mouth, whose sprites an expression swaps. The idle expression is the face the character rests
// with; animations show other faces through poses (the expressions, the puffed cheeks before a
// spit and the open mouth of the spit).
class Face : public engine::Behaviour {
 public:
  using ExpressionPtr = std::shared_ptr<const ExpressionSO>;
  // Poses besides the expressions (ExpressionType values 0..5).
  static constexpr int POSE_PUFF = 6;
  static constexpr int POSE_SPIT = 7;

  // Template values: an expression per type, the neutral face the character starts resting
  // with, and the two spit looks.
  ExpressionPtr happyExpression, lovingExpression, sadExpression, angryExpression, shockedExpression;
  ExpressionPtr neutralExpression, puffExpression, spitExpression;
  // Brows and pupils are optional.
  engine::Ref<engine::SpriteRenderer> eyeL, eyeR, pupilL, pupilR, browL, browR, mouth;

  // The resting face; idle keeps the current one. A face resting shows the new one at once.
  void SetIdleExpression(ExpressionType type);
  // The asset for happy .. shocked; the resting one for idle and anything else.
  const ExpressionSO* GetExpression(ExpressionType type) const;
  // Shows an expression now; idle shows the resting face.
  void MakeExpression(ExpressionType type);
  // An expression value or POSE_PUFF / POSE_SPIT; anything else shows the resting face.
  void ShowPose(int pose);

  ExpressionType defaultExpression() const { return _defaultType; }
  int pose() const { return _pose; }

  void Awake() override;

 private:
  void Show(const ExpressionSO* expression);
  const ExpressionSO* _defaultExpression = nullptr;
  ExpressionType _defaultType = ExpressionType::idle;
  int _pose = static_cast<int>(ExpressionType::idle);
};
