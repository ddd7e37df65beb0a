#pragma once
#include <string>

#include "engine/core/Math.h"

// One tutorial message: a localization term and the rectangle of the level it covers, in level
// units from the level's bottom-left corner (cornerMin is the box's bottom-left corner).
struct TutorialMessageSO {
  std::string text;
  engine::Vector2 cornerMin;
  engine::Vector2 size;
};
