#pragma once
#include <string>

#include "engine/core/Math.h"

// One tutorial message: a localization term and the rectangle of the level it covers, in level
// units from the level's bottom-left corner (cornerMin is the box's bottom-left corner).
// A lesson about the controls reads differently for keys and for a pad: keyboardText and
// controllerText are those wordings (empty: `text` serves every device). They may name the shot's
// key or button as "{[SHOOT]}".
struct TutorialMessageSO {
  std::string text;
  engine::Vector2 cornerMin;
  engine::Vector2 size;
  std::string keyboardText = {};
  std::string controllerText = {};
};
