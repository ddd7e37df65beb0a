#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunRecording.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialMessage.h"
#include "characters/IK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/ui/LocalizedText.h"
#include "BuildPaths.h"

namespace {

// With MULLOOP_SCENE_SHOTS=<dir>, what the screen shows now, for looking at.
void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

// The arms shown in the loaded scenes: the shooter's and the receiver's.
std::vector<IK*> ShownArms() {
  std::vector<IK*> arms;
  for (engine::Scene* scene : engine::SceneManager::loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      for (IK* ik : root->GetComponentsInChildren<IK>()) arms.push_back(ik);
  return arms;
}

std::vector<std::string> OpenTerms() {
  std::vector<std::string> terms;
  if (TutorialManager::instance)
    for (TutorialMessage* m : TutorialManager::instance->messages()) terms.push_back(m->text->term());
  return terms;
}

}  // namespace

// A new player goes from the menu into the first level, is taught the shot, wins with the
// level's solution and meets the wall-jump lesson on the next level; the replay wins too.
TEST(TutorialRunTest, ANewPlayerIsTaughtTheShotOnTheFirstLevelAndWins) {
  std::string error;
  std::optional<ReplayFile> solution =
      ReplayFile::Load(std::filesystem::path(MULLOOP_SOURCE_ASSETS) / "Solutions/World001/Level000.replay", &error);
  ASSERT_TRUE(solution.has_value()) << error;
  RunStart start;
  start.settings = {{"invert", solution->segments[0].invert}};
  ReplayFile file;
  {
    RunSession s(start);
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));
    ASSERT_TRUE(s.Click("Skip"));  // past the story's comic
    ASSERT_TRUE(s.WaitForLevelStart());
    EXPECT_TRUE(OpenTerms().empty());  // the first message waits a moment
    // Both characters stand with an arm at each side, measured and reaching.
    s.Frames(2);
    std::vector<IK*> arms = ShownArms();
    ASSERT_EQ(arms.size(), 4u);
    for (IK* ik : arms) {
      EXPECT_GT(ik->d1, 0.1f);
      EXPECT_GT(ik->d2, 0.1f);
      EXPECT_LT((engine::Vector2(ik->hand->transform().position()) - engine::Vector2(ik->targetPos->transform().position())).magnitude(), 0.05f);
    }
    ASSERT_TRUE(s.WaitUntil([] { return !OpenTerms().empty(); }, 240));
    EXPECT_EQ(OpenTerms(), (std::vector<std::string>{"Tutorial/JumpAim"}));
    s.Play(solution->segments[0].events);
    // One message at a time: the follow-up replaced the first.
    EXPECT_EQ(OpenTerms(), (std::vector<std::string>{"Tutorial/JumpRelease"}));
    MaybeSaveShot("tutorial-release");
    ASSERT_TRUE(s.WaitForLevelStart());
    // The next level brings its own lesson; the first one's messages are gone.
    ASSERT_TRUE(s.WaitUntil([] { return !OpenTerms().empty(); }, 120));
    EXPECT_EQ(OpenTerms(), (std::vector<std::string>{"Tutorial/WallStick"}));
    EXPECT_EQ(s.liveReport().levels().at(0).result, "win");
    file = s.Finish();
  }
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_GE(r.report["levels"].size(), 2u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  EXPECT_EQ(r.report["levels"][0]["result"], "win");
  EXPECT_EQ(r.report["levels"][1]["level"], "1:1");
}
