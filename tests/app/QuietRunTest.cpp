// A normal run prints nothing: starts, scene changes and levels write no lines unless something is
// wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>

#include "app/Application.h"
#include "editor/InSceneBuilder.h"
#include "editor/LevelEditor.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "level/LevelSection.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/CameraManager.h"
#include "support/RunRecording.h"
#include "engine/input/KeyCode.h"
#include "engine/core/GameObject.h"
#include "level/BlueprintHolder.h"
#include "scenes/SceneButton.h"
#include "support/GameDriver.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

// Everything the process writes to its standard output and error meanwhile, as a terminal would
// see it.
class ProcessOutput {
 public:
  explicit ProcessOutput(const TempDir& dir) : _file(dir.path() / "output.txt") {
    std::fflush(stdout);
    std::fflush(stderr);
    _out = dup(1);
    _err = dup(2);
    int fd = open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  ~ProcessOutput() { Stop(); }
  std::string Stop() {
    if (_out >= 0) {
      std::fflush(stdout);
      std::fflush(stderr);
      dup2(_out, 1);
      dup2(_err, 2);
      close(_out);
      close(_err);
      _out = _err = -1;
    }
    std::FILE* f = std::fopen(_file.c_str(), "rb");
    std::string text;
    if (!f) return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
  }

 private:
  std::filesystem::path _file;
  int _out = -1, _err = -1;
};

struct QuietCase {
  const char* name;
  std::optional<LevelInfo> level;
  int starts;  // in the same data dir: the first start writes the fresh settings, later ones read them
};

class QuietRunTest : public ::testing::TestWithParam<QuietCase> {
 protected:
  void SetUp() override { BlueprintHolder::Reset(); }
  void TearDown() override { BlueprintHolder::Reset(); }
};

TEST_P(QuietRunTest, AHeadlessRunPrintsNothing) {
  PathsGuard guard;
  TempDir dir("quiet");
  for (int start = 0; start < GetParam().starts; ++start) {
    CommandLineOptions o;
    o.headless = true;
    o.frames = 300;
    o.dataDir = (dir.path() / "data").string();
    o.level = GetParam().level;
    ProcessOutput output(dir);
    EXPECT_EQ(RunApplication(o, "mulloop"), 0);
    EXPECT_EQ(output.Stop(), "") << "start " << start + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, QuietRunTest,
                         ::testing::Values(QuietCase{"game", std::nullopt, 2}, QuietCase{"level", LevelInfo{1, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scene changes, covers and a level in between: into a level from the menu and out again.
TEST(QuietRunTest, WalkingIntoALevelAndOutPrintsNothing) {
  BlueprintHolder::Reset();
  TempDir dir("quiet");
  ProcessOutput output(dir);
  {
    GameDriver game;
    game.Settle();
    game.RunUntil([] { return GameDriver::Current() == "Menu" && GameDriver::Uncovered(); }, 600);
    // The buttons that open the level selection (the menu's Play), then a level (a first start
    // goes on into the first level by itself).
    for (const char* scene : {"LevelSelect", "Level"}) {
      for (const GameDriver::Clickable& c : GameDriver::Clickables()) {
        engine::GameObject* g = GameDriver::Find(c.scene, c.path);
        SceneButton* sb = g ? g->GetComponent<SceneButton>() : nullptr;
        bool play = std::string(scene) == "LevelSelect" && c.scene == "Menu" && g && g->name() == "Play";
        if (play || (sb && sb->gotoScene && sb->gotoScene->buildName == scene)) {
          game.Tap(c.centre);
          break;
        }
      }
      game.Settle();
    }
    // A first start's level opens with the story's comic, which is skipped.
    const char* skip = "ComicCanvas/Column/Content/Skip";
    game.RunUntil([&] { return GameDriver::Current() != "Comic" || GameDriver::FindClickable("Comic", skip); }, 600);
    if (auto c = GameDriver::FindClickable("Comic", skip)) game.Tap(c->centre);
    game.Settle();
    ASSERT_EQ(GameDriver::Current(), "LevelBase");
    game.Frames(120);
    // Paused and resumed, then out by the level's Back and the selection's Escape.
    game.Key(engine::KeyCode::escape);
    game.Settle();
    game.Frames(60);
    game.Key(engine::KeyCode::escape);
    game.Settle();
    game.Frames(60);
    ASSERT_EQ(GameDriver::Current(), "LevelBase");
    for (const GameDriver::Clickable& c : GameDriver::Clickables()) {
      engine::GameObject* g = GameDriver::Find(c.scene, c.path);
      SceneButton* sb = g ? g->GetComponent<SceneButton>() : nullptr;
      if (sb && sb->goUpSceneHierarchy > 0) {
        game.Tap(c.centre);
        break;
      }
    }
    game.Settle();
    game.Key(engine::KeyCode::escape);
    game.Settle();
    EXPECT_EQ(GameDriver::Current(), "Menu");
  }
  EXPECT_EQ(output.Stop(), "");
  BlueprintHolder::Reset();
}

// Making a world of one's own writes its files and a saved level writes more: none of that is news
// on the terminal.
TEST(QuietRunTest, MakingAWorldAndSavingALevelPrintsNothing) {
  BlueprintHolder::Reset();
  TempDir dir("quiet");
  nlohmann::json won = {{"isCompleted", true}, {"time", 5.0}, {"realtime", 6.0},
                        {"jumps", 2},          {"gems", {true, false, false}}, {"superGem", false}};
  nlohmann::json doc = {{"progresses", {{{"levelInfo", {{"worldNum", 1}, {"levelNum", 0}}}, {"levelStats", won}, {"levelStatsChallenge", won}}}},
                        {"currentLevel", {{"worldNum", 1}, {"levelNum", 1}}}};
  RunStart start;
  start.settings = {{"Progress", doc.dump()}};
  ProcessOutput output(dir);
  {
    RunSession s(start);
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));
    ASSERT_TRUE(s.WaitForScene("LevelSelect"));
    ASSERT_TRUE(s.Click("CreateWorld"));
    ASSERT_TRUE(s.WaitForScene("Builder"));
    ASSERT_TRUE(s.WaitUntil([] {
      return InSceneBuilder::instance && InSceneBuilder::instance->isReady() && LevelEditor::instance &&
             LevelEditor::instance->section() && !LevelEditor::instance->section()->isBuilding();
    }));
    // Ground, a start and a goal on it, three gems above: a level the save lets through.
    engine::Camera& cam = *CameraManager::instance->cam.Get();
    engine::Vector3 w = cam.ScreenToWorldPoint({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.55f, 0});
    engine::Vector2 origin = LevelEditor::Snap({w.x - 2, w.y});
    auto place = [&](const std::string& kind, float x, float y) {
      ASSERT_TRUE(s.Click("Kind:" + kind));
      engine::Vector3 at = cam.WorldToScreenPoint({origin.x + x, origin.y + y, 0});
      s.ClickAt(at.x, static_cast<float>(engine::Screen::height()) - at.y);
      s.Frames(3);
    };
    for (int x = 0; x < 5; ++x) place("regular", static_cast<float>(x), 0);
    place("start", 0, 1);
    place("end", 4, 1);
    for (int x = 1; x < 4; ++x) place("valuable", static_cast<float>(x), 2);
    ASSERT_TRUE(s.Click("Save"));
    s.Frames(5);
    ASSERT_FALSE(LevelEditor::instance->hasUnsavedChanges());  // it was saved
    s.Key(SDLK_ESCAPE);
    ASSERT_TRUE(s.WaitForScene("LevelSelect"));
    s.Finish();
  }
  EXPECT_EQ(output.Stop(), "");
  BlueprintHolder::Reset();
  ProgressLoaderSaver::Reset();
  CurrentLevel::Reset();
}

}  // namespace
