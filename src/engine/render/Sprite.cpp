/*
 * Builds sprites as pixel rectangles cut from a texture, and converts those rectangles to texture
 * fractions on request.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border, std::string name) {
  auto s = std::shared_ptr<Sprite>(new Sprite());
  float tw = texture ? static_cast<float>(texture->width()) : 0.0f;
  float th = texture ? static_cast<float>(texture->height()) : 0.0f;
  // An empty or negative size selects the whole texture.
  if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, tw, th};
  // The origin is clamped first because the size limits depend on it: in a 100-wide texture, x 80
  // and width 50 give width 20. It also keeps tw - rect.x from going negative, which std::clamp's
  // bounds forbid.
  rect.x = std::clamp(rect.x, 0.0f, tw);
  rect.y = std::clamp(rect.y, 0.0f, th);
  rect.width = std::clamp(rect.width, 0.0f, tw - rect.x);
  rect.height = std::clamp(rect.height, 0.0f, th - rect.y);
  s->_texture = std::move(texture);
  s->_rect = rect;
  s->_pivot = pivot;
  s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->_border = border;
  s->_name = std::move(name);
  // Reads s->_texture because the parameter was moved from above.
  if (s->_name.empty() && s->_texture) s->_name = s->_texture->name();
  return s;
}

Vector2 Sprite::uvMin() const {
  if (!_texture || _texture->width() == 0) return {0, 0};
  return {_rect.x / _texture->width(), _rect.y / _texture->height()};
}

Vector2 Sprite::uvMax() const {
  if (!_texture || _texture->width() == 0) return {1, 1};
  return {(_rect.x + _rect.width) / _texture->width(), (_rect.y + _rect.height) / _texture->height()};
}

}  // namespace engine
