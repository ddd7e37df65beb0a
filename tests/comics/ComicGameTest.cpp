// The story's first comic in the real game: a new slot's Play opens it before level (1, 0);
// its pages turn by mouse, keys and pad, the closing page dives into the level, whose lesson
// shows before the player wins it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "characters/ArmTarget.h"
#include "characters/FollowTargetHead.h"
#include "characters/IK.h"
#include "characters/LookAfterTargetHead.h"
#include "BuildPaths.h"
#include "comics/Book.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "comics/InSceneEnd.h"
#include "engine/render/Graphics.h"
#include "level/BlueprintHolder.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "support/GameDriver.h"
#include "comics/InSceneComic.h"
#include "comics/PageToNext.h"
#include "tutorials/TutorialManager.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "support/RunRecording.h"
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// With MULLOOP_SCENE_SHOTS=<dir>, what the screen shows now, for looking at.
void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

// The comic scene's parts by path under its root.
engine::Transform* InComic(const std::string& path) {
  return InSceneComic::instance ? InSceneComic::instance->transform().Find(path) : nullptr;
}

std::optional<ReplayFile> SolutionOf(LevelInfo level);

Book* TheBook() { return InSceneComic::instance ? InSceneComic::instance->book.Get() : nullptr; }

TEST(ComicGameTest, ANewSlotReadsTheFirstComicDivesIntoTheFirstLevelIsTaughtTheJumpAndWins) {
  ReplayFile file;
  {
    RunSession s;
    ASSERT_TRUE(s.WaitForScene("Menu"));
    bool started = false;
    engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { started = true; });
    ASSERT_TRUE(s.Click("Play"));  // a first start goes straight into the first level
    ASSERT_TRUE(s.WaitForScene("Comic"));
    ASSERT_TRUE(s.WaitUntil([] { Book* b = TheBook(); return b && b->state() != Book::State::inactive; }));
    Book* book = TheBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->numberOfPages(), 5);  // four pictures and the closing page
    EXPECT_FALSE(started) << "the level starts after the comic";

    // The reader in the corner watches the pointer: its pupils sit on the pointer's side.
    engine::Transform* pupil = InComic("Reader/Face/Gaze/PupilL");
    ASSERT_NE(pupil, nullptr);
    // It turns to the robot arm's hand, folded away low on the right for now; its mouth leans
    // the same way.
    auto* head = InComic("Reader/Face")->gameObject().GetComponent<LookAfterTargetHead>();
    auto* mouth = InComic("Reader/Face/Mouth")->gameObject().GetComponent<FollowTargetHead>();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(mouth, nullptr);
    auto mouthLean = [mouth] { return engine::Vector2(mouth->transform().localPosition()) - mouth->localStartPosition; };
    EXPECT_GT(head->turn().x, 0.01f);
    EXPECT_LT(head->turn().y, -0.01f);
    EXPECT_GT(mouthLean().x, 0.001f);
    EXPECT_LT(mouthLean().y, -0.001f);
    // A drag to the left over most of the screen turns one page on.
    s.Drag(480, 480, 120, 480, 30);
    s.Wait(0.5f);
    EXPECT_EQ(book->pageNumber(), 1);
    EXPECT_LT(pupil->localPosition().x, -0.02f);
    // The right arrow key and the pad's stick turn further; left goes back.
    s.Key(SDLK_RIGHT);
    s.Frames(3);
    EXPECT_GT(book->transition, 1.2f);
    EXPECT_LT(book->transition, 1.8f);
    MaybeSaveShot("comic_turning");
    s.Wait(0.5f);
    EXPECT_EQ(book->pageNumber(), 2);
    s.Key(SDLK_LEFT);
    s.Wait(0.5f);
    EXPECT_EQ(book->pageNumber(), 1);
    // The stick held for half a second turns twice: turns are 0.4 s apart.
    s.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    s.Wait(0.5f);
    s.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    s.Wait(0.3f);
    EXPECT_EQ(book->pageNumber(), 3);
    // A tap on the right half turns to the closing page.
    engine::AudioRecorder audio;
    s.ClickAt(500, 480);
    s.Frames(1);
    EXPECT_GT(pupil->localPosition().x, 0.02f);
    // The closing page comes into view; the robot arm brings the magnifier over the dive point
    // before the camera dives into it; then the level begins.
    ArmTarget* arm = InSceneComic::instance->robotArmTarget.Get();
    ASSERT_NE(arm, nullptr);
    engine::Vector2 foldOut(arm->foldOutTarget->transform().position());
    ASSERT_TRUE(s.WaitUntil([&] { return audio.CountEvent("ui_zidi_magni") > 0; }, 240));
    EXPECT_EQ(audio.CountEvent("ui_zidi_dive_in"), 0u);
    ASSERT_TRUE(s.WaitUntil([&] { return audio.CountEvent("ui_zidi_dive_in") > 0; }, 120));
    EXPECT_LT((engine::Vector2(arm->transform().position()) - foldOut).magnitude(), 1e-3f);
    IK* ik = InComic("RobotArm/Shoulder/UpperArm")->gameObject().GetComponent<IK>();
    ASSERT_NE(ik, nullptr);
    EXPECT_FALSE(ik->outOfRange);
    EXPECT_LT((engine::Vector2(ik->hand->transform().position()) - foldOut).magnitude(), 0.01f);
    // The reader has looked up to the magnifier.
    EXPECT_GT(head->turn().y, 0.01f);
    EXPECT_GT(mouthLean().y, 0.001f);
    s.Frames(20);
    MaybeSaveShot("comic_magnifier");
    EXPECT_FALSE(started);
    ASSERT_TRUE(s.WaitForLevelStart());
    EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));
    EXPECT_EQ(InSceneComic::instance, nullptr);
    ASSERT_TRUE(s.WaitForScene("Level"));
    // Taught the jump, the player wins the level with its solution.
    ASSERT_TRUE(s.WaitUntil([] { return TutorialManager::instance && !TutorialManager::instance->messages().empty(); }, 240));
    std::optional<ReplayFile> solution = SolutionOf({1, 0});
    ASSERT_TRUE(solution.has_value());
    ASSERT_EQ(solution->segments[0].invert, 0);  // the new slot's setting
    s.Play(solution->segments[0].events);
    ASSERT_TRUE(s.WaitForLevelStart());
    EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 1}));
    file = s.Finish();
  }
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase", "Comic"}));
  ASSERT_GE(r.report["levels"].size(), 2u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  EXPECT_EQ(r.report["levels"][0]["result"], "win");
}

// The end scene scrolls its credits, shows the thank-you picture and goes back to the main menu;
// a held button hurries it.
TEST(EndGameTest, TheCreditsRunToTheMenuFasterWhileHeld) {
  BlueprintHolder::Reset();
  GameDriver game;
  ASSERT_TRUE(game.RunUntil([] { return GameDriver::Current() == "Menu" && GameDriver::Uncovered(); }, 900));
  SceneLoader::instance->LoadScene(&SceneAssets::End(), true);
  ASSERT_TRUE(game.RunUntil([] { return GameDriver::Current() == "End" && GameDriver::Uncovered(); }, 600));
  auto* end = dynamic_cast<InSceneEnd*>(SceneBehaviour::Find("End")->inScene());
  ASSERT_NE(end, nullptr);
  auto* scroller = end->gameObject().GetComponent<EndCreditsScroller>();
  ASSERT_NE(scroller, nullptr);
  ASSERT_FALSE(GameDriver::Clickables().empty());
  game.Frames(240);
  MaybeSaveShot("credits");
  EXPECT_TRUE(scroller->isScrolling());
  // Held down, the rest goes by at the fast speed and the game is back on the menu well before
  // the slow speed would have got there.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 270;
  down.button.y = 900;
  game.Frame({down});
  EXPECT_EQ(scroller->CurrentSpeed(), scroller->fastScrollSpeed);
  ASSERT_TRUE(game.RunUntil([&] { return !scroller->isScrolling(); }, 900));
  ASSERT_TRUE(game.RunUntil([] { return GameDriver::Current() == "Menu" && GameDriver::Uncovered(); }, 900));
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));
}

}  // namespace

namespace {

// The story's last level as the game walks it: the last level of the last world in a row from
// world 1 that the registry holds, within the shipped slice.
// levelsInWorld gets each world's number of levels.
LevelInfo LastStoryLevel(std::vector<int>& levelsInWorld) {
  BlueprintHolder::Reset();
  levelsInWorld.assign(7, 0);
  int world = 1;
  levelsInWorld[1] = BlueprintHolder::LevelCountOf(1);
  // The regular story ends with world 5 at the latest; world 6 holds the closing levels that follow it.
  while (world < 5 && BlueprintHolder::LevelCountOf(world + 1) > 0) {
    ++world;
    levelsInWorld[world] = BlueprintHolder::LevelCountOf(world);
  }
  LevelInfo last{world, BlueprintHolder::LevelCountOf(world) - 1};
  BlueprintHolder::Reset();
  return last;
}

std::optional<ReplayFile> SolutionOf(LevelInfo level) {
  char name[64];
  std::snprintf(name, sizeof name, "Solutions/World%03d/Level%03d.replay", level.worldNum, level.levelNum);
  std::string error;
  return ReplayFile::Load(std::filesystem::path(MULLOOP_SOURCE_ASSETS) / name, &error);
}

// A save on the story's last level, every level before it won.
std::string ProgressOn(LevelInfo current, const std::vector<int>& levelsInWorld) {
  nlohmann::json progresses = nlohmann::json::array();
  for (int world = 1; world <= current.worldNum; ++world) {
    const int won = world == current.worldNum ? current.levelNum : levelsInWorld[world];
    for (int level = 0; level < won; ++level) {
      nlohmann::json stats = {{"isCompleted", true}, {"time", 3.5}, {"realtime", 4.0},
                              {"jumps", 2}, {"gems", {false, false, false}}, {"superGem", false}};
      nlohmann::json unplayed = {{"isCompleted", false}, {"time", 999.0}, {"realtime", 999.0},
                                 {"jumps", 999}, {"gems", {false, false, false}}, {"superGem", false}};
      progresses.push_back({{"levelInfo", {{"worldNum", world}, {"levelNum", level}}},
                            {"levelStats", stats},
                            {"levelStatsChallenge", unplayed}});
    }
  }
  return nlohmann::json{{"progresses", progresses},
                        {"currentLevel", {{"worldNum", current.worldNum}, {"levelNum", current.levelNum}}}}
      .dump();
}

}  // namespace

// Winning the story's last level plays the end scene: its credits (hurried by a held press) and
// the thank-you picture, then the main menu.
TEST(EndGameTest, WinningTheLastStoryLevelPlaysTheCreditsAndGoesBackToTheMenu) {
  std::vector<int> levelsInWorld;
  const LevelInfo last = LastStoryLevel(levelsInWorld);
  std::optional<ReplayFile> solution = SolutionOf(last);
  ASSERT_TRUE(solution.has_value()) << last.ToString();
  RunStart start;
  start.settings = {{"Progress", ProgressOn(last, levelsInWorld)}, {"invert", solution->segments[0].invert}};
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene() << " " << CurrentLevel::levelInfo().ToString();
  ASSERT_TRUE(s.Click("PlayLevel"));
  ASSERT_TRUE(s.WaitForLevelStart());
  EXPECT_EQ(CurrentLevel::levelInfo(), last);
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  // A closing level after the last one (when the story has one) is played through too.
  bool nextStarted = false;
  engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { nextStarted = true; });
  auto endLoaded = [] { return SceneLoader::instance && SceneLoader::instance->IsLoaded(&SceneAssets::End()); };
  size_t played = 0;
  for (std::optional<ReplayFile> next = solution; next && played < 2; ++played) {
    nextStarted = false;
    s.Play(next->segments[0].events);
    ASSERT_TRUE(s.WaitUntil([&] { return endLoaded() || nextStarted; }, 900)) << CurrentLevel::levelInfo().ToString();
    if (endLoaded()) break;
    ASSERT_TRUE(s.WaitForScene("Level"));
    next = SolutionOf(CurrentLevel::levelInfo());
  }
  ASSERT_TRUE(endLoaded());
  ASSERT_TRUE(s.WaitForScene("End"));
  ASSERT_EQ(s.liveReport().levels().size(), played + 1);
  for (const auto& level : s.liveReport().levels()) EXPECT_EQ(level.result, "win");
  s.Drag(270, 900, 270, 900, 900);  // held: the credits go by fast
  ASSERT_TRUE(s.WaitForScene("Menu", 1800));
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 0}));
}
