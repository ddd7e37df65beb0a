// A player with no world of their own makes one from the level selection, draws in it, saves, and
// finds it there afterwards; the recorded run replays to the same saved level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "characters/MullooperController.h"
#include "characters/MullooperAnimationController.h"
#include "editor/InSceneBuilder.h"
#include "engine/core/GameObject.h"
#include "level/SBlock.h"
#include "menus/LevelButton.h"
#include "menus/SwipeWorlds.h"
#include "menus/WorldButtonSpawner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "level/TileData.h"
#include "editor/LevelEditor.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Typesetter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "level/LevelLoaderSaver.h"
#include "level/LevelSection.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/CameraManager.h"
#include "support/RunRecording.h"
#include "support/SaveFixtures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


// The tiles of a saved level file, without the fields a save stamps.
nlohmann::json SavedTiles(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  return j.is_discarded() ? nlohmann::json() : j["tileDataList"];
}

fs::path FindLevelFile(const fs::path& root, std::int32_t world) {
  std::string folder = "World" + LevelJson::ThreeDigits(world);
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename() == "Blueprint000.json" && e.path().parent_path().filename() == folder) return e.path();
  return {};
}

bool EditorReady() {
  return InSceneBuilder::instance && InSceneBuilder::instance->isReady() && LevelEditor::instance &&
         LevelEditor::instance->section() && !LevelEditor::instance->section()->isBuilding();
}

class CreateWorldRunTest : public ::testing::Test {
 protected:
  void TearDown() override {
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
  }
  // From the menu to the level selection, as a player past the first level.
  static void OpenLevelSelect(RunSession& s) {
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));
    ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  }
  // Presses "create world" and waits for the editor on the new world's level; the cells drawn in
  // then count from a point left of the view's middle.
  void CreateWorld(RunSession& s) {
    ASSERT_TRUE(s.Click("CreateWorld"));
    ASSERT_TRUE(s.WaitForScene("Builder")) << RunSession::CurrentScene();
    ASSERT_TRUE(s.WaitUntil(EditorReady));
    Vector3 w = Cam().ScreenToWorldPoint({Screen::width() * 0.5f, Screen::height() * 0.55f, 0});
    origin = LevelEditor::Snap({w.x - 2, w.y});
  }
  // Picks a kind on the palette and clicks the cell that far from the origin.
  void Place(RunSession& s, const std::string& kind, Vector2 offset) {
    ASSERT_TRUE(s.Click("Kind:" + kind));
    Vector3 at = Cam().WorldToScreenPoint({origin.x + offset.x, origin.y + offset.y, 0});
    s.ClickAt(at.x, static_cast<float>(Screen::height()) - at.y);
    s.Frames(3);
  }
  static Camera& Cam() { return *CameraManager::instance->cam.Get(); }

  Vector2 origin;
};

TEST_F(CreateWorldRunTest, APlayerMakesAWorldDrawsInItAndTheReplaySavesTheSameLevel) {
  ASSERT_FALSE(DeveloperMode::isDevMode);
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
  const std::int32_t world = BlueprintHolder::FreeWorldNumber();
  ASSERT_NO_FATAL_FAILURE(CreateWorld(s));
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(world, 0));
  EXPECT_EQ(LevelLoaderSaver::LoadWorldFromFile(world), WorldInfo(world, true, false, false));

  // A small room the checker lets through: ground, a start and a goal on it, three gems above.
  for (int x = 0; x < 5; ++x) Place(s, "regular", {static_cast<float>(x), 0});
  ASSERT_NO_FATAL_FAILURE(Place(s, "start", {0, 1}));
  ASSERT_NO_FATAL_FAILURE(Place(s, "end", {4, 1}));
  for (int x = 1; x < 4; ++x) Place(s, "valuable", {static_cast<float>(x), 2});
  ASSERT_NE(LevelEditor::instance->TileAt(origin, false), nullptr);
  ASSERT_TRUE(s.Click("Save"));
  s.Frames(5);
  nlohmann::json saved = SavedTiles(FindLevelFile(LevelLoaderSaver::GetRootDirectory(), world));
  ASSERT_TRUE(saved.is_array());
  EXPECT_EQ(saved.size(), 10u) << saved.dump();
  EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const nlohmann::json& t) {
    return t["blockType"] == 0 && t["localPosition"]["x"] == origin.x && t["localPosition"]["y"] == origin.y;
  })) << saved.dump();

  // Back on the selection: the world has its page, and the offer to make one is gone.
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);
  EXPECT_FALSE(s.ButtonPosition("CreateWorld").has_value());
  EXPECT_EQ(BlueprintHolder::LevelCountOf(world), 1);

  RunResult r = PlayRun(s.Finish());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Builder", "LevelSelect"}));
  EXPECT_EQ(SavedTiles(FindLevelFile(r.dataDir, world)), saved);
}

// The shooter and the receiver a designer puts down stand there at once, before any test run.
TEST_F(CreateWorldRunTest, APlacedStartAndGoalShowTheirCharactersInTheEditor) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
  ASSERT_NO_FATAL_FAILURE(CreateWorld(s));
  ASSERT_NO_FATAL_FAILURE(Place(s, "start", {0, 0}));
  ASSERT_NO_FATAL_FAILURE(Place(s, "end", {4, 0}));
  int shown = 0;
  for (const Ref<SBlock>& b : LevelEditor::instance->section()->spawnedObjects()) {
    SBlock* block = b.Get();
    if (!block || !block->tileData) continue;
    BlockType type = block->tileData->blockType;
    if (type != BlockType::start && type != BlockType::end) continue;
    auto* controller = block->GetComponentInChildren<MullooperController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->currentDoll(), nullptr) << (type == BlockType::start ? "start" : "goal");
    EXPECT_TRUE(controller->currentDoll()->gameObject().activeInHierarchy());
    ++shown;
  }
  EXPECT_EQ(shown, 2);
  s.Finish();
}

template <typename T>
T* InLevelSelect() {
  Scene* scene = SceneManager::GetSceneByName("LevelSelect");
  if (!scene) return nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

// Once a world of one's own exists the offer to make one is gone: the world has a page of its own
// on the selection, next to the story's pages, even early in the story.
TEST_F(CreateWorldRunTest, TheNewWorldHasAPageOnTheSelection) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
  ASSERT_EQ(InLevelSelect<WorldButtonSpawner>()->pageCount(), 1);
  const std::int32_t world = BlueprintHolder::FreeWorldNumber();
  ASSERT_NO_FATAL_FAILURE(CreateWorld(s));
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);
  EXPECT_FALSE(s.ButtonPosition("CreateWorld").has_value());
  WorldButtonSpawner* pages = InLevelSelect<WorldButtonSpawner>();
  ASSERT_EQ(pages->pageCount(), 2);
  EXPECT_EQ(pages->PageIndexOf(1), 0);
  EXPECT_EQ(pages->PageIndexOf(world), 1);
  // Back from the editor the level being made is the current one: its button is selected, so
  // the level's panel shows it.
  LevelButton* selected = LevelButton::selectedLevelButton();
  ASSERT_NE(selected, nullptr) << CurrentLevel::levelInfo().worldNum << ":" << CurrentLevel::levelInfo().levelNum;
  EXPECT_EQ(selected->levelInfo(), CurrentLevel::levelInfo());
  EXPECT_EQ(selected->levelInfo(), LevelInfo(world, 0));
  // And the selection comes back on that level's page, not the story's.
  SwipeWorlds* row = InLevelSelect<SwipeWorlds>();
  ASSERT_TRUE(s.WaitUntil([row] { return row->state() == SwipeWorlds::State::relaxed && row->positionIndex() == 1; }, 120))
      << row->positionIndex();
  // The player swipes over to the story and back.
  s.Drag(60, 160, 480, 160, 12);
  ASSERT_TRUE(s.WaitUntil([row] { return row->state() == SwipeWorlds::State::relaxed && row->positionIndex() == 0; }, 120))
      << row->positionIndex();
  s.Drag(480, 160, 60, 160, 12);
  ASSERT_TRUE(s.WaitUntil([row] { return row->state() == SwipeWorlds::State::relaxed && row->positionIndex() == 1; }, 120))
      << row->positionIndex();
  s.Finish();
}

// Opened from a level of one's own world, the editor hands back to that world's page with that
// level chosen, however often the player goes in and out.
TEST_F(CreateWorldRunTest, BackFromTheEditorTheSelectionIsOnTheEditedLevelsPage) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
  const std::int32_t world = BlueprintHolder::FreeWorldNumber();
  ASSERT_NO_FATAL_FAILURE(CreateWorld(s));
  SwipeWorlds* row = nullptr;
  for (int round = 0; round < 2; ++round) {
    s.Key(SDLK_ESCAPE);
    ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
    row = InLevelSelect<SwipeWorlds>();
    ASSERT_TRUE(s.WaitUntil([row] { return row->state() == SwipeWorlds::State::relaxed && row->positionIndex() == 1; }, 120))
        << "round " << round << " page " << row->positionIndex();
    ASSERT_TRUE(s.WaitUntil([&] { return LevelButton::selectedLevelButton() != nullptr; }, 60));
    EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), LevelInfo(world, 0)) << "round " << round;
    if (round == 1) break;
    // The chosen button opens the editor again at a click.
    LevelButton* b = LevelButton::selectedLevelButton();
    s.Frames(30);
    Rect r = b->GetComponent<ui::RectTransform>()->screenRect();
    s.ClickAt(r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2));
    ASSERT_TRUE(s.WaitForScene("Builder")) << RunSession::CurrentScene();
    ASSERT_TRUE(s.WaitUntil(EditorReady));
    EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(world, 0));
  }
  s.Finish();
}

// A developer has the editing buttons on every page, and a player with a world on its page:
// neither is offered a new one from the top of the selection.
TEST_F(CreateWorldRunTest, TheOfferIsGoneInADeveloperBuildAndOnceTheFirstWorldExists) {
  for (bool developer : {true, false}) {
    DeveloperMode::isDevMode = developer;
    RunStart start;
    start.settings = PastTheFirstLevel();
    RunSession s(start);
    if (!developer) {
      std::int32_t world = BlueprintHolder::FreeWorldNumber();
      ASSERT_TRUE(BlueprintHolder::CreateNewWorld(world, true));
    }
    ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
    s.Frames(30);
    EXPECT_FALSE(s.ButtonPosition("CreateWorld").has_value()) << "developer " << developer;
    DeveloperMode::isDevMode = false;
    s.Finish();
    BlueprintHolder::Reset();
  }
}

}  // namespace

namespace {
void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  fs::create_directories(d);
  Graphics::SaveScreenshot((fs::path(d) / (name + ".png")).string());
}

// The grid the designer draws on: active, and its lines run through the middle of the view.
void ExpectGridUnderTheView(const char* when) {
  ASSERT_NE(InSceneBuilder::instance, nullptr) << when;
  GameObject* grid = InSceneBuilder::instance->grid.Get();
  ASSERT_NE(grid, nullptr) << when;
  EXPECT_TRUE(grid->activeInHierarchy()) << when;
  Camera* cam = CameraManager::instance->cam.Get();
  Vector3 mid = cam->ScreenToWorldPoint({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
  int lines = 0;
  for (LineRenderer* l : grid->GetComponentsInChildren<LineRenderer>()) {
    ASSERT_GE(l->positionCount(), 4) << when;
    EXPECT_TRUE(l->enabled()) << when;
    // At least a pixel wide on screen, or the lines are there but cannot be seen.
    float pixels = l->startWidth * static_cast<float>(Screen::height()) / (2 * cam->orthographicSize);
    EXPECT_GE(pixels, 1.0f) << when;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vector3& p : l->positions()) {
      x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    EXPECT_TRUE(x0 < mid.x && mid.x < x1 && y0 < mid.y && mid.y < y1)
        << when << ": lines over " << x0 << ".." << x1 << " x " << y0 << ".." << y1 << ", view at " << mid.x << "," << mid.y;
    ++lines;
  }
  EXPECT_EQ(lines, 2) << when;
}
}  // namespace

// The cells show from the first moment of editing, on a new world's empty level as on a drawn one,
// and still after a test run.
TEST_F(CreateWorldRunTest, TheGridShowsFromTheStartOfEditing) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
  ASSERT_NO_FATAL_FAILURE(CreateWorld(s));
  s.Frames(5);
  ASSERT_NO_FATAL_FAILURE(ExpectGridUnderTheView("empty level"));
  MaybeSaveShot("editor-grid-empty");
  for (int x = 0; x < 5; ++x) Place(s, "regular", {static_cast<float>(x), 0});
  ASSERT_NO_FATAL_FAILURE(ExpectGridUnderTheView("drawn level"));
  MaybeSaveShot("editor-grid-drawn");
  s.Key(SDLK_t);
  s.Frames(10);
  EXPECT_FALSE(InSceneBuilder::instance->grid->activeInHierarchy());
  s.Key(SDLK_t);
  s.Frames(10);
  ASSERT_NO_FATAL_FAILURE(ExpectGridUnderTheView("after a test"));
  MaybeSaveShot("editor-grid-after-test");
  s.Finish();
}

namespace {
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}
}  // namespace

// Every label of the editor's tools reads whole in every language: no word is broken over two
// lines ("Enregistrer" on the save button, "Départ/arrivée" by the palette) and none spills out.
TEST_F(CreateWorldRunTest, TheEditorsLabelsKeepTheirWordsWholeInEveryLanguage) {
  for (const char* language : {"en", "de", "fr"}) {
    RunStart start;
    start.settings = PastTheFirstLevel();
    start.settings["language"] = language;
    RunSession s(start);
    ASSERT_NO_FATAL_FAILURE(OpenLevelSelect(s));
    ASSERT_NO_FATAL_FAILURE(CreateWorld(s));
    s.Frames(3);
    MaybeSaveShot(std::string("editor-labels-") + language);
    Scene* scene = SceneManager::GetSceneByName("Builder");
    ASSERT_NE(scene, nullptr);
    int labels = 0;
    for (GameObject* root : scene->GetRootGameObjects())
      for (ui::Text* t : root->GetComponentsInChildren<ui::Text>()) {
        if (!t->gameObject().activeInHierarchy() || t->text().empty()) continue;
        // The buttons' labels, the palette's captions and the shortcut line over the level.
        auto* term = t->GetComponent<ui::LocalizedText>();
        Transform* parent = t->transform().parent();
        bool onButton = parent && parent->gameObject().GetComponent<ui::Button>();
        bool captionOrKeys = term && (term->term().starts_with("Editor/Group/") || term->term() == "Editor/Keys");
        if (!onButton && !captionOrKeys) continue;
        Vector2 box = t->rectTransform()->size();
        float ppu = t->canvas()->rootCanvas()->scaleFactor;
        float slack = 0.5f / ppu;
        Vector2 used = Typesetter::Measure(t->text(), t->style(), t->wrap ? box.x : 0, ppu);
        EXPECT_LE(used.x, box.x + slack) << language << ": " << t->text();
        EXPECT_LE(used.y, box.y + slack) << language << ": " << t->text();
        for (const std::string& w : Words(t->text()))
          EXPECT_LE(Typesetter::Measure(w, t->style(), 0, ppu).x, box.x + slack) << language << ": " << w << " of " << t->text() << " bestFit " << t->bestFit << " size " << t->currentFontSize() << " max " << t->maxFontSize;
        ++labels;
      }
    EXPECT_GT(labels, 12) << language;
    s.Finish();
    BlueprintHolder::Reset();
  }
}
