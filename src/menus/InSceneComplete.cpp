/*
 * Lays out the completion panel and connects its parts; the behaviours attached here do the work
 * afterwards. Build keeps the panel inactive while it creates the images, texts and buttons, then
 * hands references to them to CompletionStatsDisplay, and activates the panel last. Row returns
 * the two pieces of a line that the display needs, and WayButton returns an inactive button for
 * Build to complete. Positions are measured down from the panel's top centre, except for the
 * buttons, which are placed from its bottom.
 */
#include "menus/InSceneComplete.h"

#include "menus/Selector.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/CompletionStatsDisplay.h"
#include "menus/PanelParts.h"
#include "menus/PauseAnimation.h"
#include "menus/ReplayButton.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Vector2 PANEL_SIZE{940, 1360};
constexpr float GEM_SIZE = 140;
constexpr float GEM_SPACING = 180;
constexpr float STAT_SIZE = 84;
constexpr float ROW_HEIGHT = 150;
constexpr Vector2 WAY_BUTTON{270, 130};
// Buttons 270 wide set 290 apart leave gaps of 20, and three of them span 850 of the panel's 940.
constexpr float WAY_SPACING = 290;

// Takes y as a distance down from the parent's top edge and negates it, so {0, 130} ends up at an
// anchored y of -130. It returns its argument so that a size can be chained on.
RectTransform* At(RectTransform* rt, Vector2 fromTop) {
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->SetAnchoredPosition({fromTop.x, -fromTop.y});
  return rt;
}

struct StatRow {
  Text* text;
  ui::Image* mark;
};

// The y given is the line's centre, which the icon and the mark share; the caption sits 46 above
// it and the value 18 below. For y 680 that makes 634 and 698.
StatRow Row(RectTransform* panel, const std::string& caption, const std::string& icon, float y) {
  At(PanelParts::Icon(&panel->transform(), icon, {110, 110})->rectTransform(), {-340, y});
  Text* label = PanelParts::Label(&panel->transform(), caption, 38, PanelParts::BLUE, true);
  label->alignH = TextAlignH::left;
  RectTransform* lr = At(label->rectTransform(), {40, y - 46});
  lr->SetSizeDelta({520, 50});
  Text* value = DefaultControls::CreateText(&panel->transform(), "", STAT_SIZE, Color::white());
  value->gameObject().SetName(caption + " value");
  value->bold = true;
  // Caption and value have the same x, width and left alignment, so their text starts at the same
  // edge.
  value->alignH = TextAlignH::left;
  value->raycastTarget = false;
  // A long value stays on one line instead of breaking into the row below.
  value->wrap = false;
  RectTransform* vr = At(value->rectTransform(), {40, y + 18});
  vr->SetSizeDelta({520, 100});
  // The icon named here is the same for every row; the display is given a separate sprite for each
  // of the three marks.
  ui::Image* mark = PanelParts::Icon(&panel->transform(), "best_time", {100, 100});
  mark->gameObject().SetName(caption + " best");
  At(mark->rectTransform(), {360, y});
  return {value, mark};
}

Button* WayButton(RectTransform* panel, const std::string& term, float x) {
  Button* b = PanelParts::TextButton(&panel->transform(), term, WAY_BUTTON);
  RectTransform* rt = b->rectTransform();
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetAnchoredPosition({x, 110});
  // Left inactive so that the caller can add a behaviour and fill in its fields before the button
  // is switched on.
  b->gameObject().SetActive(false);
  return b;
}

}  // namespace

void InSceneComplete::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("Complete", Backdrop::dim, SORTING_ORDER);
  GameObject& root = frame.canvas->gameObject();
  root.AddComponent<InSceneComplete>();

  ui::Image* panelImage =
      DefaultControls::CreatePanel(&frame.content->transform(), PANEL_SIZE, PanelParts::NIGHT, 64);
  RectTransform* panel = panelImage->rectTransform();
  panel->gameObject().SetName("Panel");
  // Switched off before any behaviour is added, so that none is enabled with its references still
  // empty.
  panel->gameObject().SetActive(false);
  auto* animation = panel->gameObject().AddComponent<PauseAnimation>();
  animation->backOnDrag = false;  // the way on is a choice of the buttons
  panel->gameObject().AddComponent<CompletionPanel>();

  ui::Image* world = PanelParts::Icon(&panel->transform(), "world_heart", {170, 170});
  At(world->rectTransform(), {0, 130});
  std::vector<Ref<ui::Image>> badges;
  for (float x : {-300.0f, 300.0f}) {
    ui::Image* badge = PanelParts::Icon(&panel->transform(), "challenge", {120, 120});
    badge->gameObject().SetName("Challenge badge");
    At(badge->rectTransform(), {x, 130});
    badges.emplace_back(badge);
  }
  Text* title = PanelParts::Label(&panel->transform(), "Level/Title", 84, Color::white(), true);
  title->gameObject().SetName("Title");
  At(title->rectTransform(), {0, 275})->SetSizeDelta({820, 110});
  Text* subtitle = PanelParts::Label(&panel->transform(), "Complete/Title", 50, PanelParts::YELLOW, true);
  At(subtitle->rectTransform(), {0, 360})->SetSizeDelta({820, 70});

  std::array<Ref<ui::Image>, LevelStats::GEM_COUNT> gems;
  for (int i = 0; i < LevelStats::GEM_COUNT; ++i) {
    ui::Image* gem = PanelParts::Icon(&panel->transform(), "gem_empty", {GEM_SIZE, GEM_SIZE});
    gem->gameObject().SetName("Gem " + std::to_string(i + 1));
    // Index 1 falls on the centre line, which puts the gems at x -180, 0 and 180. The row is
    // centred only for three gems; another GEM_COUNT needs a different offset.
    At(gem->rectTransform(), {(static_cast<float>(i) - 1) * GEM_SPACING, 500});
    gems[static_cast<size_t>(i)] = gem;
  }

  // The rows' centres are 680, 830 and 980 down from the top.
  StatRow time = Row(panel, "Stats/Time", "clock", 680);
  StatRow realtime = Row(panel, "Stats/RealTime", "stopwatch", 680 + ROW_HEIGHT);
  StatRow jumps = Row(panel, "Stats/Jumps", "shot", 680 + 2 * ROW_HEIGHT);

  Button* replay = WayButton(panel, "Complete/Replay", -WAY_SPACING);
  replay->gameObject().AddComponent<ReplayButton>()->pauseAnimation = animation;
  Button* levels = WayButton(panel, "Complete/Menu", 0);
  levels->gameObject().SetName("Levels");
  auto* toLevels = levels->gameObject().AddComponent<SceneButton>();
  toLevels->gotoScene = &SceneAssets::LevelSelect();
  toLevels->doTransition = true;
  Button* next = WayButton(panel, "Complete/Next", WAY_SPACING);
  // The same behaviour as on the replay button, told by doGotoNextLevel to lead on instead. Both
  // get the panel's animation, whereas the middle button is a plain SceneButton.
  auto* nextButton = next->gameObject().AddComponent<ReplayButton>();
  nextButton->doGotoNextLevel = true;
  nextButton->pauseAnimation = animation;
  // All three now have their behaviours set up. Their parent is still inactive, so they come alive
  // together with the panel at the end.
  for (Button* b : {replay, levels, next}) b->gameObject().SetActive(true);

  // Added after the rest because its fields point at parts made above: each row's text and mark
  // must go to the matching pair, or a value would appear beside the wrong icon.
  auto* display = panel->gameObject().AddComponent<CompletionStatsDisplay>();
  display->gemNotCaptured = PanelParts::Art("gem_empty");
  display->gemPreviouslyCaptured = PanelParts::Art("gem_previous");
  display->gemCaptured = PanelParts::Art("gem");
  display->gemSuper = PanelParts::Art("gem_super");
  display->bestTimeSprite = PanelParts::Art("best_time");
  display->bestRealtimeSprite = PanelParts::Art("best_realtime");
  display->bestJumpsSprite = PanelParts::Art("best_jumps");
  display->titleText = title;
  display->worldImage = world;
  display->timeText = time.text;
  display->timeImage = time.mark;
  display->realTimeText = realtime.text;
  display->realtimeImage = realtime.mark;
  display->jumpText = jumps.text;
  display->jumpImage = jumps.mark;
  display->gemImages = gems;
  display->challangeImages = badges;
  display->nextLevelButton = next;
  display->replayButton = replay;
  display->pauseAnimation = animation;
  // Must stay after the last assignment to display, since this is what enables the behaviours on
  // the panel.
  panel->gameObject().SetActive(true);
  // Keys and pads see where the focus is.
  Selector::Create(frame.content);
}
