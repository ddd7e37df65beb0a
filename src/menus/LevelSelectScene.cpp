/*
 * Builds the level selection's object tree in code and wires its components together. Build lays
 * out the header, the special buttons, the swiped row of worlds, the info panel and the
 * navigation, with helpers for the larger pieces. CreateWorldPage and CreateLevelButton are handed
 * on as templates: the world spawner holds the first, and each page's level spawner the second, so
 * pages and buttons are made later, not here. Order matters throughout: siblings made later are
 * drawn over earlier ones, and components are given their parts after those exist.
 */
#include "menus/LevelSelectScene.h"

#include "editor/CreateWorldButton.h"
#include "editor/LevelEditButtons.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "menus/ArrowHider.h"
#include "menus/BackButton.h"
#include "menus/ControllerDependentSprite.h"
#include "menus/HideInControllerMode.h"
#include "menus/HideLevelsOffScreen.h"
#include "menus/InSceneLevelSelect.h"
#include "menus/LevelButton.h"
#include "menus/LevelButtonAnimator.h"
#include "menus/LevelButtonSpawner.h"
#include "menus/LevelInfoDisplay.h"
#include "menus/LevelSelectHint.h"
#include "menus/LevelSelectNavigation.h"
#include "menus/MenuArt.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuWidgets.h"
#include "menus/MoveBackground.h"
#include "menus/Selector.h"
#include "menus/SonyLevelButton.h"
#include "menus/SwipeWorlds.h"
#include "menus/SwipeToNextLevel.h"
#include "menus/ValentinesLevelButton.h"
#include "menus/VerticalScrollable.h"
#include "menus/WorldButtonSpawner.h"
#include "scenes/GameArt.h"
#include "scenes/SceneAssets.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float HEADER = 230;       // title and back button
// The worlds area in Build derives its bottom inset from this and PANEL_MARGIN, so a taller panel
// makes the pages shorter.
constexpr float PANEL_HEIGHT = 600;  // the selected level's panel
constexpr float PANEL_MARGIN = 40;
constexpr float BUTTON_SIZE = 236;
constexpr float PAGE_INSET = 26;
constexpr float PAGE_TITLE = 120;
constexpr float ARROW_SIZE = 104;
constexpr Color THUMB_LINE = Color::white();
constexpr float SPECIAL_BUTTON_WIDTH = 150;
constexpr float SPECIAL_SPACING = 20;
constexpr int BACKDROP_BUBBLES = 160;
// The backdrop is 8 * 1080 = 8640 units wide. A row of worlds that travels further than this
// covers would run out of bubbles.
constexpr float BACKDROP_PAGES = 8;  // wider than the row of story worlds

// The console maker's bonus level: a pad behind a lock until world 1 is done.
Button* CreateSonyButton(RectTransform* parent) {
  Button* b = DefaultControls::CreateButton(&parent->transform(), "", {SPECIAL_BUTTON_WIDTH, ScreenLayout::BACK_BUTTON_SIZE.y});
  b->gameObject().SetName("SonyLevel");
  RectTransform* pad = MenuWidgets::Box("Pad", &b->transform(), {84, 84});
  RectTransform* lock = MenuWidgets::Box("Lock", &b->transform(), {76, 76});
  ui::Image* padImage = MenuWidgets::Picture(pad, MenuArt::Icon("pad_level"));
  ui::Image* lockImage = MenuWidgets::Picture(lock, MenuArt::Icon("lock"));
  padImage->preserveAspect = lockImage->preserveAspect = true;
  // Switched off while the component is added, so that its enabling waits until the button and
  // both pictures are set. The Valentine's button and the Back glyph are built in the same way.
  b->gameObject().SetActive(false);
  auto* sony = b->gameObject().AddComponent<SonyLevelButton>();
  sony->button = b;
  sony->heartImage = padImage;
  sony->lockImage = lockImage;
  b->onClick += [sony] { sony->Click(); };
  b->gameObject().SetActive(true);
  return b;
}

// A world of the player's own, for a player who has none yet: made and opened in the editor.
CreateWorldButton* CreateMakeWorldButton(RectTransform* parent) {
  Button* b = DefaultControls::CreateButton(&parent->transform(), "", {SPECIAL_BUTTON_WIDTH, ScreenLayout::BACK_BUTTON_SIZE.y});
  b->gameObject().SetName("CreateWorld");
  RectTransform* icon = MenuWidgets::Box("Icon", &b->transform(), {80, 80});
  MenuWidgets::Picture(icon, MenuArt::Icon("create"))->preserveAspect = true;
  auto* create = b->gameObject().AddComponent<CreateWorldButton>();
  create->builderScene = &SceneAssets::Builder();
  b->onClick += [create] { create->Click(); };
  // Handed back switched off, so it takes no room in the row of special buttons until it is turned
  // on.
  b->gameObject().SetActive(false);
  return create;
}

// Soft bubbles behind the whole screen that travel with the world pages.
void CreateBackdrop(RectTransform* content, RectTransform* row) {
  RectTransform* backdrop = RectTransform::Create("WorldsBackdrop", &content->transform());
  // Anchored to the left edge over the full height: the width is fixed and the height follows the
  // parent, which is why the size's y is 0.
  backdrop->SetAnchors({0, 0}, {0, 1});
  backdrop->SetPivot({0, 0.5f});
  backdrop->SetSizeDelta({1080 * BACKDROP_PAGES, 0});
  backdrop->gameObject().AddComponent<MoveBackground>()->target = row;
  for (int i = 0; i < BACKDROP_BUBBLES; ++i) {
    // Spread by fixed steps that do not repeat within the row.
    float x = std::fmod(137.0f + 331.0f * static_cast<float>(i), 1080 * BACKDROP_PAGES);
    // A fraction of the height, used as the bubble's anchor below, so the spread holds on any
    // screen height. The first three bubbles get 0.11, 0.728 and, wrapped from 1.346, 0.346.
    float y = std::fmod(0.11f + 0.618f * static_cast<float>(i), 1.0f);
    // Sizes run from 40 to 129: bubble 0 is 40, bubble 3 is 40 + 87 = 127, and bubble 4 wraps to
    // 40 + 26 = 66.
    float size = 40 + std::fmod(29.0f * static_cast<float>(i), 90.0f);
    RectTransform* bubble = MenuWidgets::Box("Bubble", &backdrop->transform(), {size, size}, {x, 0}, {0, y}, {0.5f, 0.5f});
    auto* image = bubble->gameObject().AddComponent<ui::Image>();
    image->sprite = DefaultControls::DiscSprite();
    image->type = ImageType::sliced;
    // The bubbles must not catch the pointer.
    image->raycastTarget = false;
    image->SetColor(Color::white().WithAlpha(0.35f));
  }
}

// One page before the first world: pulled into view far enough, it backs out of the selection.
void CreatePullBack(RectTransform* row, RectTransform* area) {
  RectTransform* pull = RectTransform::Create("PullBack", &row->transform());
  pull->SetAnchors({0, 0}, {0, 1});
  pull->SetPivot({0.5f, 0.5f});
  pull->SetSizeDelta({1080, 0});
  // With a centred pivot and a width of 1080 this spans -1080 to 0, ending exactly at the row's
  // left edge. As a child of the row it travels with the pages.
  pull->SetAnchoredPosition({-540, 0});
  auto* trigger = pull->gameObject().AddComponent<SwipeToNextLevel>();
  trigger->visibleArea = area;
  // Hung from the right edge, the side that comes into view first: the centre is 170 in and half
  // the width is 150, so 20 units stay free beside the first page.
  RectTransform* sign = MenuWidgets::Box("Sign", &pull->transform(), {300, 260}, {-170, 0}, {1, 0.5f}, {0.5f, 0.5f});
  RectTransform* arrow = MenuWidgets::Box("Arrow", &sign->transform(), {110, 110}, {0, 60});
  // The arrow picture points right, so a half turn makes it point back.
  arrow->transform().SetLocalRotation(180);
  MenuWidgets::Picture(arrow, MenuArt::Icon("arrow"), GameArt::INK);
  Text* label = MenuWidgets::Term(&sign->transform(), "Menu/Back", 48, GameArt::INK, true);
  label->rectTransform()->SetSizeDelta({300, 80});
  label->rectTransform()->SetAnchoredPosition({0, -50});
}

// Shared by the level buttons and the info panel, so both ask for thumbnails in the same style:
// white lines on a clear ground that lets the colour behind show through.
BlueprintToSpriteOptionsSO ThumbnailOptions() {
  BlueprintToSpriteOptionsSO o;
  o.baseColor = Color::clear();
  o.lineColor = THUMB_LINE;
  return o;
}

// The level button template.
LevelButton* CreateLevelButton(RectTransform* parent) {
  // Anchored at the top middle of the column but pivoted at its own centre: a position given to
  // the button is where its centre goes, measured from the column's top.
  RectTransform* rt = MenuWidgets::Box("LevelButton", &parent->transform(), {BUTTON_SIZE, BUTTON_SIZE}, {0, 0},
                                       {0.5f, 1}, {0.5f, 0.5f});
  MenuWidgets::Rounded(rt, 60, Color::clear(), true);  // the hit area
  // What is seen pops in and squashes on a body of its own, so that the hit area and the
  // selection's scale stay as they are.
  RectTransform* body = MenuWidgets::Box("Body", &rt->transform(), {0, 0});
  body->Stretch();
  body->gameObject().AddComponent<LevelButtonAnimator>();
  RectTransform* ring = MenuWidgets::Box("Selected", &body->transform(), {0, 0});
  // Negative insets reach outward. The ring is 236 + 36 = 272 wide and the rim 236 + 16 = 252, so
  // 10 units of ring show around the rim on each side. Ring, rim and face must be made in this
  // order, since each covers the middle of the one before.
  ring->Stretch({-18, -18}, {-18, -18});
  // Clear to begin with, so an unselected button shows no ring.
  ui::Image* selected = MenuWidgets::Rounded(ring, 72, Color::clear());
  RectTransform* rim = MenuWidgets::Box("Rim", &body->transform(), {0, 0});
  rim->Stretch({-8, -8}, {-8, -8});
  MenuWidgets::Rounded(rim, 62, Color::white());
  RectTransform* faceRect = MenuWidgets::Box("Face", &body->transform(), {0, 0});
  faceRect->Stretch();
  ui::Image* face = MenuWidgets::Rounded(faceRect, 56, MenuArt::BUTTON);
  RectTransform* thumbRect = MenuWidgets::Box("Thumbnail", &body->transform(), {0, 0});
  // Leaves 236 - 60 = 176 units for the thumbnail, inside the face's rounded corners.
  thumbRect->Stretch({30, 30}, {30, 30});
  ui::Image* thumb = MenuWidgets::Picture(thumbRect, nullptr);
  thumbRect->gameObject().SetActive(false);
  // The container and its picture are separate objects because the button is given both: the one
  // to show or hide as a whole, the other to change its sprite.
  RectTransform* play = MenuWidgets::Box("Play", &body->transform(), {150, 150});
  RectTransform* playPicture = MenuWidgets::Box("PlayImage", &play->transform(), {0, 0});
  playPicture->Stretch();
  ui::Image* playImage = MenuWidgets::Picture(playPicture, MenuArt::Icon("play"));
  play->gameObject().SetActive(false);
  RectTransform* lockRect = MenuWidgets::Box("Lock", &body->transform(), {120, 120});
  ui::Image* lock = MenuWidgets::Picture(lockRect, MenuArt::Icon("lock"));
  lockRect->gameObject().SetActive(false);
  // Centred 22 units inside the bottom left corner with a radius of 43, the badge hangs 21 units
  // over the edge. The star does the same at the top right.
  RectTransform* badge = MenuWidgets::Box("Badge", &body->transform(), {86, 86}, {22, 22}, {0, 0}, {0.5f, 0.5f});
  auto* badgeImage = badge->gameObject().AddComponent<ui::Image>();
  badgeImage->sprite = DefaultControls::DiscSprite();
  badgeImage->type = ImageType::sliced;
  badgeImage->raycastTarget = false;
  Text* number = DefaultControls::CreateText(&badge->transform(), "1", 50, GameArt::INK);
  number->bold = true;
  number->raycastTarget = false;
  number->rectTransform()->Stretch();
  RectTransform* starRect = MenuWidgets::Box("Star", &body->transform(), {92, 92}, {-22, -22}, {1, 1}, {0.5f, 0.5f});
  ui::Image* star = MenuWidgets::Picture(starRect, MenuArt::Icon("star"));
  starRect->gameObject().SetActive(false);

  auto* button = rt->gameObject().AddComponent<LevelButton>();
  // The button's look is driven by its own parts, so the built-in transition of a selectable is
  // turned off.
  button->transition = Transition::none;
  button->levelScene = &SceneAssets::Level();
  button->builderScene = &SceneAssets::Builder();
  button->blueprintToSpriteOptions = ThumbnailOptions();
  button->playSprite = MenuArt::Icon("play");
  button->lonelynessSprite = MenuArt::Icon("challenge");
  button->silhuetteImage = thumb;
  button->playImage = playImage;
  button->playImageContainer = play;
  button->lockedImage = lock;
  button->buttonImage = face;
  button->starImage = star;
  button->selectedImage = selected;
  button->levelText = number;
  // Names the ring as the area, not the hit area it surrounds by 18 units on each side.
  rt->gameObject().AddComponent<SelectedArea>()->area = ring;
  // Comes last because it is given the button with its fields already filled.
  LevelEditButtons::Add(*button);
  return button;
}

// The world page template: a tinted panel, the world's name and its scrolling column.
LevelButtonSpawner* CreateWorldPage(RectTransform* row) {
  RectTransform* page = RectTransform::Create("WorldPage", &row->transform());
  page->SetAnchors({0, 0}, {0, 1});
  // Pivoted on the left edge, so a page's x in the row is where the page begins.
  page->SetPivot({0, 0.5f});
  page->SetSizeDelta({1080, 0});
  // A canvas for each page lets it be taken out of drawing when off screen while its objects stay
  // active. The navigation counts on this: a level button may keep the focus while its page is out
  // of view.
  auto* pageCanvas = page->gameObject().AddComponent<Canvas>();
  auto* hide = page->gameObject().AddComponent<HideLevelsOffScreen>();
  hide->canvas = pageCanvas;
  // The row's parent is the masked worlds area, the same rectangle Build gives to the swiper. A
  // row without a parent leaves the field unset.
  if (Transform* area = row->transform().parent()) hide->wideScreenToggle = area->gameObject().GetComponent<RectTransform>();
  RectTransform* bgRect = MenuWidgets::Box("Background", &page->transform(), {0, 0});
  bgRect->Stretch({PAGE_INSET, 0}, {PAGE_INSET, 0});
  ui::Image* bg = MenuWidgets::Rounded(bgRect, 64, MenuArt::PAGE, true);
  Text* title = DefaultControls::CreateText(&page->transform(), "", 64, GameArt::INK);
  title->bold = true;
  title->raycastTarget = false;
  RectTransform* titleRect = title->rectTransform();
  titleRect->SetAnchors({0, 1}, {1, 1});
  titleRect->SetPivot({0.5f, 1});
  // The width is relative to the page: 2 * 26 less than 1080 is 1028, the same as the background
  // panel.
  titleRect->SetSizeDelta({-2 * PAGE_INSET, PAGE_TITLE});
  titleRect->SetAnchoredPosition({0, -10});
  title->gameObject().AddComponent<WorldImage>();

  RectTransform* viewport = RectTransform::Create("Viewport", &page->transform());
  // The bottom and top insets are passed to the spawner again below as viewportBottom and
  // viewportTop. Change them together, or the rows will be fitted to a height that differs from
  // the one built here.
  viewport->Stretch({PAGE_INSET, 16}, {PAGE_INSET, PAGE_TITLE});
  viewport->gameObject().AddComponent<RectMask2D>();
  RectTransform* content = RectTransform::Create("Levels", &viewport->transform());
  // Hung from the viewport's top, so the column grows downward when its height changes and the
  // first row keeps its place.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 600});
  auto* list = content->gameObject().AddComponent<VerticalScrollable>();
  list->viewport = viewport;
  list->controllerScrollSpeed = 10;
  page->gameObject().AddComponent<VerticalScrollableInView>()->verticalScrollable = list;
  page->gameObject().AddComponent<VerticalScrollableCurrentClick>()->verticalScrollable = list;

  auto* spawner = page->gameObject().AddComponent<LevelButtonSpawner>();
  // Only the function is stored here; it makes one button per call under the rectangle it is
  // given, so a page starts without any.
  spawner->buttonPrefab = CreateLevelButton;
  spawner->bgImage = bg;
  spawner->titleText = title;
  spawner->verticalScrollable = list;
  spawner->viewportTop = PAGE_TITLE;
  spawner->viewportBottom = 16;
  return spawner;
}

// Makes one of the two page arrows. The holder sits 6 units inside its edge and carries the hider,
// while the picture is a child with the bouncer and the clicker, so a bounce does not shift the
// holder.
ArrowHider* CreateArrow(RectTransform* parent, bool right, SwipeWorlds* swipe) {
  RectTransform* holder = MenuWidgets::Box(right ? "ArrowRight" : "ArrowLeft", &parent->transform(),
                                           {ARROW_SIZE, ARROW_SIZE}, {right ? -6.0f : 6.0f, 0},
                                           {right ? 1.0f : 0.0f, 0.5f}, {right ? 1.0f : 0.0f, 0.5f});
  RectTransform* arrow = MenuWidgets::Box("Arrow", &holder->transform(), {0, 0});
  arrow->Stretch();
  // One picture serves both sides; the left arrow is the right one turned by half.
  if (!right) arrow->transform().SetLocalRotation(180);
  ui::Image* image = MenuWidgets::Picture(arrow, MenuArt::Icon("arrow"), Color::white(), true);
  arrow->gameObject().AddComponent<ArrowBouncer>();
  auto* clicker = arrow->gameObject().AddComponent<ArrowClicker>();
  // The sign follows the row and not the arrow's side: later pages are reached by moving the row
  // to the left, so the right arrow has -1.
  clicker->direction = right ? -1 : 1;
  clicker->swipeWorlds = swipe;
  auto* hider = holder->gameObject().AddComponent<ArrowHider>();
  hider->isRightArrow = right;
  hider->image = image;
  hider->swipeWorlds = swipe;
  return hider;
}

// A label and its value on one line of the statistics.
Text* StatRow(RectTransform* area, const std::string& term, float y) {
  // Placed from the top left of the statistics, so y goes down in negative steps. The rows are 64
  // high and the calls are 66 apart, which leaves 2 units between them.
  RectTransform* row = MenuWidgets::Box("Row", &area->transform(), {560, 64}, {0, y}, {0, 1}, {0, 1});
  Text* label = MenuWidgets::Term(&row->transform(), term, 42, DefaultControls::MUTED_INK);
  label->alignH = TextAlignH::left;
  // Label and value both fill the whole row and are told apart by alignment alone, the label at
  // the left and the value at the right.
  label->rectTransform()->Stretch();
  Text* value = DefaultControls::CreateText(&row->transform(), "", 46, GameArt::INK);
  value->bold = true;
  value->alignH = TextAlignH::right;
  value->raycastTarget = false;
  value->rectTransform()->Stretch();
  return value;
}

// Builds the panel at the bottom of the column and returns its component, from which Build takes
// the toggle and the Play button for the navigation.
LevelInfoDisplay* CreateInfoPanel(RectTransform* content) {
  RectTransform* holder = RectTransform::Create("LevelInfo", &content->transform());
  holder->SetAnchors({0.5f, 0}, {0.5f, 0});
  holder->SetPivot({0.5f, 0});
  holder->SetSizeDelta({980, PANEL_HEIGHT});
  holder->SetAnchoredPosition({0, PANEL_MARGIN});
  ui::Image* panel = DefaultControls::CreatePanel(&holder->transform(), {0, 0});
  panel->rectTransform()->Stretch();
  // Added before its parts exist so that the lines below can fill its fields one by one. It
  // tolerates missing parts until then and listens again in Start.
  auto* display = holder->gameObject().AddComponent<LevelInfoDisplay>();
  display->blueprintToSpriteOptions = ThumbnailOptions();

  RectTransform* badge = MenuWidgets::Box("Thumbnail", &holder->transform(), {250, 250}, {50, -50}, {0, 1}, {0, 1});
  // The colour here lasts only until the display first shows a level or nothing, as both set it
  // anew.
  display->levelBadge = MenuWidgets::Rounded(badge, 56, MenuArt::WorldColor(1));
  RectTransform* thumb = MenuWidgets::Box("Silhouette", &badge->transform(), {0, 0});
  thumb->Stretch({28, 28}, {28, 28});
  display->levelSilhuette = MenuWidgets::Picture(thumb, nullptr, Color::clear());

  Text* title = DefaultControls::CreateText(&holder->transform(), "", 70, GameArt::INK);
  title->bold = true;
  title->alignH = TextAlignH::left;
  title->raycastTarget = false;
  RectTransform* titleRect = title->rectTransform();
  titleRect->SetAnchors({0, 1}, {0, 1});
  titleRect->SetPivot({0, 1});
  titleRect->SetSizeDelta({600, 100});
  // The thumbnail ends at 50 + 250 = 300, so the text column begins at 340 with a gap of 40. The
  // statistics and the not-played line use the same x.
  titleRect->SetAnchoredPosition({340, -44});
  display->levelText = title;

  RectTransform* stats = MenuWidgets::Box("Stats", &holder->transform(), {580, 300}, {340, -150}, {0, 1}, {0, 1});
  display->timeText = StatRow(stats, "Stats/Time", 0);
  display->realTimeText = StatRow(stats, "Stats/RealTime", -66);
  display->jumpText = StatRow(stats, "Stats/Jumps", -132);
  for (size_t i = 0; i < display->gemImages.size(); ++i) {
    // Three gems of 74 units at x 0, 90 and 180 leave gaps of 16. The last text row ends at -132 -
    // 64 = -196, so -206 puts them 10 units under it.
    RectTransform* gem = MenuWidgets::Box("Gem", &stats->transform(), {74, 74},
                                          {static_cast<float>(i) * 90.0f, -206}, {0, 1}, {0, 1});
    display->gemImages[i] = MenuWidgets::Picture(gem, MenuArt::Icon("gem_empty"));
  }
  display->statsArea = &stats->gameObject();
  display->gemCaptured = MenuArt::Icon("gem");
  display->gemNotCaptured = MenuArt::Icon("gem_empty");
  display->gemSuperCaptured = MenuArt::Icon("gem_super");

  Text* notPlayed = MenuWidgets::Term(&holder->transform(), "LevelSelect/NotPlayed", 42, DefaultControls::MUTED_INK);
  notPlayed->alignH = TextAlignH::left;
  RectTransform* notPlayedRect = notPlayed->rectTransform();
  notPlayedRect->SetAnchors({0, 1}, {0, 1});
  notPlayedRect->SetPivot({0, 1});
  notPlayedRect->SetSizeDelta({580, 160});
  // Lies over the same space as the statistics. RedrawStats shows one or the other, never both.
  notPlayedRect->SetAnchoredPosition({340, -160});
  display->notPlayedText = notPlayed;

  // Spans x 50 to 550. Play, 340 wide and 50 from the right edge of the 980 panel, begins at 590,
  // so widening either one uses up the 40 units between them.
  RectTransform* challenge = MenuWidgets::Box("Challenge", &holder->transform(), {500, 110}, {50, 50}, {0, 0}, {0, 0});
  Toggle* toggle = DefaultControls::CreateToggle(&challenge->transform(), "Level/ChallengeOn", {500, 100});
  // CreateToggle makes its label as plain text, here the bare term. The label is looked up among
  // the children and given a LocalizedText so that the translation is shown.
  for (Transform* c : toggle->transform().children())
    if (auto* t = c->gameObject().GetComponent<Text>()) {
      t->gameObject().AddComponent<LocalizedText>()->SetTerm("Level/ChallengeOn");
      t->fontSize = 40;
    }
  display->challengeToggle = toggle;
  display->challengeArea = &challenge->gameObject();

  Button* play = MenuWidgets::TermButton(&holder->transform(), "Menu/Play", {340, 140});
  RectTransform* playRect = play->rectTransform();
  playRect->SetAnchors({1, 0}, {1, 0});
  playRect->SetPivot({1, 0});
  playRect->SetAnchoredPosition({-50, 56});
  play->gameObject().SetName("PlayLevel");
  // Play does not load anything itself: the display clicks the selected level button, so both ways
  // of starting a level take the same path.
  play->onClick += [display] { display->Activate(); };
  display->playButton = play;
  return display;
}

}  // namespace

// Builds the tree from the back to the front and connects the parts at the end. The spawner, the
// panel and the special buttons must exist before the navigation and the controller are given
// them.
void LevelSelectScene::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("LevelSelect");
  RectTransform* content = frame.content;

  Text* title = MenuWidgets::Term(&content->transform(), "LevelSelect/Title", 76, GameArt::INK, true);
  RectTransform* titleRect = title->rectTransform();
  titleRect->SetAnchors({0, 1}, {1, 1});
  titleRect->SetPivot({0.5f, 1});
  // Takes 220 units off each side to keep the title clear of the corner buttons. The pointer hint
  // below uses the same width.
  titleRect->SetSizeDelta({-440, 140});
  titleRect->SetAnchoredPosition({0, -50});

  // The way back: top left, also on escape and pad "B".
  Button* back = MenuWidgets::TermButton(&content->transform(), "Menu/Back", ScreenLayout::BACK_BUTTON_SIZE);
  back->gameObject().SetName("Back");
  RectTransform* backRect = back->rectTransform();
  backRect->SetAnchors({0, 1}, {0, 1});
  backRect->SetPivot({0, 1});
  // The glyph's position is worked out from these same two offsets, centred under the button and 8
  // units below it, so moving Back means moving the glyph as well.
  backRect->SetAnchoredPosition({48, -56});
  auto* backButton = back->gameObject().AddComponent<BackButton>();
  backButton->ownScene = &SceneAssets::LevelSelect();
  // With a pad, the pad's button for Back shows under it (where the pointer hint is then hidden).
  RectTransform* glyph = MenuWidgets::Box("BackGlyph", &content->transform(), {56, 56},
                                          {48 + (ScreenLayout::BACK_BUTTON_SIZE.x - 56) / 2, -56 - ScreenLayout::BACK_BUTTON_SIZE.y - 8},
                                          {0, 1}, {0, 1});
  ui::Image* glyphImage = MenuWidgets::Picture(glyph, nullptr, Color::clear());
  glyphImage->preserveAspect = true;
  glyph->gameObject().SetActive(false);
  auto* glyphSprite = glyph->gameObject().AddComponent<ControllerDependentSprite>();
  glyphSprite->image = glyphImage;
  // The three kinds of controller share one picture.
  glyphSprite->controllerSprite = glyphSprite->mfiControllerSprite = glyphSprite->siriRemoteSprite =
      MenuArt::Icon("pad_back");
  glyph->gameObject().SetActive(true);

  // The special levels, top right, each only while its switch is on; the ones shown keep to the
  // right edge.
  RectTransform* specials = RectTransform::Create("SpecialLevels", &content->transform());
  specials->SetAnchors({1, 1}, {1, 1});
  specials->SetPivot({1, 1});
  // Room for all three buttons: 3 * 150 + 2 * 20 = 490. With fewer shown the group stays this wide
  // and packs them to the right.
  specials->SetSizeDelta({3 * SPECIAL_BUTTON_WIDTH + 2 * SPECIAL_SPACING, ScreenLayout::BACK_BUTTON_SIZE.y});
  specials->SetAnchoredPosition({-48, -56});
  auto* specialsRow = specials->gameObject().AddComponent<HorizontalLayoutGroup>();
  specialsRow->childAlignment = TextAnchor::upperRight;
  // Without this the group would share out its spare width and height among the buttons.
  specialsRow->childForceExpandWidth = specialsRow->childForceExpandHeight = false;
  specialsRow->spacing = SPECIAL_SPACING;
  // The order of creation is the order from left to right, and the navigation's topRight list has
  // to repeat it.
  CreateWorldButton* createWorld = CreateMakeWorldButton(specials);
  Button* specialsSony = CreateSonyButton(specials);
  // The way to the Valentine's levels.
  Button* hearts = DefaultControls::CreateButton(&specials->transform(), "", {SPECIAL_BUTTON_WIDTH, ScreenLayout::BACK_BUTTON_SIZE.y});
  hearts->gameObject().SetName("ValentinesLevels");
  RectTransform* heart = MenuWidgets::Box("Heart", &hearts->transform(), {76, 76});
  RectTransform* heartLock = MenuWidgets::Box("Lock", &hearts->transform(), {76, 76});
  ui::Image* heartImage = MenuWidgets::Picture(heart, MenuArt::Icon("heart"));
  ui::Image* heartLockImage = MenuWidgets::Picture(heartLock, MenuArt::Icon("lock"));
  heartImage->preserveAspect = heartLockImage->preserveAspect = true;
  hearts->gameObject().SetActive(false);
  auto* valentines = hearts->gameObject().AddComponent<ValentinesLevelButton>();
  valentines->button = hearts;
  valentines->heartImage = heartImage;
  valentines->lockImage = heartLockImage;
  hearts->onClick += [valentines] { valentines->Click(); };
  hearts->gameObject().SetActive(true);

  // How to get around with the pointer; a pad has its own ways, so it hides then.
  RectTransform* hint = RectTransform::Create("PointerHint", &content->transform());
  hint->SetAnchors({0, 1}, {1, 1});
  hint->SetPivot({0.5f, 1});
  hint->SetSizeDelta({-440, 50});
  // The hint ends at 176 + 50 = 226, just inside the 230 units of header above the worlds area.
  hint->SetAnchoredPosition({0, -176});
  // A canvas of its own, so that hiding the hint in controller mode does not touch the frame's
  // canvas.
  auto* hintCanvas = hint->gameObject().AddComponent<Canvas>();
  Text* hintText = MenuWidgets::Term(&hint->transform(), "LevelSelect/PointerHint", 32, DefaultControls::MUTED_INK, true);
  hintText->rectTransform()->Stretch();
  // One line under the title in every language: a longer translation shrinks rather than wraps.
  hintText->bestFit = true;
  hintText->minFontSize = 20;
  hintText->maxFontSize = 32;
  hint->gameObject().AddComponent<HideInControllerMode>()->canvas = hintCanvas;
  // Enabled before it has its text, and given its spawner only further down. Refresh does nothing
  // without a text, and the next redraw of the worlds sets the right term.
  auto* hintTerm = hint->gameObject().AddComponent<LevelSelectHint>();
  hintTerm->text = hintText->GetComponent<LocalizedText>();

  RectTransform* backdropSlot = RectTransform::Create("BackdropSlot", &content->transform());
  backdropSlot->Stretch();
  // Moved to the front of the list of children, so the backdrop is drawn behind the header made
  // before it.
  backdropSlot->transform().SetSiblingIndex(0);
  backdropSlot->gameObject().AddComponent<RectMask2D>();  // the column only, on a wide window
  RectTransform* area = RectTransform::Create("WorldsArea", &content->transform());
  // The bottom inset is 600 + 40 + 30 = 670, which leaves 30 units between the pages and the
  // panel.
  area->Stretch({0, PANEL_HEIGHT + PANEL_MARGIN + 30}, {0, HEADER});
  area->gameObject().AddComponent<RectMask2D>();
  RectTransform* row = RectTransform::Create("Worlds", &area->transform());
  row->SetAnchors({0, 0}, {0, 1});
  row->SetPivot({0, 0.5f});
  row->SetSizeDelta({1080, 0});
  CreatePullBack(row, area);
  // The swiper and the spawner need each other, so both are made first and linked afterwards.
  auto* swipe = row->gameObject().AddComponent<SwipeWorlds>();
  swipe->wideScreenToggle = area;
  auto* spawner = row->gameObject().AddComponent<WorldButtonSpawner>();
  spawner->worldButtonPrefab = CreateWorldPage;
  spawner->swipeWorlds = swipe;
  swipe->worldButtonSpawner = spawner;
  hintTerm->worldButtonSpawner = spawner;
  // The bubbles hang in the slot and not in the row, so the worlds area's mask does not cut them
  // off and they fill the screen behind the header and the panel too. They follow the row through
  // their target.
  CreateBackdrop(backdropSlot, row);
  // Made after the row, so the arrows are drawn over the pages. They belong to the area and stay
  // still while the row moves.
  CreateArrow(area, false, swipe);
  CreateArrow(area, true, swipe);

  LevelInfoDisplay* panel = CreateInfoPanel(content);
  // Created after the worlds and the panel, so it comes later among the content's children and is
  // drawn over them.
  Selector::Create(content);

  GameObject& root = frame.canvas->gameObject();
  auto* navigation = root.AddComponent<LevelSelectNavigation>();
  navigation->back = back;
  // From left to right, as in the specials row. Buttons that are switched off may stay in the
  // list, since the navigation checks on each use whether they are shown.
  navigation->topRight = {createWorld->GetComponent<Button>(), specialsSony, hearts};
  navigation->challengeToggle = panel->challengeToggle.Get();
  navigation->play = panel->playButton.Get();
  navigation->worldButtonSpawner = spawner;
  auto* controller = root.AddComponent<InSceneLevelSelect>();
  controller->canvas = frame.canvas;
  controller->content = frame.contentGroup;
  controller->worldButtonSpawner = spawner;
  controller->createWorldButton = createWorld;
  controller->levelSceneSo = &SceneAssets::Level();
  // The screen is built with its canvas off. The controller holds the canvas, and nothing is drawn
  // until it is enabled.
  frame.canvas->SetEnabled(false);
}
