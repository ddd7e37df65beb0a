/*
 * Checks the statistics page against progress that the tests write themselves. The fixture starts
 * a real level, narrows the level slice to one world and reads how many levels it has; each test
 * then records wins through ProgressLoaderSaver and builds the page before or after that. Cards
 * appear only for worlds that are fully won and inside the slice, with the lock card in their
 * place otherwise. Recording a win does not redraw the page: the tests call Draw, switch the save
 * slot or raise the menu's visibility event. Progress, slice, language and feature switches are
 * global, so their order relative to building the page matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenuGameSupport.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "level/BlueprintHolder.h"
#include "menus/InSceneMenu.h"
#include "menus/StatsCard.h"
#include "menus/StatsProgress.h"
#include "menus/StatsScroll.h"
#include "menus/StatsSpawner.h"
#include "platform/FeaturesManager.h"
#include "platform/LocalizationManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "play/TimerManager.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using engine::ui::RectTransform;

namespace {

constexpr int WORLD = 1;

// Realtime is one second longer than time, so a card that mixed up the two totals would fail. The
// first gem is collected in either case: a run has three gems plus the super gem, or one gem and
// no super gem.
LevelStats WonRun(float time, int jumps, bool allGems) {
  LevelStats s;
  s.isCompleted = true;
  s.time = time;
  s.realtime = time + 1;
  s.jumps = jumps;
  s.gems = {true, allGems, allGems};
  s.superGem = allGems;
  return s;
}

// The statistics page built over the running game, as the menu's page places it.
class StatsSpawnerTest : public MenuGameTest {
 public:
  void SetUp() override {
    StartLevel({WORLD, 0});
    ASSERT_TRUE(SettleIn("LevelBase"));
    LevelSlice slice;
    slice.worlds = {WORLD};
    slice.numLevelsInWorld = 100;
    CurrentLevel::SetLevelSlice(slice);
    levels = BlueprintHolder::LevelCountOf(WORLD);
    // The lock test wins all levels but one, which with a single level would be no win at all.
    ASSERT_GT(levels, 1);
  }
  StatsSpawner* BuildPage() {
    ScreenFrame frame = ScreenLayout::CreateFrame("Stats", Backdrop::sky, 20);
    StatsSpawner* s = StatsSpawner::Build(frame.content);
    Frames(2);
    return s;
  }
  // The first `count` levels of the world won, every one also in challenge play when asked.
  void Complete(int count, bool challenges, bool allGems) {
    for (int i = 0; i < count; ++i) {
      // The times differ per level (10.5, 11.5, 12.5 and so on), so the total is a real sum and
      // not one value multiplied.
      ProgressLoaderSaver::CompleteLevel({WORLD, i}, WonRun(10.5f + i, 3, allGems), false);
      // Four jumps here against three in the normal run let a test tell whether challenge jumps
      // are counted.
      if (challenges) ProgressLoaderSaver::CompleteLevel({WORLD, i}, WonRun(12, 4, allGems), true);
    }
  }
  static bool LockShown(StatsSpawner* s) { return s->lockCard->activeInHierarchy(); }
  int levels = 0;
};

TEST_F(StatsSpawnerTest, OnlyTheLockCardUntilAWholeWorldIsDone) {
  StatsSpawner* page = BuildPage();
  EXPECT_TRUE(page->statsCards().empty());
  EXPECT_TRUE(LockShown(page));
  Complete(levels - 1, true, true);
  // The page has to be told to draw, as completing levels does not refresh it.
  page->Draw();
  EXPECT_TRUE(page->statsCards().empty());
  EXPECT_TRUE(LockShown(page));
  // A world outside the slice gets no card even when done.
  Complete(levels, true, true);
  LevelSlice other;
  other.worlds = {WORLD + 1};
  other.numLevelsInWorld = 100;
  CurrentLevel::SetLevelSlice(other);
  page->Draw();
  EXPECT_TRUE(page->statsCards().empty());
  EXPECT_TRUE(LockShown(page));

  AudioRecorder recorder;
  ASSERT_TRUE(Tap("Lock card"));
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ui_lock_locked"});
}

TEST_F(StatsSpawnerTest, ADoneWorldShowsItsTotalsAndFollowsTheSlotAndTheLanguage) {
  FeaturesManager::instance()->enableChallengeMode = true;
  Complete(levels, true, true);
  StatsSpawner* page = BuildPage();
  ASSERT_EQ(page->statsCards().size(), 1u);
  EXPECT_FALSE(LockShown(page));
  // This pointer is used across the language changes below, which must update the card in place.
  // It must not be used after the slot switch, which empties the card list.
  StatsCard* card = page->statsCards()[0].Get();
  WorldProgress w = ProgressLoaderSaver::GetWorldProgress(WORLD);
  // Three gems from the normal run and three from the challenge run make six per level: 20 levels
  // would read 120/120.
  EXPECT_EQ(card->gemsText->text(), std::to_string(6 * levels) + "/" + std::to_string(6 * levels));
  EXPECT_EQ(card->challengeText->text(), std::to_string(levels) + "/" + std::to_string(levels));
  EXPECT_EQ(card->timeText->text(), TimerManager::TimeToStringLong(w.totalTime));
  EXPECT_EQ(card->realtimeText->text(), TimerManager::TimeToStringLong(w.totalRealtime));
  // Only the three jumps of each normal run count; with the challenge runs it would be seven per
  // level.
  EXPECT_EQ(card->jumpText->text(), std::to_string(3 * levels));
  EXPECT_TRUE(card->challengeArea->activeSelf());
  EXPECT_EQ(card->gemImage->sprite, card->superGemSprite);  // two super gems per level
  EXPECT_EQ(card->titleText->text(), "World 1");
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("fr"));
  EXPECT_EQ(card->titleText->text(), "Monde 1");
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("en"));

  // The fill and the percentage follow the active slot.
  auto* progress = page->GetComponentInChildren<StatsProgress>();
  ASSERT_NE(progress, nullptr);
  float share = ProgressLoaderSaver::GetTotalProgress().totalPercentage;
  EXPECT_GT(share, 0);
  // The fill stops at 1 but the percentage text does not: a share of 1.05 would fill the image and
  // read 105%.
  EXPECT_FLOAT_EQ(progress->statsImage->fillAmount(), std::min(share, 1.0f));
  Frames(1);
  MaybeSaveShot("stats");
  EXPECT_EQ(progress->localize->GetComponent<ui::Text>()->text(), std::to_string(std::lround(share * 100)) + "%");
  // The other slot has no wins, and switching to it must redraw both cards and progress without a
  // call to Draw.
  ProgressLoaderSaver::SetSaveFile(1);
  EXPECT_TRUE(page->statsCards().empty());
  EXPECT_TRUE(LockShown(page));
  EXPECT_FLOAT_EQ(progress->statsImage->fillAmount(), 0);
  EXPECT_EQ(progress->localize->GetComponent<ui::Text>()->text(), "0%");
}

TEST_F(StatsSpawnerTest, NoChallengeModeHidesTheChallengesAndFewSuperGemsKeepTheGem) {
  FeaturesManager::instance()->enableChallengeMode = false;
  Complete(levels, false, false);
  StatsSpawner* page = BuildPage();
  ASSERT_EQ(page->statsCards().size(), 1u);
  StatsCard* card = page->statsCards()[0].Get();
  EXPECT_FALSE(card->challengeArea->activeSelf());
  // The total still includes the challenge gems with that mode off: 20 levels with one gem each
  // would read 20/120.
  EXPECT_EQ(card->gemsText->text(), std::to_string(levels) + "/" + std::to_string(6 * levels));
  EXPECT_NE(card->gemImage->sprite, card->superGemSprite);
  AudioRecorder recorder;
  ASSERT_TRUE(Tap("World 1"));
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ui_var_interact"});
}

// Back from a level, the menu (kept loaded, hidden) shows again: the page draws what was won.
TEST_F(StatsSpawnerTest, TheMenuShownAgainRedrawsThePage) {
  StatsSpawner* page = BuildPage();
  auto* progress = page->GetComponentInChildren<StatsProgress>();
  ASSERT_TRUE(page->statsCards().empty());
  Complete(levels, false, false);
  EXPECT_TRUE(page->statsCards().empty());  // nothing tells it yet
  // Raising the event by hand is enough here; the test does not leave the level or open the menu.
  InSceneMenu::OnSetVisible.Raise();
  EXPECT_EQ(page->statsCards().size(), 1u);
  EXPECT_FALSE(LockShown(page));
  EXPECT_FLOAT_EQ(progress->statsImage->fillAmount(), ProgressLoaderSaver::GetTotalProgress().totalPercentage);
}

TEST_F(StatsSpawnerTest, TheCardsScrollVerticallyWithinTheirLength) {
  Complete(levels, false, false);
  ScreenFrame frame = ScreenLayout::CreateFrame("Stats", Backdrop::sky, 20);
  RectTransform* content = frame.content;
  // Kept inactive while the page is built, so that the card template can be replaced before the
  // first cards are made on activation.
  content->gameObject().SetActive(false);
  StatsSpawner* page = StatsSpawner::Build(content);
  // A card much taller than the screen, so that there is something to scroll.
  page->cardTemplate = [](ui::RectTransform* parent) {
    StatsCard* card = StatsCard::Create(parent);
    card->GetComponent<ui::RectTransform>()->SetSizeDelta({StatsCard::WIDTH, 3000});
    return card;
  };
  content->gameObject().SetActive(true);
  Frames(2);
  StatsScroll* scroll = page->scroll.Get();
  ASSERT_NE(scroll, nullptr);
  ui::RectTransform* cards = scroll->content.Get();
  // This also proves that the tall template was used, and leaves room for the drag below.
  ASSERT_GT(scroll->Range(), 1000);
  EXPECT_FLOAT_EQ(cards->anchoredPosition().y, 0);
  // Dragged up, the cards follow the finger; down past the top, they stop there.
  Drag({WIDTH / 2.0f, 800}, {0, -300}, 10);
  float moved = cards->anchoredPosition().y;
  EXPECT_GT(moved, 300);  // canvas units are smaller than pixels here
  EXPECT_EQ(scroll->state(), StatsScroll::State::relaxed);
  // Twice the distance of the upward drag, so it would overshoot the top if the position were not
  // clamped at 0.
  Drag({WIDTH / 2.0f, 300}, {0, 600}, 10);
  EXPECT_FLOAT_EQ(cards->anchoredPosition().y, 0);
  // 40 steps of 500 ask for 20000 units, far beyond one card of 3000, so the position must end
  // exactly at the range.
  for (int i = 0; i < 40; ++i) scroll->ScrollBy(500);
  EXPECT_FLOAT_EQ(cards->anchoredPosition().y, scroll->Range());
}

}  // namespace
