#pragma once
#include <array>

#include "characters/ExpressionType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

// A character's face: a pair of eyes and a mouth, swapped whole per expression. The idle
// expression is the face the character rests with; animations show other faces through poses
// (the expressions, the puffed cheeks before a spit and the open mouth of the spit) and blink.
class Face : public engine::Behaviour {
 public:
  struct Look {
    engine::SpritePtr eyes;
    engine::SpritePtr mouth;
  };
  // Poses besides the expressions (ExpressionType values 0..5).
  static constexpr int POSE_PUFF = 6;
  static constexpr int POSE_SPIT = 7;

  // Template values: a look per expression (idle is the neutral face), the two spit looks and
  // the closed eyes of a blink.
  std::array<Look, ExpressionTypes::COUNT> looks;
  Look puff, spit;
  engine::SpritePtr closedEyes;
  engine::Ref<engine::SpriteRenderer> eyes, mouth;

  // The resting face; idle keeps the current one.
  void SetIdleExpression(ExpressionType type);
  // Shows an expression now; idle shows the resting face.
  void MakeExpression(ExpressionType type);
  // An expression value or POSE_PUFF / POSE_SPIT; anything else shows the resting face.
  void ShowPose(int pose);
  void SetBlink(bool closed);

  ExpressionType defaultExpression() const { return _defaultExpression; }
  int pose() const { return _pose; }
  bool isBlinking() const { return _blink; }

 private:
  void Apply();
  ExpressionType _defaultExpression = ExpressionType::idle;
  int _pose = static_cast<int>(ExpressionType::idle);
  bool _blink = false;
};
