// The chapters on the main menu's comics page, in the real game started headless: locked until
// their world is done, then playing their strip over the menu and coming back to it.
#include <gtest/gtest.h>

#include "../menus/MenuTestSupport.h"
#include "comics/MenuComicLoader.h"
#include <fstream>
#include <iterator>

#include "engine/render/SpriteCache.h"
#include "engine/storage/Paths.h"
#include "platform/AnalyticsService.h"
#include "engine/ui/Image.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"
#include "menus/Echelon.h"
#include "engine/audio/AudioRecorder.h"
#include "scenes/SceneAssets.h"

using namespace engine;

namespace {

class MenuChaptersTest : public MenuTest {
 protected:
  static void CompleteWorldOne(int levels) {
    for (int i = 0; i < levels; ++i) {
      LevelStats run;
      run.isCompleted = true;
      ProgressLoaderSaver::CompleteLevel({1, i}, run, false);
    }
  }
  // The menu turned to its comics page, with the focus where that page puts it.
  void OpenComicsPage() {
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    auto* placer = FindComponent<ScrollWheelTilePlacer>("Menu");
    auto* pager = FindComponent<SwipeMenus>("Menu");
    ASSERT_NE(placer, nullptr);
    placer->ScrollToTile(0);
    ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 0; }, 300));
    Frames(30);
  }
  static ChapterButton* Chapter(int n) {
    GameObject* g = FindIn("Menu", "Chapter " + std::to_string(n));
    return g ? g->GetComponent<ChapterButton>() : nullptr;
  }
};

struct LockCase {
  int levelsWon;
  bool open;
};

class ChapterLockTest : public MenuChaptersTest, public testing::WithParamInterface<LockCase> {};

TEST_P(ChapterLockTest, TheFirstChapterOpensWithTheLastLevelOfItsWorld) {
  ASSERT_EQ(BlueprintHolder::LevelCountOf(1), 16);
  CompleteWorldOne(GetParam().levelsWon);
  OpenComicsPage();
  ChapterButton* chapter = Chapter(1);
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(chapter->isUnlocked(), GetParam().open);
  // The page's visit is logged as the comic screen.
  {
    std::ifstream log(Paths::UserDataDir() / AnalyticsService::FILE_NAME);
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"("event":"screen_visit","screen":"comic")"), std::string::npos) << all;
  }
  EXPECT_EQ(chapter->chapterImage->color() == Color::white(), GetParam().open);
  // A closed chapter wears a lock over its picture.
  ASSERT_NE(chapter->lockIcon.Get(), nullptr);
  EXPECT_EQ(chapter->lockIcon->activeInHierarchy(), !GetParam().open);
  EXPECT_TRUE(chapter->lockIcon->transform().IsChildOf(&chapter->chapterImage->transform()));
  ASSERT_TRUE(Click("Menu", "Chapter 1"));
  Frames(60);
  EXPECT_EQ(SceneManager::GetSceneByName("Comic") != nullptr, GetParam().open);
  if (GetParam().open) {
    ASSERT_TRUE(SettleIn("Comic"));
    EXPECT_TRUE(CanvasShown("Comic"));
  } else {
    EXPECT_EQ(Current(), "Menu");
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ChapterLockTest, testing::Values(LockCase{15, false}, LockCase{16, true}),
                         [](const auto& info) { return std::to_string(info.param.levelsWon) + "_of_16"; });

// Away from the page the comics are a closed book, a little smaller; turned to, the page grows
// back and the book opens on the chapters, which take the focus; turned away, it closes again.
TEST_F(MenuChaptersTest, TheComicsPageIsAClosedBookAwayAndOpensWhenTurnedTo) {
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  auto* comics = FindComponent<ComicsEchelon>("Menu");
  auto* placer = FindComponent<ScrollWheelTilePlacer>("Menu");
  auto* pager = FindComponent<SwipeMenus>("Menu");
  ASSERT_NE(comics, nullptr);
  ASSERT_NE(placer, nullptr);
  Frames(40);
  EXPECT_FALSE(comics->isOpen());
  EXPECT_TRUE(comics->bookClosed->activeSelf());
  EXPECT_NEAR(comics->transform().localScale().x, comics->hideScale, 1e-4f);

  AudioRecorder audio;
  placer->ScrollToTile(0);
  Frames(16);
  MaybeSaveShot("menu-comics-closed");  // on its way in: still the closed book
  EXPECT_FALSE(comics->isOpen());
  ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 0; }, 300));
  ASSERT_TRUE(RunUntil([&] { return comics->isOpen(); }, 60));
  EXPECT_FALSE(comics->bookClosed->activeSelf());
  EXPECT_EQ(audio.CountEvent("ui_select_comics"), 1u);
  Frames(30);
  EXPECT_NEAR(comics->transform().localScale().x, 1, 1e-3f);
  EXPECT_EQ(SelectedName(), "Chapter 1");

  placer->ScrollToTile(2);
  ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 2; }, 300));
  Frames(40);
  EXPECT_FALSE(comics->isOpen());
  EXPECT_NEAR(comics->transform().localScale().x, comics->hideScale, 1e-4f);
}

struct SecretCase {
  bool lastLevelOfWorldFiveDone;
  const char* picture;
};

class ComicSecretTest : public MenuChaptersTest, public testing::WithParamInterface<SecretCase> {};

// The secret picture under the chapters changes once (5, 15) is completed; the levels around it
// do not count.
TEST_P(ComicSecretTest, TheSecretPictureChangesWithTheLastLevelOfWorldFive) {
  LevelStats run;
  run.isCompleted = true;
  ProgressLoaderSaver::CompleteLevel({5, 14}, run, false);
  ProgressLoaderSaver::CompleteLevel({6, 15}, run, false);
  if (GetParam().lastLevelOfWorldFiveDone) ProgressLoaderSaver::CompleteLevel({5, 15}, run, false);
  OpenComicsPage();
  GameObject* g = FindIn("Menu", "Secret");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->activeInHierarchy());
  auto* secret = g->GetComponent<ComicSecret>();
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->image->sprite, SpriteCache::Load(GetParam().picture));
  if (GetParam().lastLevelOfWorldFiveDone) return;
  // Finished while the menu is up, it shows the next time the page is turned to.
  ProgressLoaderSaver::CompleteLevel({5, 15}, run, false);
  auto* placer = FindComponent<ScrollWheelTilePlacer>("Menu");
  auto* pager = FindComponent<SwipeMenus>("Menu");
  placer->ScrollToTile(2);
  ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 2; }, 300));
  placer->ScrollToTile(0);
  ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 0; }, 300));
  Frames(30);
  EXPECT_EQ(secret->image->sprite, SpriteCache::Load("Comics/secret_complete"));
}

INSTANTIATE_TEST_SUITE_P(Progress, ComicSecretTest,
                         testing::Values(SecretCase{false, "Comics/secret"}, SecretCase{true, "Comics/secret_complete"}),
                         [](const auto& info) { return info.param.lastLevelOfWorldFiveDone ? "Done" : "NotDone"; });

// Return pressed twice on the focused chapter plays its strip once; skipping it ends on the menu
// with the level the player was on still current.
TEST_F(MenuChaptersTest, ADoublePressPlaysTheStripOnceAndTheMenuKeepsTheCurrentLevel) {
  CompleteWorldOne(16);
  OpenComicsPage();
  EXPECT_EQ(SelectedName(), "Chapter 1");
  CurrentLevel::SetLevel({1, 5});
  int comicLoads = 0;
  EventToken loads = SceneBehaviour::OnLoadComplete.Subscribe([&](const SceneSO* s) {
    if (s == &SceneAssets::Comic()) ++comicLoads;
  });
  Key(KeyCode::returnKey);
  Key(KeyCode::returnKey);
  ASSERT_TRUE(SettleIn("Comic"));
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));  // the strip's level while it plays
  Key(KeyCode::returnKey);
  Frames(30);
  ASSERT_TRUE(Click("Comic", "Skip"));
  ASSERT_TRUE(SettleIn("Menu"));
  Frames(120);
  SceneBehaviour::OnLoadComplete.Unsubscribe(loads);
  EXPECT_EQ(comicLoads, 1);
  EXPECT_EQ(SceneManager::GetSceneByName("Comic"), nullptr);
  EXPECT_TRUE(CanvasShown("Menu"));
  ASSERT_NE(MenuComicLoader::instance, nullptr);
  EXPECT_FALSE(MenuComicLoader::instance->isPlayingComic());
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 5}));
  EXPECT_EQ(SelectedName(), "Chapter 1");
}

}  // namespace
