#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle in pixels (x, y from the top-left of a texture) or in any other unit.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// Border of a nine-slice sprite, in pixels from each edge.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
  bool isZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// Part of a texture shown in the world: its rectangle, the pivot the object's position sits on
// (0..1 from the bottom-left) and how many of its pixels make one world unit.
class Sprite {
 public:
  // The rectangle is clamped to the texture; the whole texture when rect is empty.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, SpriteBorder border = {}, std::string name = "");

  const TexturePtr& texture() const { return _texture; }
  const Rect& rect() const { return _rect; }
  Vector2 pivot() const { return _pivot; }
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  const SpriteBorder& border() const { return _border; }
  const std::string& name() const { return _name; }
  // Size in world units.
  Vector2 size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
  // Texture coordinates (0..1, v down) of the rectangle's corners.
  Vector2 uvMin() const;
  Vector2 uvMax() const;

 private:
  Sprite() = default;
  TexturePtr _texture;
  Rect _rect;
  Vector2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = 100;
  SpriteBorder _border;
  std::string _name;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
