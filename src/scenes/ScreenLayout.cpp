/*
 * Builds the object hierarchy that screens start from and the titles and buttons placed in it.
 * CreateFrame comes first; its content rectangle is what the title and button helpers take as
 * parent. Labels go through Localize, which keeps one LocalizedText per text, while scene changes
 * are only described here, as values on a SceneButton.
 */
#include "scenes/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WideScreenToggle.h"
#include "engine/ui/WidescreenGameArea.h"
#include "scenes/GameArt.h"
#include "scenes/SceneButton.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color BORDER = Color::FromRGB(0x2E3A59);
constexpr Color BORDER_EDGE = Color::FromRGB(0xFF7A59);
constexpr float BORDER_EDGE_WIDTH = 14;

// A border image against one side of the column, reaching outwards; disabled until the game area
// turns it on.
ui::Image* Border(RectTransform* area, bool left) {
  // Both anchors lie on one vertical side of the area and the pivot on the border's facing side,
  // so the width grows away from the column: the left border has anchor x 0 and pivot x 1.
  RectTransform* rt = RectTransform::Create(left ? "BorderLeft" : "BorderRight", &area->transform());
  rt->SetAnchors({left ? 0.0f : 1.0f, 0}, {left ? 0.0f : 1.0f, 1});
  rt->SetPivot({left ? 1.0f : 0.0f, 0.5f});
  rt->SetSizeDelta({ScreenLayout::BORDER_WIDTH, 0});
  auto* img = rt->gameObject().AddComponent<ui::Image>();
  img->SetColor(BORDER);
  img->raycastTarget = false;
  // The bright edge against the column; only drawn on wide screens, where the area is on.
  RectTransform* edge = RectTransform::Create("Edge", &rt->transform());
  // The border's own anchors mirrored: on the left border the strip sits at x = 1, the side that
  // touches the column, and pivot 1 keeps its 14 units inside the border.
  edge->SetAnchors({left ? 1.0f : 0.0f, 0}, {left ? 1.0f : 0.0f, 1});
  edge->SetPivot({left ? 1.0f : 0.0f, 0.5f});
  edge->SetSizeDelta({BORDER_EDGE_WIDTH, 0});
  auto* edgeImage = edge->gameObject().AddComponent<ui::Image>();
  edgeImage->SetColor(BORDER_EDGE);
  edgeImage->raycastTarget = false;
  img->SetEnabled(false);
  return img;
}

}  // namespace

// The canvas root holds Backdrop and Column; Column holds GameArea with the two borders, and
// Content. Backdrop is left out for none, GameArea for dim.
ScreenFrame ScreenLayout::CreateFrame(const std::string& name, Backdrop backdrop, int sortingOrder) {
  ScreenFrame frame;
  GameObject* root = GameObject::Create(name);
  root->AddComponent<RectTransform>();
  frame.canvas = root->AddComponent<Canvas>();
  frame.canvas->sortingOrder = sortingOrder;
  root->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::expand;

  if (backdrop != Backdrop::none) {
    // A child of the canvas root and not of the column, so it covers the whole screen however
    // narrow the column is.
    RectTransform* back = RectTransform::Create("Backdrop", &root->transform());
    back->Stretch();
    auto* image = back->gameObject().AddComponent<ui::Image>();
    if (backdrop == Backdrop::sky) {
      image->sprite = GameArt::Gradient(GameArt::SKY_TOP, GameArt::SKY_BOTTOM);
      image->raycastTarget = false;
    } else {
      image->SetColor(DIM);  // and it catches the pointer: nothing underneath is clickable
    }
  }

  frame.column = RectTransform::Create("Column", &root->transform());
  frame.column->Stretch();
  frame.column->gameObject().AddComponent<WideScreenToggle>();

  // A dimmed screen shows the scene underneath, borders and all.
  if (backdrop != Backdrop::dim) {
    RectTransform* area = RectTransform::Create("GameArea", &frame.column->transform());
    area->Stretch();
    auto* gameArea = area->gameObject().AddComponent<WidescreenGameArea>();
    gameArea->borderLeft = Border(area, true);
    gameArea->borderRight = Border(area, false);
  }

  frame.content = RectTransform::Create("Content", &frame.column->transform());
  frame.content->Stretch();
  // The group sits on the content alone, so fading it leaves the backdrop and the borders as they
  // are.
  frame.contentGroup = frame.content->gameObject().AddComponent<CanvasGroup>();
  return frame;
}

Text* ScreenLayout::Localize(Text* text, const std::string& term) {
  if (!text) return nullptr;
  // An existing component is reused, so a second call changes the term instead of adding a rival
  // that writes to the same text.
  LocalizedText* localized = text->GetComponent<LocalizedText>();
  if (!localized) localized = text->gameObject().AddComponent<LocalizedText>();
  localized->SetTerm(term);
  return text;
}

Text* ScreenLayout::Localize(Button* button, const std::string& term) {
  // When the button has no text to find, the null is passed on and the other overload returns
  // null.
  return button ? Localize(button->GetComponentInChildren<Text>(true), term) : nullptr;
}

Text* ScreenLayout::CreateTitle(RectTransform* content, const std::string& term, float y, float fontSize) {
  Text* t = DefaultControls::CreateText(&content->transform(), "", fontSize, GameArt::INK);
  // For an empty term no LocalizedText is attached, so plain text set later is not tied to a term.
  if (!term.empty()) Localize(t, term);
  t->bold = true;
  t->raycastTarget = false;
  RectTransform* rt = t->rectTransform();
  // The box is one and a half times as high as the font: the default size of 120 gives 180 units.
  rt->SetSizeDelta({960, fontSize * 1.5f});
  rt->SetAnchoredPosition({0, y});
  return t;
}

SceneButton* ScreenLayout::CreateSceneButton(RectTransform* content, const std::string& name, const std::string& term,
                                             float y, const SceneSO* gotoScene, bool doTransition) {
  Button* b = DefaultControls::CreateButton(&content->transform(), "", BUTTON_SIZE);
  Localize(b, term);
  // The object's name is kept apart from its label, so finding the button by name works in every
  // language.
  b->gameObject().SetName(name);
  b->rectTransform()->SetAnchoredPosition({0, y});
  auto* sb = b->gameObject().AddComponent<SceneButton>();
  sb->gotoScene = gotoScene;
  sb->doTransition = doTransition;
  return sb;
}

SceneButton* ScreenLayout::CreateBackButton(RectTransform* content, bool doTransition) {
  Button* b = DefaultControls::CreateButton(&content->transform(), "", BACK_BUTTON_SIZE);
  Localize(b, "Menu/Back");
  b->gameObject().SetName("Back");
  RectTransform* rt = b->rectTransform();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  // Anchor and pivot are both top-left and y counts upwards, so the vertical inset is negated: the
  // button's corner lands at (48, -56).
  rt->SetAnchoredPosition({CORNER_INSET.x, -CORNER_INSET.y});
  auto* sb = b->gameObject().AddComponent<SceneButton>();
  // Counts levels up the tree instead of naming a scene, so the same button suits screens with
  // different parents.
  sb->goUpSceneHierarchy = 1;
  sb->doTransition = doTransition;
  sb->triggerOnEscape = true;  // the player's Back, keys and pad alike
  return sb;
}
