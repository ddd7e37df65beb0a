#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunRecording.h"
#include "bubble/ShotManager.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/TutorialMessage.h"
#include "bubble/Bubble.h"
#include "bubble/Trajectory.h"
#include "characters/IK.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneHooks.h"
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

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::GameObject* FindActive(engine::GameObject& g, const std::string& name) {
  if (!g.activeInHierarchy()) return nullptr;
  if (g.name() == name) return &g;
  for (engine::Transform* c : g.transform().children())
    if (engine::GameObject* found = FindActive(c->gameObject(), name)) return found;
  return nullptr;
}

// An active object of that name under the level's screen, or anywhere when `under` is empty.
engine::ui::RectTransform* ShownRect(const std::string& name, const std::string& under = "LevelUI") {
  for (engine::Scene* scene : engine::SceneManager::loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      engine::GameObject* top = under.empty() ? root : FindActive(*root, under);
      if (!top) continue;
      if (engine::GameObject* g = FindActive(*top, name))
        if (auto* rt = g->GetComponent<engine::ui::RectTransform>()) return rt;
    }
  return nullptr;
}

engine::Rect OpenBox() { return TutorialManager::instance->messages().at(0)->box->screenRect(); }

// A cell's worth of screen around a level point: the character standing there.
engine::Rect CharacterAt(engine::Vector2 p) {
  engine::Camera* cam = TutorialManager::LevelCamera();
  engine::Vector3 lo = cam->WorldToScreenPoint({p.x - 0.5f, p.y - 0.5f, 0});
  engine::Vector3 hi = cam->WorldToScreenPoint({p.x + 0.5f, p.y + 1.0f, 0});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The open box covers none of what the player watches: the two characters, the buttons at the
// top, the stick and the preview while aiming, the bubble.
void ExpectBoxClearOfThePlay() {
  ASSERT_NE(TutorialManager::instance, nullptr);
  ASSERT_EQ(TutorialManager::instance->messages().size(), 1u);
  const engine::Rect box = OpenBox();
  EXPECT_GT(box.width, 100);
  EXPECT_GT(box.height, 40);
  for (const auto& hook : {SceneHooks::startPosition, SceneHooks::goalPosition}) {
    ASSERT_TRUE(hook);
    std::optional<engine::Vector2> p = hook();
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(Overlap(box, CharacterAt(*p))) << p->x << "," << p->y;
  }
  for (const char* button : {"Back", "Pause"}) {
    engine::ui::RectTransform* rt = ShownRect(button);
    ASSERT_NE(rt, nullptr) << button;
    EXPECT_FALSE(Overlap(box, rt->screenRect())) << button;
  }
  engine::Camera* cam = TutorialManager::LevelCamera();
  if (Bubble* b = Bubble::instance) {
    engine::Vector3 at = cam->WorldToScreenPoint({b->position().x, b->position().y, 0});
    EXPECT_FALSE(box.Contains({at.x, at.y})) << "the bubble";
  }
  if (ShotManager::instance && ShotManager::instance->isShooting) {
    ASSERT_NE(Trajectory::instance, nullptr);
    ASSERT_GT(Trajectory::instance->pointCount(), 0);
    for (int i = 0; i < Trajectory::instance->pointCount(); ++i) {
      engine::Vector3 p = Trajectory::instance->positions()[static_cast<size_t>(i)];
      engine::Vector3 at = cam->WorldToScreenPoint(p);
      EXPECT_FALSE(box.Contains({at.x, at.y})) << "preview dot " << i;
    }
    if (!ShotManager::instance->controllerMode) {
      engine::ui::RectTransform* stick = ShownRect("Stick", "");
      ASSERT_NE(stick, nullptr);
      EXPECT_FALSE(Overlap(box, stick->screenRect())) << "the stick";
    }
  }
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
    // The solution up to its release: the player is aiming.
    std::vector<ReplayEvent> aim, release;
    for (const ReplayEvent& e : solution->segments[0].events) (release.empty() && e.kind != ReplayEvent::Kind::mouseUp ? aim : release).push_back(e);
    ASSERT_FALSE(aim.empty());
    ASSERT_FALSE(release.empty());
    s.Play(aim);
    s.Frames(30);  // still held, while the box pops in
    // One message at a time: the follow-up replaced the first.
    EXPECT_EQ(OpenTerms(), (std::vector<std::string>{"Tutorial/JumpRelease"}));
    MaybeSaveShot("tutorial-release");
    // Its box lies along the floor: clear of the shooter, the stick, the preview, the way to the
    // goal and the buttons at the top.
    ExpectBoxClearOfThePlay();
    const std::int64_t aimEnd = aim.back().frame + 1;
    for (ReplayEvent& e : release) e.frame -= aimEnd;
    s.Play(release);
    // Let go, the bubble is off: the lesson is learnt and its box goes.
    s.Frames(3);
    EXPECT_TRUE(OpenTerms().empty());
    MaybeSaveShot("tutorial-after-shot");
    ASSERT_TRUE(s.WaitForLevelStart());
    // The next level brings its own lesson; the first one's messages are gone.
    ASSERT_TRUE(s.WaitUntil([] { return !OpenTerms().empty(); }, 120));
    EXPECT_EQ(OpenTerms(), (std::vector<std::string>{"Tutorial/WallStick"}));
    EXPECT_EQ(s.liveReport().levels().at(0).result, "win");
    s.Frames(30);  // the pop-in has settled
    ExpectBoxClearOfThePlay();
    // Its solution: stuck on the right wall the player reads the next lesson, and neither box
    // ever hides the bubble on its way to the goal.
    std::optional<ReplayFile> next =
        ReplayFile::Load(std::filesystem::path(MULLOOP_SOURCE_ASSETS) / "Solutions/World001/Level001.replay", &error);
    ASSERT_TRUE(next.has_value()) << error;
    ASSERT_EQ(next->segments[0].invert, solution->segments[0].invert);
    bool taughtTheWallJump = false;
    engine::Subscription onFrame(Bubble::OnAfterMove, [&] {
      if (OpenTerms().empty() || !Bubble::instance || Bubble::instance->isHidden()) return;
      taughtTheWallJump = taughtTheWallJump || OpenTerms()[0] == "Tutorial/WallJump";
      engine::Vector3 at = TutorialManager::LevelCamera()->WorldToScreenPoint(
          {Bubble::instance->position().x, Bubble::instance->position().y, 0});
      EXPECT_FALSE(OpenBox().Contains({at.x, at.y})) << OpenTerms()[0];
    });
    s.Play(next->segments[0].events);
    ASSERT_TRUE(s.WaitForLevelStart());
    EXPECT_TRUE(taughtTheWallJump);
    EXPECT_EQ(s.liveReport().levels().at(1).result, "win");
    file = s.Finish();
  }
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_GE(r.report["levels"].size(), 3u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  EXPECT_EQ(r.report["levels"][0]["result"], "win");
  EXPECT_EQ(r.report["levels"][1]["level"], "1:1");
  EXPECT_EQ(r.report["levels"][1]["result"], "win");
}
