// The editor in the real game from its first scene, as a player who makes a world of their own:
// testing shows the level as it is played, and leaving with unsaved work asks first, by mouse,
// keys or pad, with the work offered back afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/InSceneBuilder.h"
#include "editor/LevelEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelSection.h"
#include "level/TileData.h"
#include "menus/Selector.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/CameraManager.h"
#include "support/RunRecording.h"
#include "support/SaveFixtures.h"

using namespace engine;

namespace {

void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

GameObject* FindIn(GameObject& g, const std::string& name) {
  if (g.name() == name && g.activeInHierarchy()) return &g;
  for (Transform* c : g.transform().children())
    if (GameObject* found = FindIn(c->gameObject(), name)) return found;
  return nullptr;
}
// The active object of that name in the editor's scene.
GameObject* InEditor(const std::string& name) {
  Scene* s = SceneManager::GetSceneByName("Builder");
  if (!s) return nullptr;
  for (GameObject* root : s->GetRootGameObjects())
    if (GameObject* g = FindIn(*root, name)) return g;
  return nullptr;
}

bool EditorReady() {
  return InSceneBuilder::instance && InSceneBuilder::instance->isReady() && LevelEditor::instance &&
         LevelEditor::instance->section() && !LevelEditor::instance->section()->isBuilding();
}
Camera& Cam() { return *CameraManager::instance->cam.Get(); }

struct ScreenSize {
  const char* name;
  int width, height;
};

class EditorRunTest : public ::testing::Test {
 protected:
  void TearDown() override {
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
  }
  // From the menu over the level selection into the editor on a world of one's own.
  void OpenEditor(RunSession& s) {
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));
    ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
    ASSERT_TRUE(s.Click("CreateWorld"));
    ASSERT_TRUE(s.WaitForScene("Builder")) << RunSession::CurrentScene();
    ASSERT_TRUE(s.WaitUntil(EditorReady));
    Vector3 w = Cam().ScreenToWorldPoint({Screen::width() * 0.5f, Screen::height() * 0.6f, 0});
    origin = LevelEditor::Snap({w.x - 2, w.y});
  }
  // Picks a kind on the palette and clicks the cell that far from the origin.
  void Place(RunSession& s, const std::string& kind, Vector2 offset) {
    ASSERT_TRUE(s.Click("Kind:" + kind));
    Vector3 at = Cam().WorldToScreenPoint({origin.x + offset.x, origin.y + offset.y, 0});
    s.ClickAt(at.x, static_cast<float>(Screen::height()) - at.y);
    s.Frames(3);
  }
  // A room of ground five wide and six high with the shooter and the goal in it.
  void DrawRoom(RunSession& s) {
    for (int x = 0; x < 5; ++x) ASSERT_NO_FATAL_FAILURE(Place(s, "regular", {static_cast<float>(x), 0}));
    for (int y = 1; y < 6; ++y) {
      ASSERT_NO_FATAL_FAILURE(Place(s, "regular", {0, static_cast<float>(y)}));
      ASSERT_NO_FATAL_FAILURE(Place(s, "regular", {4, static_cast<float>(y)}));
    }
    ASSERT_NO_FATAL_FAILURE(Place(s, "start", {2, 1}));
    ASSERT_NO_FATAL_FAILURE(Place(s, "end", {2, 4}));
  }
  // Every cell of the level in screen pixels (origin bottom-left).
  static std::vector<Vector2> TilesOnScreen() {
    std::vector<Vector2> out;
    LevelSection* section = LevelEditor::instance->section();
    Vector2 o = section->transform().position();
    for (const auto& t : section->blueprint->tileDataList) {
      Vector3 p = Cam().WorldToScreenPoint({o.x + t->localPosition.x, o.y + t->localPosition.y, 0});
      out.push_back({p.x, p.y});
    }
    return out;
  }
  // The editor's controls drawn over that screen point.
  static std::vector<std::string> ControlsOver(Vector2 p) {
    std::vector<std::string> names;
    Scene* scene = SceneManager::GetSceneByName("Builder");
    for (GameObject* root : scene->GetRootGameObjects())
      for (ui::Button* b : root->GetComponentsInChildren<ui::Button>()) {
        ui::Canvas* c = b->GetComponentInParent<ui::Canvas>();
        if (!b->gameObject().activeInHierarchy() || !c || !c->rootCanvas()->isActiveAndEnabled()) continue;
        if (b->GetComponent<ui::RectTransform>()->ContainsScreenPoint(p)) names.push_back(b->gameObject().name());
      }
    return names;
  }

  Vector2 origin;
};

class EditorScreensTest : public EditorRunTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(EditorScreensTest, TestingShowsTheLevelAsItIsPlayedAndStoppingGivesTheEditingViewBack) {
  RunStart start;
  start.width = GetParam().width;
  start.height = GetParam().height;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenEditor(s));
  ASSERT_NO_FATAL_FAILURE(DrawRoom(s));
  const Vector3 editPosition = Cam().transform().position();
  const float editSize = Cam().orthographicSize;
  ASSERT_NE(InEditor("Palette"), nullptr);

  ASSERT_TRUE(s.Click("Test"));
  ASSERT_TRUE(InSceneBuilder::instance->isTesting());
  s.Frames(20);
  // The tools are put away: the palette, undo and redo, the turn, the status, the grid; Back and
  // Stop stay.
  for (const char* gone : {"Palette", "Undo", "Redo", "Rotate", "Save", "Status", "Grid"})
    EXPECT_EQ(InEditor(gone), nullptr) << gone;
  EXPECT_NE(InEditor("Back"), nullptr);
  EXPECT_NE(InEditor("Test"), nullptr);
  // The level's own camera: the level's width on a phone, its least height on a wide screen; the
  // room whole and clear of the top row.
  CameraManager* cameras = CameraManager::instance;
  const Vector2 view = Cam().viewSize();
  EXPECT_GE(view.x, 2 * cameras->sizeWidth - 1e-3f);
  EXPECT_GE(view.y, 2 * cameras->minHeight - 1e-3f);
  EXPECT_TRUE(std::fabs(view.x - 2 * cameras->sizeWidth) < 1e-3f || std::fabs(view.y - 2 * cameras->minHeight) < 1e-3f)
      << view.x << " x " << view.y;
  for (Vector2 p : TilesOnScreen()) {
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, static_cast<float>(Screen::width()));
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, static_cast<float>(Screen::height()) * (1 - InSceneBuilder::instance->TopInsetShare()));
    EXPECT_EQ(ControlsOver(p), std::vector<std::string>{}) << p.x << " " << p.y;
  }
  MaybeSaveShot(std::string("editor-testing-") + GetParam().name);

  // Stop: the tools and the editing view come back as they were.
  ASSERT_TRUE(s.Click("Test"));
  s.Frames(5);
  EXPECT_FALSE(InSceneBuilder::instance->isTesting());
  EXPECT_NE(InEditor("Palette"), nullptr);
  EXPECT_NE(InEditor("Grid"), nullptr);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, editSize);
  EXPECT_FLOAT_EQ(Cam().transform().position().x, editPosition.x);
  EXPECT_FLOAT_EQ(Cam().transform().position().y, editPosition.y);
  // The room is not saved: Back asks.
  ASSERT_TRUE(s.Click("Back", "Builder"));
  s.Frames(10);
  EXPECT_TRUE(InSceneBuilder::instance->isAskingToLeave());
  MaybeSaveShot(std::string("editor-leave-") + GetParam().name);
  s.Finish();
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorScreensTest,
                         ::testing::Values(ScreenSize{"540x960", 540, 960}, ScreenSize{"1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// How a player answers the question, and what they use to ask it.
struct Answer {
  const char* name;
  std::function<void(RunSession&)> ask, stay, leave;
};

TEST_F(EditorRunTest, LeavingWithUnsavedWorkAsksByMouseKeysAndPadAndTheWorkIsOfferedBack) {
  auto key = [](SDL_Keycode k) { return [k](RunSession& s) { s.Key(k); }; };
  auto pad = [](SDL_GameControllerButton b) { return [b](RunSession& s) { s.PadButton(b); }; };
  auto click = [](const char* b) { return [b](RunSession& s) { ASSERT_TRUE(s.Click(b, "Builder")); }; };
  auto then = [](std::function<void(RunSession&)> a, std::function<void(RunSession&)> b) {
    return [a, b](RunSession& s) {
      a(s);
      b(s);
    };
  };
  const Answer answers[] = {
      {"mouse", click("Back"), click("LeaveNo"), click("LeaveYes")},
      {"keys", key(SDLK_ESCAPE), key(SDLK_ESCAPE), then(key(SDLK_LEFT), key(SDLK_RETURN))},
      {"keys, stay by Return", key(SDLK_BACKSPACE), key(SDLK_RETURN), then(key(SDLK_LEFT), key(SDLK_SPACE))},
      {"pad", pad(SDL_CONTROLLER_BUTTON_B), pad(SDL_CONTROLLER_BUTTON_B),
       then(pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), pad(SDL_CONTROLLER_BUTTON_A))},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    BlueprintHolder::Reset();
    RunStart start;
    start.settings = PastTheFirstLevel();
    ReplayFile file;
    LevelInfo level;
    {
      RunSession s(start);
      ASSERT_NO_FATAL_FAILURE(OpenEditor(s));
      level = CurrentLevel::levelInfo();
      ASSERT_NO_FATAL_FAILURE(Place(s, "regular", {0, 0}));
      ASSERT_TRUE(LevelEditor::instance->hasUnsavedChanges());
      // Asked, the designer stays: the editor answers again.
      a.ask(s);
      s.Frames(3);
      ASSERT_TRUE(InSceneBuilder::instance->isAskingToLeave());
      EXPECT_FALSE(InSceneBuilder::instance->OwnsInput());
      EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), InEditor("LeaveNo"));
      a.stay(s);
      s.Frames(3);
      EXPECT_FALSE(InSceneBuilder::instance->isAskingToLeave());
      EXPECT_EQ(RunSession::CurrentScene(), "Builder");
      EXPECT_TRUE(InSceneBuilder::instance->OwnsInput());
      ASSERT_NO_FATAL_FAILURE(Place(s, "regular", {1, 0}));
      EXPECT_EQ(LevelEditor::instance->section()->blueprint->tileDataList.size(), 2u);
      // Asked again, the designer leaves.
      a.ask(s);
      s.Frames(3);
      ASSERT_TRUE(InSceneBuilder::instance->isAskingToLeave());
      a.leave(s);
      ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
      // The work is kept to be offered back when the level is opened again.
      EXPECT_EQ(LevelEditor::RecoveryLevel(), std::optional<LevelInfo>(level));
      file = s.Finish();
    }
    RunResult r = PlayRun(file);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Builder", "LevelSelect"}));
    EXPECT_EQ(r.report["errors"], nlohmann::ordered_json::array()) << r.reportText;
  }
}

// Saved work, or none: Back leaves at once.
TEST_F(EditorRunTest, LeavingWithNothingUnsavedDoesNotAsk) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenEditor(s));
  ASSERT_FALSE(LevelEditor::instance->hasUnsavedChanges());
  ASSERT_TRUE(s.Click("Back", "Builder"));
  EXPECT_FALSE(InSceneBuilder::instance && InSceneBuilder::instance->isAskingToLeave());
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Finish();
}

// The question before leaving shows a key or pad player which answer is chosen, and the frame
// follows the arrows from one answer to the other.
TEST_F(EditorRunTest, TheLeaveQuestionFramesTheChosenAnswer) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenEditor(s));
  ASSERT_NO_FATAL_FAILURE(Place(s, "regular", {0, 0}));
  s.Key(SDLK_ESCAPE);
  s.Frames(3);
  ASSERT_TRUE(InSceneBuilder::instance->isAskingToLeave());
  GameObject* frame = InEditor("Selector");
  ASSERT_NE(frame, nullptr);
  auto* selector = frame->GetComponent<Selector>();
  ASSERT_NE(selector, nullptr);
  for (const char* answer : {"LeaveNo", "LeaveYes"}) {
    SCOPED_TRACE(answer);
    if (std::string(answer) == "LeaveYes") s.Key(SDLK_LEFT);
    s.Frames(60);  // the frame glides there
    ASSERT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), InEditor(answer));
    EXPECT_GT(selector->image->color().a, 0.5f);
    Rect around = frame->GetComponent<ui::RectTransform>()->screenRect();
    Rect button = InEditor(answer)->GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_LT(around.x, button.x);
    EXPECT_GT(around.x + around.width, button.x + button.width);
    EXPECT_LT(around.y, button.y);
    EXPECT_GT(around.y + around.height, button.y + button.height);
  }
  MaybeSaveShot("editor-leave-focus");
  s.Finish();
}

}  // namespace
