#pragma once
#include "engine/render/Sprite.h"

// One expression's features. A missing eye keeps the face's current eye; a missing brow clears
// the face's brow; the mouth is always set. Pupils show exactly when hasPupils.
struct ExpressionSO {
  engine::SpritePtr eyeL, eyeR, pupilL, pupilR, browL, browR, mouth;
  bool hasPupils = false;
};
