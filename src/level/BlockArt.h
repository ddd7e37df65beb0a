#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// The block sprites (assets/Sprites/Blocks, drawn 100 units to a grid cell) and the drawing order
// of the parts of a block.
class BlockArt {
 public:
  static constexpr float PIXELS_PER_UNIT = 100;
  static constexpr const char* FOLDER = "Sprites/Blocks/";
  static constexpr const char* LOOKS_FOLDER = "Sprites/Looks/";

  // Sorting orders on the default sorting layer.
  static constexpr int ORDER_DECORATION = -2;
  static constexpr int ORDER_GROUND = 0;
  static constexpr int ORDER_GLYPH = 2;
  static constexpr int ORDER_HAZARD_OUTLINE = 4;
  static constexpr int ORDER_HAZARD = 5;
  static constexpr int ORDER_PICKUP = 8;
  static constexpr int ORDER_CHARACTER = 10;
  static constexpr int ORDER_WATER = 20;

  // "ground_side" etc.; null (and an error logged) when missing.
  static engine::SpritePtr Load(const std::string& name, engine::Vector2 pivot = {0.5f, 0.5f});

  // The same from the looks art (assets/Sprites/Looks).
  static engine::SpritePtr LoadLook(const std::string& name, engine::Vector2 pivot = {0.5f, 0.5f});

  // A child object that draws a sprite.
  static engine::SpriteRenderer* AddSprite(engine::GameObject& parent, const std::string& objectName,
                                           const engine::SpritePtr& sprite, int order,
                                           engine::Vector2 localPosition = {}, float localRotation = 0);
};
