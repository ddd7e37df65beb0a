#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct SceneSO;

// The pictures and colours of the menus and the level selection: icons drawn for them (SVG under
// Sprites/Menus) and each world's colours.
class MenuArt {
 public:
  static constexpr const char* FOLDER = "Sprites/Menus/";
  static constexpr engine::Color PAGE = engine::Color::FromRGB(0xFFF8F0, 0.9f);
  static constexpr engine::Color BUTTON = engine::Color::FromRGB(0xFFFFFF);
  static constexpr engine::Color LOCKED_BUTTON = engine::Color::FromRGB(0xE4E1EA);

  static engine::SpritePtr Icon(const std::string& name);
  // The world's "icon" colour: level numbers and the selection ring.
  static engine::Color WorldColor(int worldNum);
  // A lighter shade of it for page backgrounds.
  static engine::Color WorldTint(int worldNum);
};

// Whether the scene of that description is the one the player is in and nothing moves: only then
// does a screen answer keys and pad buttons.
bool IsTopScene(const SceneSO* scene);
