#include "menus/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "comics/MenuComicLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WideScreenToggle.h"
#include "level/BlueprintHolder.h"
#include "menus/BackButton.h"
#include "menus/ChooseLanguageButton.h"
#include "menus/Echelon.h"
#include "menus/InSceneMenu.h"
#include "menus/MenuArt.h"
#include "menus/MenuOrgan.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuParticleSystem.h"
#include "menus/NamedTarget.h"
#include "menus/PanelParts.h"
#include "menus/MenuWidgets.h"
#include "menus/ScrollWheelSwiper.h"
#include "menus/ScrollWheelTile.h"
#include "menus/PrivacyPolicyButton.h"
#include "menus/RestartGameButton.h"
#include "menus/SaveFileButton.h"
#include "menus/SettingsPanel.h"
#include "menus/StatsSpawner.h"
#include "menus/Selector.h"
#include "menus/SwipeMenus.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "play/WorldProgress.h"
#include "scenes/GameArt.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float STRIP_HEIGHT = 320;
constexpr float ORGAN_SIZE = 200;
constexpr float TILE_MAX = 250;
// The wheel: big enough that its top reads as a gentle arc, with the tiles a little over two
// tile widths apart on it, so that the play page's neighbours two away still fit a phone's width.
constexpr float WHEEL_RADIUS = 1300;
constexpr float TILE_ANGLE = 10;
constexpr float RIM_Y = 22;
constexpr float RIM_WIDTH = 70;
constexpr float PAGE_TITLE_Y = -120;
constexpr float SWIPER_WIDTH = 24;
constexpr float STATS_HEIGHT = 1400;
constexpr float RESTART_Y = -722;  // below the settings panel  // the menu's page height less its title

// --- Page parts ------------------------------------------------------------------------------------

struct Page {
  RectTransform* rt = nullptr;
  Canvas* canvas = nullptr;
};

// A page object, inactive until its behaviour is set up; its own canvas so that it can stop
// drawing when far from the centre.
Page NewPage(RectTransform* parent, const std::string& name) {
  Page p;
  p.rt = RectTransform::Create(name, parent, false);
  p.rt->SetAnchors({0, 0}, {0, 1});
  p.rt->SetPivot({0, 0.5f});
  p.rt->SetSizeDelta({1080, 0});
  p.canvas = p.rt->gameObject().AddComponent<Canvas>();
  return p;
}

Text* PageTitle(RectTransform* page, const std::string& term) {
  Text* t = MenuWidgets::Term(&page->transform(), term, 96, GameArt::INK, true);
  RectTransform* rt = t->rectTransform();
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({-120, 150});
  rt->SetAnchoredPosition({0, PAGE_TITLE_Y + 60});
  return t;
}

// Links a page's controls top to bottom; left and right lead to the page's edges.
void LinkPage(const std::vector<Selectable*>& controls, Selectable* left, Selectable* right) {
  for (size_t i = 0; i < controls.size(); ++i) {
    Navigation n;
    n.mode = NavigationMode::explicitLinks;
    n.selectOnUp = i > 0 ? controls[i - 1] : nullptr;
    n.selectOnDown = i + 1 < controls.size() ? controls[i + 1] : nullptr;
    n.selectOnLeft = left;
    n.selectOnRight = right;
    controls[i]->navigation = n;
  }
}

// The invisible edges of a page that turn it under controller navigation.
std::pair<Selectable*, Selectable*> Swipers(RectTransform* page) {
  Selectable* made[2];
  for (int side = 0; side < 2; ++side) {
    RectTransform* rt = RectTransform::Create(side == 0 ? "EdgeLeft" : "EdgeRight", &page->transform());
    rt->SetAnchors({side == 0 ? 0.0f : 1.0f, 0.3f}, {side == 0 ? 0.0f : 1.0f, 0.7f});
    rt->SetPivot({side == 0 ? 0.0f : 1.0f, 0.5f});
    rt->SetSizeDelta({SWIPER_WIDTH, 0});
    auto* swiper = rt->gameObject().AddComponent<SelectableSwiper>();
    swiper->direction = side == 0 ? 1 : -1;
    swiper->transition = Transition::none;
    // Reachable by navigation (that is how the page turns) but leading nowhere itself.
    swiper->navigation.mode = NavigationMode::explicitLinks;
    made[side] = swiper;
  }
  return {made[0], made[1]};
}

Button* PageButton(RectTransform* page, const std::string& term, float y, Vector2 size = {640, 160}) {
  Button* b = MenuWidgets::TermButton(&page->transform(), term, size);
  b->gameObject().SetName(term);
  b->rectTransform()->SetAnchoredPosition({0, y});
  return b;
}

Text* Paragraph(RectTransform* parent, const std::string& term, float y, float size = 48, float height = 200) {
  Text* t = MenuWidgets::Term(&parent->transform(), term, size, GameArt::INK);
  t->rectTransform()->SetSizeDelta({880, height});
  t->rectTransform()->SetAnchoredPosition({0, y});
  return t;
}

// Long translations shrink to stay on one line inside their box.
void FitOneLine(Text* t, float smallest) {
  if (!t) return;
  t->bestFit = true;
  t->wrap = false;
  t->maxFontSize = t->fontSize;
  t->minFontSize = smallest;
}

// A page without controls still takes the focus: on its title.
Selectable* FocusOnTitle(Text* title) {
  auto* focus = title->gameObject().AddComponent<Selectable>();
  focus->transition = Transition::none;
  title->raycastTarget = true;
  return focus;
}

// The settings page's controls in rows, linked so that no key or pad move leaves the page: the
// pages lie side by side, and the automatic search would find the neighbours' controls. The
// language buttons are made at their row's start, so the links are laid on the first frame.
class SettingsPageLinks : public Behaviour {
 public:
  Ref<SettingsPanel> panel;
  Ref<Selectable> left, right;
  std::vector<Ref<Selectable>> bottomRow;

  void Update() override {
    if (_linked) return;
    SettingsPanel* p = panel.Get();
    if (!p) return;
    std::vector<Selectable*> languages;
    for (ChooseLanguageButton* c : p->gameObject().GetComponentsInChildren<ChooseLanguageButton>(true))
      if (auto* s = c->GetComponent<Selectable>()) languages.push_back(s);
    if (languages.empty()) return;
    _linked = true;
    std::vector<SaveFileButton*> slots = p->gameObject().GetComponentsInChildren<SaveFileButton>(true);
    std::vector<Selectable*> slotButtons;
    for (SaveFileButton* slot : slots) slotButtons.push_back(slot->button.Get());
    std::vector<Selectable*> privacy;
    for (PrivacyPolicyButton* b : p->gameObject().GetComponentsInChildren<PrivacyPolicyButton>(true))
      if (auto* s = b->GetComponent<Selectable>()) privacy.push_back(s);
    std::vector<Selectable*> bottom;
    for (const Ref<Selectable>& b : bottomRow)
      if (Selectable* s = b.Get()) bottom.push_back(s);
    // A volume row: the slider's left and right move its value; its mute button sits beside it.
    std::vector<std::vector<Selectable*>> rows = {
        {p->musicSlider.Get(), p->musicButton.Get()},
        {p->effectsSlider.Get(), p->effectsButton.Get()},
        {p->invertToggle.Get()},
        {p->hapticToggle.Get()},
        {p->timerToggle.Get()},
        slotButtons,
        languages,
        privacy,
        bottom,
    };
    for (auto& row : rows) std::erase(row, nullptr);
    std::erase_if(rows, [](const auto& row) { return row.empty(); });
    // The one in the next row at about the same place across.
    auto across = [](const std::vector<Selectable*>& row, size_t i, size_t count) -> Selectable* {
      if (row.size() == 1) return row.front();
      if (count <= 1) return row[(row.size() - 1) / 2];  // from a lone control: the middle one
      return row[std::min(row.size() - 1, (i * (row.size() - 1) + (count - 1) / 2) / (count - 1))];
    };
    for (size_t r = 0; r < rows.size(); ++r) {
      const auto& row = rows[r];
      for (size_t i = 0; i < row.size(); ++i) {
        Navigation n;
        n.mode = NavigationMode::explicitLinks;
        n.selectOnUp = r > 0 ? across(rows[r - 1], i, row.size()) : nullptr;
        n.selectOnDown = r + 1 < rows.size() ? across(rows[r + 1], i, row.size()) : nullptr;
        n.selectOnLeft = i > 0 ? row[i - 1] : left.Get();
        n.selectOnRight = i + 1 < row.size() ? row[i + 1] : right.Get();
        if (dynamic_cast<Slider*>(row[i])) n.selectOnLeft = n.selectOnRight = nullptr;
        row[i]->navigation = n;
      }
    }
    // A slot turned into its clear button moves on as the slot would.
    for (SaveFileButton* slot : slots)
      if (Button* clear = slot->clearButton.Get())
        if (Button* b = slot->button.Get()) clear->navigation = b->navigation;
  }

 private:
  bool _linked = false;
};

// --- The pages -------------------------------------------------------------------------------------

// One row a chapter under a line of hint: the strip's first picture on the left (black while its
// world is not done, a lock on it), its name beside it; the secret picture under the rows. The
// rows are the open book; away from the page the book is closed.
Echelon* BuildComicsPage(RectTransform* parent) {
  constexpr Vector2 ROW{880, 260};
  constexpr Vector2 PICTURE{165, 220};
  constexpr Vector2 CLOSED_BOOK{600, 800};
  constexpr float FIRST_ROW_Y = 330, ROW_STEP = 290, SECRET_GAP = 24;
  Page p = NewPage(parent, "ComicsPage");
  PageTitle(p.rt, "Menu/Comics");
  FitOneLine(Paragraph(p.rt, "Menu/ComicsHint", 520, 44, 110), 30);
  ComicsPage::AddLoader(p.rt->gameObject());
  RectTransform* open = RectTransform::Create("OpenBook", &p.rt->transform());
  open->Stretch();
  RectTransform* closed = MenuWidgets::Box("ClosedBook", &p.rt->transform(), CLOSED_BOOK, {0, -40});
  MenuWidgets::Picture(closed, SpriteCache::Load("Comics/book_closed"));
  closed->gameObject().SetActive(false);
  std::vector<Selectable*> chapters;
  const auto& strips = ComicStrips::All();
  for (size_t i = 0; i < strips.size(); ++i) {
    Button* b = MenuWidgets::TermButton(&open->transform(), strips[i].titleTerm, ROW);
    b->gameObject().SetName("Chapter " + std::to_string(i + 1));
    b->rectTransform()->SetAnchoredPosition({0, FIRST_ROW_Y - ROW_STEP * static_cast<float>(i)});
    if (Text* label = b->GetComponentInChildren<Text>(true)) {
      label->rectTransform()->Stretch({290, 30}, {40, 24});  // beside the picture, clear of the row's rounded end
      label->fontSize = 44;
      label->wrap = true;
      label->alignH = TextAlignH::left;
    }
    ComicsPage::MakeChapter(b, strips[i], PICTURE, {-ROW.x / 2 + 115, 0});
    chapters.push_back(b);
  }
  const float lastRowBottom = FIRST_ROW_Y - ROW_STEP * static_cast<float>(strips.size() - 1) - ROW.y / 2;
  ComicsPage::MakeSecret(open, PICTURE, {0, lastRowBottom - SECRET_GAP - PICTURE.y / 2});
  auto [left, right] = Swipers(p.rt);
  LinkPage(chapters, left, right);
  auto* e = p.rt->gameObject().AddComponent<ComicsEchelon>();
  e->canvas = p.canvas;
  e->bookOpen = &open->gameObject();
  e->bookClosed = &closed->gameObject();
  if (!chapters.empty()) e->defaultSelectedObject = &chapters.front()->gameObject();
  p.rt->gameObject().SetActive(true);
  return e;
}

Echelon* BuildStatsPage(RectTransform* parent) {
  Page p = NewPage(parent, "StatsPage");
  Selectable* focus = FocusOnTitle(PageTitle(p.rt, "Menu/Stats"));
  // The statistics unfold from the top while the page is active: a clipping area over the page
  // and the statistics in it at a fixed height.
  RectTransform* individual = RectTransform::Create("Statistics", &p.rt->transform());
  individual->SetAnchors({0, 0}, {1, 1});
  individual->SetOffsetMin({0, 0});
  individual->SetOffsetMax({0, -200});
  individual->gameObject().AddComponent<RectMask2D>();
  RectTransform* cards = RectTransform::Create("Cards", &individual->transform());
  cards->SetAnchors({0, 1}, {1, 1});
  cards->SetPivot({0.5f, 1});
  cards->SetSizeDelta({0, STATS_HEIGHT});
  StatsSpawner::Build(cards);
  auto [left, right] = Swipers(p.rt);
  LinkPage({focus}, left, right);
  auto* e = p.rt->gameObject().AddComponent<StatsEchelon>();
  e->canvas = p.canvas;
  e->individualArea = individual;
  e->defaultSelectedObject = &focus->gameObject();
  p.rt->gameObject().SetActive(true);
  return e;
}

Echelon* BuildPlayPage(RectTransform* parent) {
  Page p = NewPage(parent, "PlayPage");
  // Name and tagline up top, clear of each other and of the bubbles that rise from the glass and
  // fade before they reach the tagline.
  Text* logo = MenuWidgets::Term(&p.rt->transform(), "Common/GameName", 190, GameArt::CORAL, true);
  logo->rectTransform()->SetSizeDelta({1000, 260});
  logo->rectTransform()->SetAnchoredPosition({0, 620});
  Text* tagline = Paragraph(p.rt, "Menu/Tagline", 430, 46, 120);
  tagline->rectTransform()->SetSizeDelta({960, 120});
  // The big bubble: the glass the magnifier punches.
  RectTransform* magnifier = MenuWidgets::Box("Magnifier", &p.rt->transform(), {480, 480}, {0, -10});
  RectTransform* glassRect = MenuWidgets::Box("Glass", &magnifier->transform(), {0, 0});
  glassRect->Stretch();
  ui::Image* glass = MenuWidgets::Picture(glassRect, GameArt::BubbleSprite(), Color::FromRGB(0xBDE7FF));
  magnifier->gameObject().AddComponent<NamedTarget>()->myName = MenuScene::PLAY_BUBBLE_TARGET;
  // Seen through the glass: the heart of the world the player is in, beating.
  RectTransform* organRect = MenuWidgets::Box("Organ", &magnifier->transform(), {ORGAN_SIZE, ORGAN_SIZE});
  ui::Image* organImage = MenuWidgets::Picture(organRect, PanelParts::WorldIcon(1));
  organImage->preserveAspect = true;
  organRect->gameObject().AddComponent<MenuOrgan>()->image = organImage;
  Button* play = PageButton(p.rt, "Menu/Play", -400, {700, 190});
  play->gameObject().SetName("Play");
  play->gameObject().AddComponent<PlayArrowPulse>()->pulseAmp = 0.04f;
  auto [left, right] = Swipers(p.rt);
  LinkPage({play}, left, right);
  auto* e = p.rt->gameObject().AddComponent<GameEchelon>();
  e->canvas = p.canvas;
  e->sceneSO = &SceneAssets::LevelSelect();
  e->innerGlassImage = glass;
  e->magnifyingThingy = &magnifier->gameObject();
  e->defaultSelectedObject = &play->gameObject();
  play->onClick += [e] { e->Click(); };
  p.rt->gameObject().SetActive(true);
  return e;
}

Echelon* BuildSettingsPage(RectTransform* parent) {
  Page p = NewPage(parent, "SettingsPage");
  PageTitle(p.rt, "Settings/Title");
  // The settings panel the pause screen shows too.
  RectTransform* panelRect = MenuWidgets::Box("SettingsPanel", &p.rt->transform(),
                                              {SettingsPanel::WIDTH, SettingsPanel::HEIGHT}, {0, -250}, {0.5f, 1}, {0.5f, 1});
  SettingsPanel* settings = SettingsPanel::Build(panelRect);
  // Under the panel: starts the game over from its first screen.
  Button* restart = PageButton(p.rt, "Settings/RestartGame", RESTART_Y, {300, 96});
  restart->gameObject().SetName("RestartGame");
  restart->gameObject().AddComponent<RestartGameButton>();
  restart->rectTransform()->SetAnchoredPosition({0, RESTART_Y});
  // Beside it: the pages of keys and pad buttons and of the assists.
  Button* controls = PageButton(p.rt, "Settings/Controls", RESTART_Y, {300, 96});
  controls->gameObject().SetName("Controls");
  controls->rectTransform()->SetAnchoredPosition({-320, RESTART_Y});
  controls->gameObject().AddComponent<SceneButton>()->gotoScene = &SceneAssets::Controls();
  Button* assists = PageButton(p.rt, "Settings/Assists", RESTART_Y, {300, 96});
  assists->gameObject().SetName("Assists");
  assists->rectTransform()->SetAnchoredPosition({320, RESTART_Y});
  assists->gameObject().AddComponent<SceneButton>()->gotoScene = &SceneAssets::Assists();
  for (Button* b : {restart, controls, assists})
    if (Text* label = b->GetComponentInChildren<Text>(true)) {
      FitOneLine(label, 22);
      label->rectTransform()->Stretch({22, 0}, {22, 0});  // clear of the rounded ends
    }
  auto [left, right] = Swipers(p.rt);
  auto* links = p.rt->gameObject().AddComponent<SettingsPageLinks>();
  links->panel = settings;
  links->left = left;
  links->right = right;
  links->bottomRow = {controls, restart, assists};
  auto* e = p.rt->gameObject().AddComponent<SettingsEchelon>();
  e->canvas = p.canvas;
  e->panel = panelRect;
  e->disappearY = -700;
  // The first control of the panel takes the focus.
  if (auto found = panelRect->gameObject().GetComponentsInChildren<Selectable>(true); !found.empty())
    e->defaultSelectedObject = &found.front()->gameObject();
  p.rt->gameObject().SetActive(true);
  return e;
}

Echelon* BuildCreditsPage(RectTransform* parent) {
  Page p = NewPage(parent, "CreditsPage");
  Selectable* focus = FocusOnTitle(PageTitle(p.rt, "Credits/Title"));
  RectTransform* heart = MenuWidgets::Box("Heart", &p.rt->transform(), {300, 300}, {0, 380});
  MenuWidgets::Picture(heart, MenuArt::Icon("tile_credits"), MenuArt::WorldColor(5));
  RectTransform* panel = MenuWidgets::Box("CreditsPanel", &p.rt->transform(), {920, 760}, {0, -180});
  DefaultControls::CreatePanel(&panel->transform(), {0, 0})->rectTransform()->Stretch();
  Text* body = MenuWidgets::Term(&panel->transform(), "Credits/Body", 44, GameArt::INK);
  body->rectTransform()->Stretch({60, 60}, {60, 60});
  Text* thanks = MenuWidgets::Term(&p.rt->transform(), "Credits/Thanks", 56, GameArt::CORAL, true);
  thanks->rectTransform()->SetSizeDelta({900, 100});
  thanks->rectTransform()->SetAnchoredPosition({0, -640});
  auto [left, right] = Swipers(p.rt);
  LinkPage({focus}, left, right);
  auto* e = p.rt->gameObject().AddComponent<CreditsEchelon>();
  e->canvas = p.canvas;
  e->defaultSelectedObject = &focus->gameObject();
  e->splashImage = heart;
  p.rt->gameObject().SetActive(true);
  return e;
}

// --- Tiles -----------------------------------------------------------------------------------------

ScrollWheelTile* CreateTile(RectTransform* strip) {
  RectTransform* rt = MenuWidgets::Box("Tile", &strip->transform(), {TILE_MAX, TILE_MAX}, {0, 0}, {0.5f, 0.5f});
  rt->gameObject().SetActive(false);
  RectTransform* glowRect = MenuWidgets::Box("Highlight", &rt->transform(), {0, 0});
  glowRect->Stretch({-16, -16}, {-16, -16});
  auto* glow = glowRect->gameObject().AddComponent<ui::Image>();
  glow->sprite = DefaultControls::SoftSprite(60, 20);
  glow->type = ImageType::sliced;
  glow->raycastTarget = false;
  RectTransform* faceRect = MenuWidgets::Box("Face", &rt->transform(), {0, 0});
  faceRect->Stretch();
  ui::Image* face = MenuWidgets::Rounded(faceRect, 56, Color::white(), true);
  RectTransform* iconRect = MenuWidgets::Box("Icon", &rt->transform(), {0, 0});
  iconRect->SetAnchors({0.2f, 0.3f}, {0.8f, 0.88f});
  iconRect->SetSizeDelta({0, 0});
  ui::Image* icon = MenuWidgets::Picture(iconRect, nullptr);
  Text* label = DefaultControls::CreateText(&rt->transform(), "", 34, Color::white());
  label->bold = true;
  FitOneLine(label, 20);
  label->raycastTarget = false;
  RectTransform* lr = label->rectTransform();
  lr->SetAnchors({0, 0}, {1, 0.3f});
  lr->SetSizeDelta({-40, 0});  // clear of the rounded corners
  lr->SetAnchoredPosition({0, 4});
  auto* button = rt->gameObject().AddComponent<Button>();
  button->targetGraphic = face;
  button->transition = Transition::none;
  button->navigation.mode = NavigationMode::none;
  auto* group = rt->gameObject().AddComponent<CanvasGroup>();
  auto* tile = rt->gameObject().AddComponent<ScrollWheelTile>();
  tile->canvasGroup = group;
  auto* tileButton = rt->gameObject().AddComponent<ScrollWheelTileButton>();
  tileButton->scrollWheelTile = tile;
  button->onClick += [tileButton] { tileButton->Click(); };
  tile->maxWidth = TILE_MAX;
  tile->scaleCurve = AnimationCurve::EaseInOut(0, 1, 1, 0.5f);
  tile->tileImage = face;
  tile->highlightedTileImage = glow;
  tile->itemImage = icon;
  tile->itemText = label;
  tile->tileButton = button;
  rt->gameObject().SetActive(true);
  return tile;
}

// The wheel the tiles ride on: a pale rim round the axle far below the screen, with a dot between
// each two tiles' places that turns with it.
RectTransform* BuildWheel(RectTransform* strip) {
  // Clipped to the strip: on a wide screen the rim would run out over the sides of the column.
  RectTransform* area = RectTransform::Create("WheelArea", &strip->transform());
  area->Stretch();
  area->gameObject().AddComponent<RectMask2D>();
  RectTransform* wheel = MenuWidgets::Box("Wheel", &area->transform(), {0, 0});
  float outer = 2 * (WHEEL_RADIUS + RIM_WIDTH);
  RectTransform* rim = MenuWidgets::Box("Rim", &wheel->transform(), {outer, outer});
  MenuWidgets::Picture(rim, DefaultControls::DiscSprite(), Color::white().WithAlpha(0.45f));
  RectTransform* inner = MenuWidgets::Box("Hub", &wheel->transform(), {outer - 2 * RIM_WIDTH, outer - 2 * RIM_WIDTH});
  MenuWidgets::Picture(inner, DefaultControls::DiscSprite(), Color::white().WithAlpha(0.3f));
  for (int k = -12; k <= 16; ++k) {
    float a = (static_cast<float>(k) + 0.5f) * TILE_ANGLE * DEG2RAD;
    RectTransform* dot = MenuWidgets::Box("Spoke", &wheel->transform(), {16, 16},
                                          {-WHEEL_RADIUS * std::sin(a), WHEEL_RADIUS * std::cos(a)});
    MenuWidgets::Picture(dot, DefaultControls::DiscSprite(), Color::white().WithAlpha(0.8f));
  }
  return wheel;
}

}  // namespace

void MenuScene::Build(Scene&) {
  ScrollWheelTile::ClearCurrent();
  ScreenFrame frame = ScreenLayout::CreateFrame("Menu");
  RectTransform* content = frame.content;

  // The tint that deepens away from the play page, under everything else.
  RectTransform* overlayRect = RectTransform::Create("Overlay", &content->transform());
  overlayRect->Stretch();
  auto* overlayImage = overlayRect->gameObject().AddComponent<ui::Image>();
  overlayImage->raycastTarget = false;
  overlayImage->SetColor(Color::clear());

  // Bubbles rising from the play page's big bubble, behind the pages, following it as they move.
  // Clipped to the column: off the play page they would drift over a wide screen's sides.
  RectTransform* particleArea = RectTransform::Create("ParticleArea", &content->transform());
  particleArea->Stretch();
  particleArea->gameObject().AddComponent<RectMask2D>();
  RectTransform* particles = RectTransform::Create("MenuParticles", &particleArea->transform(), false);
  particles->SetSizeDelta({0, 0});
  auto* particleSystem = particles->gameObject().AddComponent<ParticleSystem>();
  auto* menuParticles = particles->gameObject().AddComponent<MenuParticleSystem>();
  menuParticles->particleSystem = particleSystem;
  menuParticles->normalSprite = GameArt::BubbleSprite();
  menuParticles->valentinesSprites = {MenuArt::Icon("heart"), GameArt::BubbleSprite()};
  particles->gameObject().AddComponent<StayOnTarget>()->targetName = MenuScene::PLAY_BUBBLE_TARGET;
  particles->gameObject().SetActive(true);

  RectTransform* pagesArea = RectTransform::Create("Pages", &content->transform());
  pagesArea->Stretch({0, STRIP_HEIGHT}, {0, 0});
  pagesArea->gameObject().AddComponent<RectMask2D>();
  auto* hit = pagesArea->gameObject().AddComponent<ui::Image>();
  hit->SetColor(Color::clear());  // drags on empty page space reach the pager
  RectTransform* row = RectTransform::Create("Echelons", &pagesArea->transform(), false);
  row->SetAnchors({0, 0}, {0, 1});
  row->SetPivot({0, 0.5f});
  auto* swipe = row->gameObject().AddComponent<SwipeMenus>();
  swipe->startPosition = MenuScene::PLAY_PAGE;
  swipe->wideScreenToggle = frame.column;

  RectTransform* strip = MenuWidgets::Box("Tiles", &content->transform(), {0, STRIP_HEIGHT}, {0, 0}, {0.5f, 0}, {0.5f, 0});
  strip->SetAnchors({0, 0}, {1, 0});
  strip->SetSizeDelta({0, STRIP_HEIGHT});
  auto* stripHit = strip->gameObject().AddComponent<ui::Image>();
  stripHit->SetColor(Color::clear());  // drags between the tiles turn the wheel too
  auto* placer = strip->gameObject().AddComponent<ScrollWheelTilePlacer>();
  placer->angleBetween = TILE_ANGLE;
  placer->wrapAngle = 2.5f * TILE_ANGLE;
  placer->wheelRadius = WHEEL_RADIUS;
  placer->rimY = RIM_Y;
  placer->wheelArt = BuildWheel(strip);
  placer->echelonParent = row;
  placer->wideScreenToggle = frame.column;
  placer->tilePrefab = CreateTile;
  placer->menuItemSOs = {
      {"Menu/Comics", MenuArt::Icon("tile_comics"), BuildComicsPage, true, nullptr},
      {"Menu/Stats", MenuArt::Icon("tile_stats"), BuildStatsPage, true, nullptr},
      {"Menu/Play", MenuArt::Icon("tile_play"), BuildPlayPage, true, &SceneAssets::LevelSelect()},
      {"Menu/Settings", MenuArt::Icon("tile_settings"), BuildSettingsPage, true, nullptr},
      {"Menu/Credits", MenuArt::Icon("tile_credits"), BuildCreditsPage, true, nullptr},
  };
  swipe->scrollWheelTilePlacer = placer;
  auto* wheel = strip->gameObject().AddComponent<ScrollWheelSwiper>();
  wheel->tilePlacer = placer;
  wheel->swipeMenus = swipe;
  wheel->speedFactor = RAD2DEG / WHEEL_RADIUS;  // the rim follows the finger
  swipe->scrollWheelSwiper = wheel;
  auto* overlay = overlayRect->gameObject().AddComponent<MenuOverlay>();
  overlay->swipeMenus = swipe;
  overlay->image = overlayImage;
  row->gameObject().SetActive(true);

  // The strip and the pages are built once the column knows its width.
  Ref<ScrollWheelTilePlacer> placerRef(placer);
  Ref<SwipeMenus> swipeRef(swipe);
  Ref<RectTransform> column(frame.column);
  WideScreenToggle* toggle = frame.column->gameObject().GetComponent<WideScreenToggle>();
  toggle->OnInit += [placerRef, swipeRef, column] {
    ScrollWheelTilePlacer* p = placerRef.Get();
    SwipeMenus* s = swipeRef.Get();
    RectTransform* c = column.Get();
    if (!p || !s || !c || !p->tiles().empty()) return;
    float width = c->rect().width;
    p->Build(width);
    for (const Ref<ScrollWheelTile>& t : p->tiles())
      if (ScrollWheelTile* tile = t.Get())
        if (Text* label = tile->itemText.Get()) {
          label->gameObject().AddComponent<LocalizedText>()->SetTerm(tile->menuItem()->name);
        }
    // Pages side by side, the first at the row's origin.
    int i = 0;
    for (const Ref<ScrollWheelTile>& t : p->tiles())
      if (ScrollWheelTile* tile = t.Get(); tile && tile->echelon())
        tile->echelon()->GetComponent<RectTransform>()->SetAnchoredPosition({width * static_cast<float>(i++), 0});
    s->Init(width, static_cast<int>(p->tiles().size()));
    p->SetTransition(s->transitionPosition());
  };

  Selector::Create(content);

  GameObject& root = frame.canvas->gameObject();
  auto* exit = root.AddComponent<AndroidExit>();
  exit->scrollWheelTilePlacer = placer;
  exit->ownScene = &SceneAssets::Menu();
  auto* controller = root.AddComponent<InSceneMenu>();
  controller->canvas = frame.canvas;
  controller->content = frame.contentGroup;
  frame.canvas->SetEnabled(false);
}
