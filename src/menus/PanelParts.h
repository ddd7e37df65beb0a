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

// Pieces the pause, settings, completion and statistics panels share: localized labels and
// buttons, icons from the UI art, and the punch every button gives when it is used.
namespace PanelParts {

constexpr const char* UI_ART = "Sprites/UI/";
constexpr engine::Color NIGHT = engine::Color::FromRGB(0x2B2F52);
constexpr engine::Color NIGHT_LIGHT = engine::Color::FromRGB(0x3C4272);
constexpr engine::Color BLUE = engine::Color::FromRGB(0x53B2FF);
constexpr engine::Color YELLOW = engine::Color::FromRGB(0xFDF992);

// A text that shows the term in the current language and follows language changes.
engine::ui::Text* Label(engine::Transform* parent, const std::string& term, float fontSize, engine::Color color,
                        bool bold = false);
// Makes an existing text show the term (a button's "Label" child, say).
void Localize(engine::ui::Text* text, const std::string& term);
// A coral button whose label is the term.
engine::ui::Button* TextButton(engine::Transform* parent, const std::string& term, engine::Vector2 size);
// The "{0}" of a localized format filled in.
std::string Format(const std::string& term, const std::string& value);
// An image of the UI art ("gem", "best" ...), not a raycast target.
engine::ui::Image* Icon(engine::Transform* parent, const std::string& art, engine::Vector2 size);
engine::SpritePtr Art(const std::string& art);
// The picture of a world on the menu organ and the statistics screens ("iconStats") and the completion panel
// ("iconComplete").
engine::SpritePtr WorldIcon(int world, const std::string& key = "iconStats");
engine::ui::RectTransform* Place(engine::ui::RectTransform* rt, engine::Vector2 anchoredPosition);

}  // namespace PanelParts
