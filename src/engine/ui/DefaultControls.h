#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Transform;
}

namespace engine::ui {

class Button;
class Canvas;
class EventSystem;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;

// Ready-made controls in the game's look (soft rounded shapes, warm panel, coral buttons, teal
// sliders, dark ink for text), built from the toolkit's parts so screens can start from them and
// restyle what they need. Sizes are canvas units (the reference layout is 1080 × 1920).
//   auto* canvas = DefaultControls::CreateCanvas("Menu");
//   auto* panel = DefaultControls::CreatePanel(&canvas->transform(), {900, 1100});
//   auto* play = DefaultControls::CreateButton(&panel->transform(), "Play");
//   play->onClick += [] { ... };
class DefaultControls {
 public:
  static constexpr Color PANEL = Color::FromRGB(0xFFF8F0);
  static constexpr Color INK = Color::FromRGB(0x2E3A59);
  static constexpr Color MUTED_INK = Color::FromRGB(0x7A8299);
  static constexpr Color ACCENT = Color::FromRGB(0xFF7A59);
  static constexpr Color ACCENT_DARK = Color::FromRGB(0xD9573A);
  static constexpr Color FILL = Color::FromRGB(0x2EC4B6);
  static constexpr Color TRACK = Color::FromRGB(0xEADFD3);
  static constexpr Color SHADOW{0.06f, 0.08f, 0.20f, 0.38f};

  // A screen-space canvas with a CanvasScaler at the reference resolution.
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);
  static EventSystem* CreateEventSystem(Transform* parent = nullptr);

  // A rounded panel with a soft shadow, centred in its parent.
  static Image* CreatePanel(Transform* parent, Vector2 size, Color color = PANEL, float radius = 56);
  static Image* CreateImage(Transform* parent, SpritePtr sprite, Vector2 size, Color color = Color::white());
  static Text* CreateText(Transform* parent, const std::string& text, float fontSize = 56, Color color = INK);
  // Coral, rounded, with a darker lip below and a bold white label (the button's child "Label").
  static Button* CreateButton(Transform* parent, const std::string& label, Vector2 size = {560, 160});
  // A rounded box with a check mark, and its label to the right.
  static Toggle* CreateToggle(Transform* parent, const std::string& label, Vector2 size = {560, 110});
  // A rounded track, a teal fill and a round handle; 0 to 100.
  static Slider* CreateSlider(Transform* parent, Vector2 size = {680, 96});

  // White shapes to tint, sliced (their border is the rounded corner), at twice the canvas density.
  static SpritePtr RoundedSprite(float radius);
  // A rounded rectangle whose edge fades out over blur units: shadows and glows.
  static SpritePtr SoftSprite(float radius, float blur);
  static SpritePtr DiscSprite();
};

}  // namespace engine::ui
