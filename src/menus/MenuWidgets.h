#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

// Small builders for the menu screens' elements, in canvas units.
class MenuWidgets {
 public:
  // A rectangle with its anchors (both at `anchor` unless anchorMax is given), pivot and place.
  static engine::ui::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                        engine::Vector2 position = {0, 0}, engine::Vector2 anchor = {0.5f, 0.5f},
                                        engine::Vector2 pivot = {0.5f, 0.5f});
  // A rounded shape filling rt.
  static engine::ui::Image* Rounded(engine::ui::RectTransform* rt, float radius, engine::Color color,
                                    bool raycast = false);
  static engine::ui::Image* Picture(engine::ui::RectTransform* rt, engine::SpritePtr sprite,
                                    engine::Color color = engine::Color::white(), bool raycast = false);
  // Text showing a localized term.
  static engine::ui::Text* Term(engine::Transform* parent, const std::string& term, float fontSize, engine::Color color,
                                bool bold = false);
  // The game's coral button with a localized label.
  static engine::ui::Button* TermButton(engine::Transform* parent, const std::string& term, engine::Vector2 size);
};
