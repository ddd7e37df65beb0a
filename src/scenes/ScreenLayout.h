#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui
class SceneButton;
struct SceneSO;

// What is behind a screen's content: the sky gradient of the full screens, a dimmed view of the
// scene underneath (pause, completion), or nothing (the level's own buttons).
enum class Backdrop { sky, dim, none };

// The frame every screen of the game starts from: a canvas that keeps the portrait layout visible
// on any screen, a backdrop over the whole screen, and the 3:4 column with the content (with
// decorative borders beside it on wide screens). The content fades in as a whole.
struct ScreenFrame {
  engine::ui::Canvas* canvas = nullptr;
  engine::ui::RectTransform* column = nullptr;
  engine::ui::RectTransform* content = nullptr;
  engine::ui::CanvasGroup* contentGroup = nullptr;
};

// Texts a player reads: every one comes from a localization term (assets/Localization/en.json,
// de.json and fr.json; a new term goes into all three). A localized text shows the term in the
// current language with its parameters filled in ("Level {[LEVEL_NUM]}", "{[PROGRESS]}%") and is
// looked up again whenever the language or a parameter changes. Screens make them like this:
//   ScreenLayout::CreateTitle(content, "Pause/Title", y);                    // a title
//   ScreenLayout::CreateSceneButton(content, "Main menu", "Pause/Menu", y, &SceneAssets::Menu(), true);
//   ScreenLayout::Localize(DefaultControls::CreateText(parent, "", 48, ink), "Level/Title");
//   ScreenLayout::Localize(button, "Complete/Next");                        // a button's label
//   localized->SetTerm("Tutorial/Gems");                                     // another term later
// Only what the game formats itself (times, counts, level numbers on the grid) is set as plain text.
class ScreenLayout {
 public:
  static constexpr float BORDER_WIDTH = 4000;  // reaches past any screen's edge
  static constexpr engine::Vector2 BUTTON_SIZE{640, 150};
  static constexpr engine::Vector2 BACK_BUTTON_SIZE{300, 120};
  // Back and Pause from the column's top corners; what sits under them keeps TOP_GAP clear.
  static constexpr engine::Vector2 CORNER_INSET{48, 56};
  static constexpr float TOP_GAP = 16;
  static constexpr float PANEL_WIDTH = 940;
  static constexpr engine::Color DIM = engine::Color::FromRGB(0x1B2238, 0.62f);

  // A root of the scene being built; the canvas draws at sortingOrder.
  static ScreenFrame CreateFrame(const std::string& name, Backdrop backdrop = Backdrop::sky, int sortingOrder = 0);
  // A bold line of text showing the term; an empty term leaves it empty.
  static engine::ui::Text* CreateTitle(engine::ui::RectTransform* content, const std::string& term, float y,
                                       float fontSize = 120);
  // A coral button at y (canvas units from the column's centre) that opens a scene; its object is
  // called name (navigation and tests find it by that), its label shows the term.
  static SceneButton* CreateSceneButton(engine::ui::RectTransform* content, const std::string& name,
                                        const std::string& term, float y, const SceneSO* gotoScene, bool doTransition);
  // The back button in the column's top-left corner: one level up, also on escape and pad "B".
  static SceneButton* CreateBackButton(engine::ui::RectTransform* content, bool doTransition);

  // Makes the text show the term from now on (and gives it back); for a button, its label.
  static engine::ui::Text* Localize(engine::ui::Text* text, const std::string& term);
  static engine::ui::Text* Localize(engine::ui::Button* button, const std::string& term);
};
