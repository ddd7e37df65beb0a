// The level editor in the real game started in it (`--editor W:L`), driven with mouse and keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>

#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "editor/Background.h"
#include "editor/EditorUi.h"
#include "editor/InSceneBuilder.h"
#include "editor/LevelEditor.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "level/BackgroundElementData.h"
#include "level/BlockArt.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelChecker.h"
#include "level/LevelJson.h"
#include "level/LevelLoaderSaver.h"
#include "level/LevelSection.h"
#include "level/TileData.h"
#include "level/WorldPalette.h"
#include "menus/Selector.h"
#include "platform/LocalizationManager.h"
#include "characters/MullooperController.h"
#include "play/BubbleSpawnController.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/CameraManager.h"
#include "support/GameDriver.h"

using namespace engine;

namespace {

// Runs the game inside the test process, feeds it synthetic SDL events frame by frame, and reads
// the editor's blueprint, spawned objects, status texts and files to judge the outcome. A test
// first calls Open, which boots the game on a level and waits for the builder. FreeCell then finds
// empty cells, and Drag, Click, ClickButton and Chord turn cells, button names and keys into
// frames of input. The level registry, progress, current level and time scale outlive a game, so
// the fixture resets them around each test. Edits are compared as the blueprint's JSON, and
// BackgroundTest adds prepared decoration records and sprite sets.
constexpr LevelInfo LEVEL{1, 0};

// Points in these tests count y from the bottom of the screen while SDL counts from the top, so y
// is flipped: at a height of 960, y 600 is sent as 360. Motion and button data share one union in
// SDL_Event, hence the two branches.
SDL_Event MouseEvent(Uint32 type, Vector2 screen, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  int x = static_cast<int>(screen.x), y = Screen::height() - static_cast<int>(screen.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    // A token non-zero movement; the distance from the previous event is not worked out.
    e.motion.xrel = 1;
  } else {
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Fills in no modifier mask, so a held Ctrl or Shift reaches the game only as a key event of its
// own, which is how Chord sends it.
SDL_Event KeyEvent(SDL_Keycode sym, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  return e;
}

// Holds the one running game and the free cell found in it. The static helpers go through the
// editor's singletons and return references into the live scene, so they may be used only after
// Open and not kept past a reset of the game.
class LevelEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
    Time::timeScale = 1;
  }
  void TearDown() override {
    // The game goes first, so its scene is gone before the registries it worked on are emptied.
    _game.reset();
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
    Time::timeScale = 1;
  }

  GameDriver& Open(LevelInfo level = LEVEL) {
    // Set before the driver is built, so the game starts in the editor on this level.
    GameDriver::editorLevel = level;
    // The new driver is built before the assignment destroys an old one, so a test that opens
    // twice resets _game itself in between.
    _game = std::make_unique<GameDriver>();
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
    // void.
    EXPECT_TRUE(_game->Settle());
    EXPECT_TRUE(_game->RunUntil([] { return Ready(); }, 600));
    EXPECT_EQ(GameDriver::Current(), "Builder");
    return *_game;
  }
  static bool Ready() {
    // The order matters: each instance is tested before it is used. A section still building does
    // not count as ready, since its spawned objects would not yet match the blueprint.
    return InSceneBuilder::instance && InSceneBuilder::instance->isReady() && LevelEditor::instance && LevelEditor::instance->section() &&
           !LevelEditor::instance->section()->isBuilding() && GameDriver::Uncovered();
  }
  static LevelEditor& Editor() { return *LevelEditor::instance; }
  // Ends this run as a crash would, its work only in the recovery copy, and starts a fresh one on
  // the same level with the registry holding the level as packaged and the copy waiting.
  void RestartWithTheRecoveryWaiting() {
    // Fatal failures here return only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(Editor().WriteRecovery());
    // The copy is held in memory while the old game ends and the new one starts, then written
    // back, so the test does not depend on what either of them does with the file.
    std::string recovery = ReadWholeFile(LevelEditor::RecoveryPath()).value_or("");
    _game.reset();
    // Drops the edited blueprint too. Without this the edits could come back from the registry,
    // and a restore would prove nothing about the recovery copy.
    BlueprintHolder::Reset();
    CurrentLevel::Reset();
    GameDriver::editorLevel = LEVEL;
    _game = std::make_unique<GameDriver>();
    ASSERT_TRUE(WriteFileAtomically(LevelEditor::RecoveryPath(), recovery));
    // Checks that the copy is readable and belongs to LEVEL before waiting for the builder, so a
    // bad copy fails here and not later as an absent offer.
    ASSERT_EQ(LevelEditor::RecoveryLevel(), std::optional<LevelInfo>(LEVEL));
    ASSERT_TRUE(_game->RunUntil([] { return Ready(); }, 600));
  }
  static LevelSection& Section() { return *Editor().section(); }
  static Blueprint& Print() { return *Section().blueprint; }
  static Camera& Cam() { return *CameraManager::instance->cam.Get(); }

  // The screen point of a cell's centre.
  static Vector2 Screen(Vector2 cell) {
    // Uses the camera as it stands now, so a point taken before a pan or zoom no longer names the
    // same cell afterwards.
    Vector3 s = Cam().WorldToScreenPoint({cell.x, cell.y, 0});
    return {s.x, s.y};
  }
  // A free cell in the view above the palette, `dx` cells right of a free column.
  Vector2 FreeCell(int dx = 0, int dy = 0) {
    // Searched once and then kept, so FreeCell(0, 2) names the same cell after the test has
    // painted on it. A new search would step away from the painted blocks.
    if (!_free) _free = FindFree();
    return *_free + Vector2{static_cast<float>(dx), static_cast<float>(dy)};
  }
  Vector2 FindFree() {
    // `Screen::` still means the engine's class although the fixture has a function of that name,
    // because lookup before `::` ignores functions.
    Vector3 w = Cam().ScreenToWorldPoint({Screen::width() * 0.5f, Screen::height() * 0.6f, 0});
    // The centre of the search is snapped to a cell. A column is accepted when its cell and the
    // one to its left are empty and the block checked by Left is empty too; the second argument of
    // TileAt picks the layer, true for water.
    Vector2 base = LevelEditor::Snap({w.x, w.y});
    // Walk left past the level until a run of free cells starts.
    for (int i = 0; i < 200; ++i, base.x -= 1)
      if (!Editor().TileAt(base, false) && !Editor().TileAt(base + Vector2{-1, 0}, false) && Left(base)) break;
    return base;
  }
  // True if the block of six columns (base to base + 5) and five rows (-2 to +2) is empty on both
  // layers. FreeCell offsets within that range are therefore empty when the search is made; larger
  // offsets are not covered by the check.
  bool Left(Vector2 base) {
    for (int k = 0; k < 6; ++k)
      for (int j = -2; j < 3; ++j)
        if (Editor().TileAt(base + Vector2{static_cast<float>(k), static_cast<float>(j)}, false) ||
            Editor().TileAt(base + Vector2{static_cast<float>(k), static_cast<float>(j)}, true))
          return false;
    return true;
  }
  // Needs at least one cell, as front() of an empty vector is undefined. Each event gets its own
  // frame, so the editor sees the pointer at each cell in turn: for cells a, b, c that is move a,
  // press a, move b, move c, release c.
  void Drag(const std::vector<Vector2>& cells) {
    _game->Frame({MouseEvent(SDL_MOUSEMOTION, Screen(cells.front()))});
    _game->Frame({MouseEvent(SDL_MOUSEBUTTONDOWN, Screen(cells.front()))});
    for (size_t i = 1; i < cells.size(); ++i) _game->Frame({MouseEvent(SDL_MOUSEMOTION, Screen(cells[i]))});
    _game->Frame({MouseEvent(SDL_MOUSEBUTTONUP, Screen(cells.back()))});
  }
  // With one cell the drag shrinks to three frames: move, press, release.
  void Click(Vector2 cell) { Drag({cell}); }
  // A key pressed while the modifiers are held.
  void Chord(SDL_Keycode sym, std::vector<SDL_Keycode> held) {
    // The modifiers go down before the key and come up after it, a frame each, so Ctrl+Shift+Z
    // takes six frames.
    for (SDL_Keycode k : held) _game->Frame({KeyEvent(k, true)});
    _game->Frame({KeyEvent(sym, true)});
    _game->Frame({KeyEvent(sym, false)});
    for (SDL_Keycode k : held) _game->Frame({KeyEvent(k, false)});
  }
  // Matches the end of the path, so "Erase" does not hit "EraseWater" and "Kind:deadly" does not
  // hit "Kind:deadlyTravel". The first match is tapped. The length is compared first because the
  // subtraction would wrap around for a path shorter than the name.
  void ClickButton(const std::string& name) {
    for (const GameDriver::Clickable& c : GameDriver::Clickables())
      if (c.path.size() >= name.size() && c.path.compare(c.path.size() - name.size(), name.size(), name) == 0) {
        _game->Tap(c.centre);
        return;
      }
    // Marks the test as failed but lets it run on.
    ADD_FAILURE() << "no button " << name;
  }
  // Counts the blueprint's records, not the objects in the scene.
  static int Count(BlockType type) {
    int n = 0;
    for (const auto& t : Print().tileDataList) n += t->blockType == type;
    return n;
  }
  // With MULLOOP_SCENE_SHOTS=<dir>, what the screen shows now, for looking at.
  static void MaybeSaveShot(const std::string& name) {
    const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
    // An unset or empty variable means no pictures are taken.
    if (!d || !*d) return;
    std::filesystem::create_directories(d);
    Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
  }
  // The blueprint as text, so one comparison covers whatever LevelJson writes instead of a few
  // chosen fields. A failed write gives an empty string.
  static std::string Json() { return LevelJson::Write(Print()).value_or(""); }

  std::unique_ptr<GameDriver> _game;
  // Belongs to the level and view it was found in, so it has to be reset before opening a
  // different level.
  std::optional<Vector2> _free;
};

TEST_F(LevelEditorTest, OpensAloneOnTheLevelWithEveryKindInThePalette) {
  Open();
  EXPECT_EQ(CurrentLevel::levelInfo(), LEVEL);
  ASSERT_NE(LevelEditor::instance, nullptr);
  EXPECT_EQ(Print().levelInfo, LEVEL);
  EXPECT_FALSE(Print().tileDataList.empty());
  // One object in the scene for each record in the blueprint. The undo test checks the same rule
  // after its edits.
  EXPECT_EQ(Section().spawnedObjects().size(), Print().tileDataList.size());
  int kinds = 0;
  // Adds 1 for each path containing "Kind:", so a block type without a palette button makes the
  // sum fall short of COUNT.
  for (const GameDriver::Clickable& c : GameDriver::Clickables()) kinds += c.path.find("Kind:") != std::string::npos;
  EXPECT_EQ(kinds, BlockTypes::COUNT);
  // Editing: time stands still until a test.
  ASSERT_NE(ShotTimeManager::instance, nullptr);
  EXPECT_FALSE(InSceneBuilder::instance->isTesting());
}

TEST_F(LevelEditorTest, PaintingPlacesOneBlockPerCellAndAQuarterTurnEachPress) {
  Open();
  ClickButton("Kind:regular");
  std::vector<Vector2> stroke;
  // Columns 0 to 3 lie within the six that the search found empty, so the stroke should add
  // exactly four blocks.
  for (int i = 0; i < 4; ++i) stroke.push_back(FreeCell(i));
  size_t before = Print().tileDataList.size();
  Drag(stroke);
  EXPECT_EQ(Print().tileDataList.size(), before + 4);
  for (Vector2 c : stroke) ASSERT_NE(Editor().TileAt(c, false), nullptr);
  // No turn has been made yet, so the blocks carry the starting rotation.
  EXPECT_EQ(Editor().TileAt(stroke[0], false)->localRotation, 0);
  // The same stroke again changes nothing: the cells are taken.
  Drag(stroke);
  EXPECT_EQ(Print().tileDataList.size(), before + 4);

  GameObject* arrow = GameDriver::Find("Builder", "EditorUI");
  (void)arrow;
  // Each press subtracts 90, and the fourth comes round to 0 instead of -360.
  const float expected[] = {-90, -180, -270, 0};
  for (float angle : expected) {
    _game->Key(KeyCode::r);
    EXPECT_FLOAT_EQ(Editor().rotation(), angle);
  }
  // The four presses ended at 0, so one tap on the button must give the same -90 as one press of
  // the key. The block painted below then carries that angle.
  for (const GameDriver::Clickable& c : GameDriver::Clickables())
    if (c.path.find("Rotate") != std::string::npos) {
      _game->Tap(c.centre);
      EXPECT_FLOAT_EQ(Editor().rotation(), -90);
    }
  Click(FreeCell(0, 2));
  ASSERT_NE(Editor().TileAt(FreeCell(0, 2), false), nullptr);
  EXPECT_FLOAT_EQ(Editor().TileAt(FreeCell(0, 2), false)->localRotation, -90);
}

TEST_F(LevelEditorTest, TheStartFollowsADragAndStaysWhenPressedOnAnOccupiedCell) {
  Open();
  // The level must bring exactly one start, or the counts below would say nothing about moving it.
  ASSERT_EQ(Count(BlockType::start), 1);
  ClickButton("Kind:start");
  std::vector<Vector2> stroke = {FreeCell(0), FreeCell(1), FreeCell(2)};
  // The start is taken along over the three cells: the count stays at one and it ends on the last.
  Drag(stroke);
  EXPECT_EQ(Count(BlockType::start), 1);
  TileData* start = Editor().TileAt(stroke.back(), false);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->blockType, BlockType::start);

  // A press on a wall keeps the start where it was.
  ClickButton("Kind:regular");
  Click(FreeCell(0, 2));
  ClickButton("Kind:start");
  Click(FreeCell(0, 2));
  EXPECT_EQ(Count(BlockType::start), 1);
  // Compares the address with the record found earlier, so a start that was removed and made anew
  // elsewhere would not pass.
  EXPECT_EQ(Print().GetTileOfType(BlockType::start).get(), start);
  EXPECT_EQ(Editor().TileAt(FreeCell(0, 2), false)->blockType, BlockType::regular);
}

TEST_F(LevelEditorTest, WaterGoesOnItsOwnLayerButNeverOnGround) {
  Open();
  Vector2 ground = FreeCell(0), gem = FreeCell(1), open = FreeCell(2);
  // Calls the editor directly to lay out the ground and the gem; only the water itself is tested
  // through the mouse.
  Editor().SetBlockType(BlockType::regular);
  Editor().ApplyAt(ground);
  Editor().SetBlockType(BlockType::valuable);
  Editor().ApplyAt(gem);
  ClickButton("Kind:water");
  // Taken once the ground and the gem lie in place, so the two records added by the stroke are the
  // water on the gem and on the open cell. The ground cell refuses it.
  size_t before = Print().tileDataList.size();
  Drag({ground, gem, open});
  EXPECT_EQ(Editor().TileAt(ground, true), nullptr);
  ASSERT_NE(Editor().TileAt(gem, true), nullptr);  // a gem under water
  ASSERT_NE(Editor().TileAt(open, true), nullptr);
  EXPECT_EQ(Print().tileDataList.size(), before + 2);
  Drag({open});  // water on water
  EXPECT_EQ(Print().tileDataList.size(), before + 2);

  // Erasing takes a layer at a time.
  ClickButton("Erase");
  // The gem goes and the water in the same cell stays, since this tool works on the layer without
  // water.
  Click(gem);
  EXPECT_EQ(Editor().TileAt(gem, false), nullptr);
  EXPECT_NE(Editor().TileAt(gem, true), nullptr);
  ClickButton("EraseWater");
  Drag({gem, open});
  EXPECT_EQ(Editor().TileAt(gem, true), nullptr);
  EXPECT_EQ(Editor().TileAt(open, true), nullptr);
  // The ground was not part of the water stroke and must still be there.
  EXPECT_NE(Editor().TileAt(ground, false), nullptr);
}

TEST_F(LevelEditorTest, UndoAndRedoOfFiveHundredRandomEditsRestoreTheBlueprintByteForByte) {
  Open();
  const std::string original = Json();
  // A fixed seed, and plain remainders instead of the library's distributions, whose results
  // differ between implementations. The standard fixes the output of mt19937, so the same edits
  // are drawn on each run.
  std::mt19937 rng(7);
  // Offsets of -6 to 5 across and -3 to 8 up are added to this, so relative to the free cell the
  // edits cover -6 to 5 both ways.
  Vector2 origin = FreeCell(0, -3);
  const BlockType kinds[] = {BlockType::regular, BlockType::deadly, BlockType::start, BlockType::end,
                             BlockType::water,   BlockType::valuable, BlockType::current, BlockType::ice};
  int steps = 0;
  for (int i = 0; i < 500; ++i) {
    // Of the ten values, 0 to 5 place a block, 6 to 8 erase, and 9 erases water.
    int tool = static_cast<int>(rng() % 10);
    // The one to three cells applied before EndStroke form a single step in the history.
    Editor().BeginStroke();
    if (tool < 6) {
      Editor().SetState(LevelEditor::State::block);
      Editor().SetBlockType(kinds[rng() % 8]);
    } else {
      Editor().SetState(tool < 9 ? LevelEditor::State::erase : LevelEditor::State::eraseWater);
    }
    // About one stroke in four turns the block first, so rotations take part in the comparison as
    // well.
    if (rng() % 4 == 0) Editor().Rotate90();
    // Over the level and the free cells beside it.
    for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k)
      Editor().ApplyAt(origin + Vector2{static_cast<float>(static_cast<int>(rng() % 12) - 6),
                                        static_cast<float>(static_cast<int>(rng() % 12) - 3)});
    Editor().EndStroke();
  }
  steps = static_cast<int>(Editor().history().undoCount());
  // Guards against a run in which most strokes changed nothing and the undo below had little to
  // prove.
  ASSERT_GT(steps, 200);
  const std::string edited = Json();
  ASSERT_NE(edited, original);
  // Undo returns false once no step is left, which ends the loop.
  while (Editor().Undo()) {}
  // Only the oldest steps beyond the history's reach stay done.
  if (steps < static_cast<int>(EditHistory::MAX_STEPS)) { EXPECT_EQ(Json(), original); }
  EXPECT_EQ(Section().spawnedObjects().size(), Print().tileDataList.size());
  // The state at the far end of the history. It equals the original only while the steps stay
  // below MAX_STEPS, so the last check compares with this text instead.
  const std::string undone = Json();
  while (Editor().Redo()) {}
  EXPECT_EQ(Json(), edited);
  EXPECT_EQ(Section().spawnedObjects().size(), Print().tileDataList.size());
  // A second pass back shows that redoing left the steps fit to be undone again.
  while (Editor().Undo()) {}
  EXPECT_EQ(Json(), undone);
}

TEST_F(LevelEditorTest, TheKeysUndoAndRedoAPaintedStrokeAsOneStep) {
  Open();
  const std::string original = Json();
  ClickButton("Kind:deadly");
  // Three cells in one stroke, so a single Ctrl+Z has to take back all three.
  Drag({FreeCell(0), FreeCell(1), FreeCell(2)});
  const std::string painted = Json();
  ASSERT_NE(painted, original);
  Chord(SDLK_z, {SDLK_LCTRL});
  EXPECT_EQ(Json(), original);
  Chord(SDLK_y, {SDLK_LCTRL});
  EXPECT_EQ(Json(), painted);
  Chord(SDLK_z, {SDLK_LCTRL});
  EXPECT_EQ(Json(), original);
  // Ctrl+Shift+Z is a second way to redo. It has a step to bring back because the stroke was
  // undone just before.
  Chord(SDLK_z, {SDLK_LCTRL, SDLK_LSHIFT});
  EXPECT_EQ(Json(), painted);
}

TEST_F(LevelEditorTest, SaveRefusesALevelWithoutGoalAndKeepsTheWork) {
  GameDriver& game = Open();
  std::filesystem::path file = LevelLoaderSaver::GetLevelPath(LEVEL.worldNum, LEVEL.levelNum);
  std::string said;
  // Declared after `said`, so it is destroyed first and the callback cannot write to a dead
  // string. The game lives in the fixture and outlasts both.
  Subscription s(LevelEditor::OnMessage, [&](const std::string& term) { said = term; });
  ClickButton("Erase");
  // The shared pointer keeps the record alive after the click below erases it from the blueprint.
  std::shared_ptr<TileData> goal = Print().GetTileOfType(BlockType::end);
  ASSERT_NE(goal, nullptr);
  // The record's position is relative to the section, so the section's own position is added to
  // get the cell to click.
  Vector2 at = Vector2(Section().transform().position()) + goal->localPosition;
  Click(at);
  ASSERT_EQ(Count(BlockType::end), 0);
  // A file may or may not be there already, and a refused save must leave either case as it was.
  bool existed = std::filesystem::exists(file);
  std::string before = existed ? ReadWholeFile(file).value_or("") : "";
  Chord(SDLK_s, {SDLK_LCTRL});
  EXPECT_EQ(said, "Editor/NeedGoal");
  EXPECT_EQ(std::filesystem::exists(file), existed);
  if (existed) { EXPECT_EQ(ReadWholeFile(file).value_or(""), before); }
  // The work stays in the registry's blueprint.
  EXPECT_EQ(BlueprintHolder::GetBlueprint(LEVEL).get(), &Print());
  EXPECT_EQ(Count(BlockType::end), 0);

  ClickButton("Kind:end");
  Click(FreeCell(0));
  // This time through the button, so both the key and the button are seen to reach the save.
  ClickButton("Save");
  EXPECT_EQ(said, "Editor/Saved");
  ASSERT_TRUE(std::filesystem::exists(file));
  // Reads the file back and compares two blueprints written the same way, so a difference in the
  // file's layout alone would not count.
  auto written = LevelJson::ReadBlueprint(ReadWholeFile(file).value_or(""));
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(LevelJson::Write(*written), LevelJson::Write(Print()));
  EXPECT_FALSE(Editor().hasUnsavedChanges());
  (void)game;
}

TEST_F(LevelEditorTest, WinningWhileTestingReturnsToEditing) {
  GameDriver& game = Open();
  std::vector<bool> states;
  // Records each change of state, so the comparison further down also catches a switch that was
  // raised twice.
  Subscription s(InSceneBuilder::OnChangeTestState, [&](bool t) { states.push_back(t); });
  ClickButton("Test");
  EXPECT_TRUE(InSceneBuilder::instance->isTesting());
  EXPECT_FALSE(LevelEditor::instance->gameObject().activeSelf());
  EXPECT_TRUE(std::filesystem::exists(LevelEditor::RecoveryPath()));  // autosaved on test
  // The win is raised only once a living bubble is in play, as it would be in a real test.
  ASSERT_TRUE(game.RunUntil([] { return Bubble::instance && !Bubble::instance->isDead(); }, 300));
  // Raises the event itself, without a shot; the designer's session below wins by playing.
  WinZone::OnWinLevel.Raise();
  // Gives the return to editing time to take effect.
  game.Frames(2);
  EXPECT_FALSE(InSceneBuilder::instance->isTesting());
  EXPECT_TRUE(LevelEditor::instance->gameObject().activeSelf());
  EXPECT_TRUE(Bubble::instance->isDead());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_EQ(GameDriver::Current(), "Builder");

  // Escape stops a test, and only then leaves the editor.
  game.Key(KeyCode::t);
  EXPECT_TRUE(InSceneBuilder::instance->isTesting());
  game.Key(KeyCode::escape);
  EXPECT_FALSE(InSceneBuilder::instance->isTesting());
  EXPECT_EQ(GameDriver::Current(), "Builder");
  game.Key(KeyCode::escape);
  // The second Escape leaves the builder. The checks after it make sure the screen reached is
  // uncovered and has something to click.
  EXPECT_TRUE(game.Settle());
  EXPECT_NE(GameDriver::Current(), "Builder");
  EXPECT_TRUE(GameDriver::Uncovered());
  EXPECT_FALSE(GameDriver::Clickables().empty());
}

TEST_F(LevelEditorTest, PanAndZoomMoveTheView) {
  GameDriver& game = Open();
  Vector3 p0 = Cam().transform().position();
  float size0 = Cam().orthographicSize;
  // A drag of 100 pixels to the right. The camera goes left by more than half a unit, so the level
  // appears to move with the pointer.
  Vector2 a{270, 600}, b{370, 600};
  game.Frame({MouseEvent(SDL_MOUSEMOTION, a)});
  game.Frame({MouseEvent(SDL_MOUSEBUTTONDOWN, a, SDL_BUTTON_RIGHT)});
  game.Frame({MouseEvent(SDL_MOUSEMOTION, b)});
  game.Frame({MouseEvent(SDL_MOUSEBUTTONUP, b, SDL_BUTTON_RIGHT)});
  EXPECT_LT(Cam().transform().position().x, p0.x - 0.5f);  // the world follows the pointer
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Both the whole and the precise amount are set, so the result does not depend on which one the
  // input code reads. Positive is away from the user, which zooms in and makes the orthographic
  // size smaller.
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2;
  game.Frame({wheel});
  EXPECT_LT(Cam().orthographicSize, size0);
}

TEST_F(LevelEditorTest, UnsavedWorkIsOfferedBackAfterAnUncleanEnd) {
  Open();
  Editor().SetBlockType(BlockType::deadly);
  Editor().ApplyAt(FreeCell(0));
  Editor().ApplyAt(FreeCell(1));
  // Taken before the restart, to compare with what the recovery copy brings back.
  const std::string edited = Json();
  // A fresh run, the registry holding the level as packaged: the offer shows and takes the input
  // until answered.
  ASSERT_NO_FATAL_FAILURE(RestartWithTheRecoveryWaiting());
  ASSERT_NE(InSceneBuilder::instance, nullptr);
  ASSERT_TRUE(InSceneBuilder::instance->restorePanel->activeSelf());
  // While the offer is open the builder does not own the input, so painting has to wait for the
  // answer.
  EXPECT_FALSE(InSceneBuilder::instance->OwnsInput());
  ClickButton("RestoreYes");
  EXPECT_FALSE(InSceneBuilder::instance->restorePanel->activeSelf());
  EXPECT_EQ(Json(), edited);
}

// The offer answers keys too: Return restores (the focus starts there), Right then Return
// discards; the frame shows which answer is chosen.
TEST_F(LevelEditorTest, TheRestoreOfferIsAnsweredByKeys) {
  // The keys are pressed in order; `restored` says whether the edited or the packaged level is
  // expected afterwards.
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    bool restored;
  };
  const Case cases[] = {{"return", {KeyCode::returnKey}, true}, {"right, return", {KeyCode::rightArrow, KeyCode::returnKey}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // Taken before the edit, as this is the text expected when the offer is turned down.
    const std::string packaged = Json();
    Editor().SetBlockType(BlockType::deadly);
    Editor().ApplyAt(FreeCell(0));
    const std::string edited = Json();
    ASSERT_NO_FATAL_FAILURE(RestartWithTheRecoveryWaiting());
    ASSERT_TRUE(InSceneBuilder::instance->restorePanel->activeSelf());
    for (KeyCode k : c.keys) {
      _game->Key(k);
      // An extra frame after each key, so the focus has moved to the second answer before Return
      // is pressed.
      _game->Frame();
    }
    EXPECT_FALSE(InSceneBuilder::instance->restorePanel->activeSelf());
    // Either answer has to hand the input back to the builder.
    EXPECT_TRUE(InSceneBuilder::instance->OwnsInput());
    EXPECT_EQ(Json(), c.restored ? edited : packaged);
    // Clears up for the next case: the old game must be gone before Open builds another, a copy
    // left behind could bring up the offer there, and the registry could still hold this level
    // edited. The free cell is kept, as the level is the same.
    _game.reset();
    LevelEditor::DiscardRecovery();
    BlueprintHolder::Reset();
    CurrentLevel::Reset();
  }
}

// A key player sees which answer of the offer a press takes: the focus starts on taking the work
// back, framed, and the arrows move the frame between the answers only.
TEST_F(LevelEditorTest, TheRestoreOfferFramesTheFocusedAnswer) {
  Open();
  Editor().SetBlockType(BlockType::deadly);
  Editor().ApplyAt(FreeCell(0));
  const std::string edited = Json();
  ASSERT_NO_FATAL_FAILURE(RestartWithTheRecoveryWaiting());
  GameObject* offer = InSceneBuilder::instance->restorePanel.Get();
  ASSERT_TRUE(offer && offer->activeSelf());
  Selector* frame = offer->GetComponentInChildren<Selector>();
  ASSERT_NE(frame, nullptr);
  // True when the answer has the focus, the frame is at least half opaque, and the frame's
  // rectangle lies strictly outside the button's on all four sides. A frame drawn on the other
  // answer fails the last test.
  auto framed = [&](const char* answer) {
    GameObject* a = &offer->transform().Find(answer)->gameObject();
    if (ui::EventSystem::current()->currentSelectedGameObject() != a || frame->image->color().a < 0.5f) return false;
    Rect around = frame->GetComponent<ui::RectTransform>()->screenRect();
    Rect control = a->GetComponent<ui::RectTransform>()->screenRect();
    return around.x < control.x && around.x + around.width > control.x + control.width && around.y < control.y &&
           around.y + around.height > control.y + control.height;
  };
  auto press = [&](SDL_Keycode k) {
    _game->Frame({KeyEvent(k, true)});
    _game->Frame({KeyEvent(k, false)});
  };
  // Checked before any key is pressed, so it shows where the focus starts by itself.
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), &offer->transform().Find("RestoreYes")->gameObject());
  press(SDLK_LEFT);  // nothing left of it: the focus stays, and the keyboard is in use
  // Waits instead of checking at once, which leaves the frame time to appear and reach the button.
  EXPECT_TRUE(_game->RunUntil([&] { return framed("RestoreYes"); }, 120));
  press(SDLK_RIGHT);
  EXPECT_TRUE(_game->RunUntil([&] { return framed("RestoreNo"); }, 120));
  // None of these directions may take the focus out of the offer or back to the first answer.
  for (SDL_Keycode k : {SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
    press(k);
    _game->Frames(3);
    EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), &offer->transform().Find("RestoreNo")->gameObject());
  }
  if (const char* d = std::getenv("MULLOOP_SCENE_SHOTS"); d && *d) {
    std::filesystem::create_directories(d);
    Graphics::SaveScreenshot((std::filesystem::path(d) / "editor-restore-offer.png").string());
  }
  // Back to the first answer, so that Return restores the work; had the focus stayed on the
  // second, the text at the end would be the packaged level.
  press(SDLK_LEFT);
  _game->Frames(3);
  press(SDLK_RETURN);
  ASSERT_TRUE(_game->RunUntil([&] { return !offer->activeSelf(); }, 60));
  EXPECT_EQ(Json(), edited);
}

// A run killed at any moment of writing its recovery copy leaves the old copy or the new one.
TEST_F(LevelEditorTest, AKillDuringAutosaveNeverTearsTheRecoveryFile) {
  Open();
  Editor().SetBlockType(BlockType::regular);
  // Forty blocks in rows of eight, going down: i = 9 lands at (1, -1) and i = 39 at (7, -4). They
  // make the copy longer, so a kill is likelier to land while it is being written.
  for (int i = 0; i < 40; ++i) Editor().ApplyAt(FreeCell(i % 8, -(i / 8)));
  // A whole copy exists before the first child starts, so there is an old one to fall back on in
  // the first round.
  ASSERT_TRUE(Editor().WriteRecovery());
  for (int round = 0; round < 6; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child writes without end and does not return into gtest; only the kill stops it.
      for (;;) Editor().WriteRecovery();
    }
    // Waits from 2000 microseconds in the first round to 9500 in the sixth, so the kill lands at
    // different moments of the writing.
    usleep(2000 + round * 1500);
    // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up its file.
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child and makes sure it has ended before the file is read.
    waitpid(child, &status, 0);
    // A copy cut off halfway would not yield its level, so a value here means that a readable copy
    // is in place.
    ASSERT_TRUE(LevelEditor::RecoveryLevel().has_value()) << "round " << round;
    EXPECT_EQ(*LevelEditor::RecoveryLevel(), LEVEL);
  }
  // A copy torn off midway does not stand in the way of the next one.
  ASSERT_TRUE(Editor().WriteRecovery());
  EXPECT_TRUE(LevelEditor::RecoveryLevel().has_value());
}

}  // namespace

namespace {

// A designer's whole session: opens the editor, draws a small room with walls, moves the start
// onto its floor and puts the goal above it, tests it, wins with a real shot, and saves; the level
// checker then passes the user data dir.
TEST_F(LevelEditorTest, ADesignerDrawsTestsWinsAndSavesALevel) {
  GameDriver& game = Open();
  // The room: a floor of five walls, a wall on each side.
  Vector2 floor = FreeCell(0, -4);
  ClickButton("Kind:regular");
  std::vector<Vector2> walls;
  // The floor from left to right and then the right wall upwards, in one stroke, because each cell
  // touches the one before it.
  for (int x = 0; x < 5; ++x) walls.push_back(floor + Vector2{static_cast<float>(x), 0});
  for (int y = 1; y < 6; ++y) walls.push_back(floor + Vector2{4, static_cast<float>(y)});
  Drag(walls);
  std::vector<Vector2> left;
  // The left wall is a stroke of its own, so the button is up while the pointer crosses the room.
  for (int y = 1; y < 6; ++y) left.push_back(floor + Vector2{0, static_cast<float>(y)});
  Drag(left);
  // Both in the middle column, with the goal three cells above the start, so a shot straight up
  // meets it.
  Vector2 start = floor + Vector2{2, 1}, goal = floor + Vector2{2, 4};
  ClickButton("Kind:start");
  Click(start);
  ClickButton("Kind:end");
  Click(goal);
  // The level already had a start and a goal. Counts of one show that both were moved and not
  // added a second time.
  ASSERT_EQ(Count(BlockType::start), 1);
  ASSERT_EQ(Count(BlockType::end), 1);
  ASSERT_EQ(Editor().TileAt(start, false)->blockType, BlockType::start);
  ASSERT_EQ(Editor().TileAt(goal, false)->blockType, BlockType::end);
  MaybeSaveShot("editor");

  bool won = false;
  Subscription onWin(WinZone::OnWinLevel, [&] { won = true; });
  ClickButton("Test");
  ASSERT_TRUE(InSceneBuilder::instance->isTesting());
  ASSERT_TRUE(game.RunUntil([] { return Bubble::instance && !Bubble::instance->isDead(); }, 300));
  // Leaves the new bubble some time before the shot.
  game.Frames(30);
  // Aim: a drag straight up, and the bubble flies up into the goal.
  Vector2 from{Screen::width() * 0.5f, Screen::height() * 0.5f};
  game.Frame({MouseEvent(SDL_MOUSEMOTION, from)});
  game.Frame({MouseEvent(SDL_MOUSEBUTTONDOWN, from)});
  // Ten moves of 15 pixels add up to 150, the point where the button is then released, so the
  // release does not change the aim.
  for (int i = 1; i <= 10; ++i) game.Frame({MouseEvent(SDL_MOUSEMOTION, from + Vector2{0, 15.0f * i})});
  game.Frame({MouseEvent(SDL_MOUSEBUTTONUP, from + Vector2{0, 150})});
  // A few frames of flight, so the picture shows the bubble under way.
  game.Frames(8);
  MaybeSaveShot("editor-testing");
  // The event has to come from the flight itself this time; the wait after it covers the way back
  // to editing.
  ASSERT_TRUE(game.RunUntil([&] { return won; }, 600));
  ASSERT_TRUE(game.RunUntil([] { return !InSceneBuilder::instance->isTesting(); }, 120));
  EXPECT_TRUE(LevelEditor::instance->gameObject().activeSelf());

  std::string said;
  // Subscribed only now, so the message checked is the one from this save.
  Subscription s(LevelEditor::OnMessage, [&](const std::string& term) { said = term; });
  Chord(SDLK_s, {SDLK_LCTRL});
  EXPECT_EQ(said, "Editor/Saved");
  std::ostringstream out;
  // Zero means the checker found nothing to object to; its report is printed only if the check
  // fails.
  EXPECT_EQ(LevelChecker::Run(Paths::UserDataDir(), out), 0) << out.str();
}

}  // namespace

namespace {

// The status line's tool text, found beside the palette.
engine::ui::LocalizedText& StatusTool(EditorStatus** statusOut = nullptr) {
  // The status line is found by its place beside the palette: the part of the button's path before
  // "/Palette/" is kept and "/Status" added, so "X/Palette/Kind:regular" leads to "X/Status".
  std::optional<GameDriver::Clickable> kind;
  for (const GameDriver::Clickable& c : GameDriver::Clickables())
    if (c.path.find("/Palette/Kind:regular") != std::string::npos) kind = c;
  // The function returns a reference, so gtest's fatal assertions cannot be used here.
  EXPECT_TRUE(kind.has_value());
  std::string content = kind->path.substr(0, kind->path.find("/Palette/"));
  GameObject* o = GameDriver::Find(kind->scene, content + "/Status");
  EXPECT_NE(o, nullptr);
  EditorStatus* status = o->GetComponent<EditorStatus>();
  if (statusOut) *statusOut = status;
  return *status->tool.Get();
}

TEST_F(LevelEditorTest, RestingOnAPaletteButtonNamesItsKindAndLeavingGivesBackTheTool) {
  GameDriver& game = Open();
  EditorStatus* status = nullptr;
  engine::ui::LocalizedText& tool = StatusTool(&status);
  ASSERT_NE(status, nullptr);
  // The term is the key of the text and this is what the player reads; both are checked, since a
  // right key could still show the wrong words.
  engine::ui::Text& shown = *tool.GetComponent<engine::ui::Text>();
  // A point in the level view, off the palette, where the pointer rests on no button.
  Vector2 away = Screen(FreeCell());
  ASSERT_EQ(tool.term(), "Editor/Tool/Block");
  struct Case {
    BlockType kind;
    const char* english;
  };
  for (Case c : {Case{BlockType::regular, "Ground"}, Case{BlockType::spikeEdges, "Spikes"}, Case{BlockType::start, "Start"},
                 Case{BlockType::current, "Current"}, Case{BlockType::powerNograv, "Floating power drop"}}) {
    std::optional<Vector2> at;
    for (const GameDriver::Clickable& b : GameDriver::Clickables())
      if (b.path.ends_with(std::string("Kind:") + BlockTypes::Name(c.kind))) at = b.centre;
    ASSERT_TRUE(at.has_value()) << BlockTypes::Name(c.kind);
    // Moves the pointer without pressing, so the name changes while the selected block stays as it
    // was.
    game.Frame({MouseEvent(SDL_MOUSEMOTION, *at)});
    EXPECT_EQ(tool.term(), EditorScene::KindTerm(c.kind));
    // Compared with words written out here, so the test does not just repeat the lookup it checks.
    EXPECT_EQ(shown.text(), c.english);
    EXPECT_EQ(status->kind->sprite, EditorScene::KindSprite(c.kind));
    game.Frame({MouseEvent(SDL_MOUSEMOTION, away)});
    EXPECT_EQ(tool.term(), "Editor/Tool/Block");
    EXPECT_EQ(status->kind->sprite, EditorScene::KindSprite(Editor().selectedBlockType()));
  }
  // In another language the name follows it.
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("fr"));
  std::optional<Vector2> floating;
  for (const GameDriver::Clickable& b : GameDriver::Clickables())
    if (b.path.ends_with("Kind:powerNograv")) floating = b.centre;
  ASSERT_TRUE(floating.has_value());
  game.Frame({MouseEvent(SDL_MOUSEMOTION, *floating)});
  game.Frame();
  EXPECT_EQ(shown.text(), "Goutte d'énergie flottante");
  MaybeSaveShot("editor-palette-name");
  // TearDown does not reset the language, so the test puts it back itself.
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("en"));
  game.Frame({MouseEvent(SDL_MOUSEMOTION, away)});
  // With another tool, leaving gives back that tool's text; the erase buttons name nothing.
  ClickButton("Erase");
  EXPECT_EQ(tool.term(), "Editor/Tool/Erase");
  game.Frame({MouseEvent(SDL_MOUSEMOTION, away)});
  EXPECT_EQ(tool.term(), "Editor/Tool/Erase");
  // Erasing has no kind of block to show, so the picture is empty.
  EXPECT_EQ(status->kind->sprite, nullptr);
  ClickButton("Kind:ice");  // clicked while resting on it: the name stays until the pointer leaves
  EXPECT_EQ(tool.term(), "Editor/Kind/ice");
  game.Frame({MouseEvent(SDL_MOUSEMOTION, away)});
  // Choosing a kind has also switched from erasing back to placing blocks, so this text is the
  // block tool's and no longer the eraser's.
  EXPECT_EQ(tool.term(), "Editor/Tool/Block");
}

TEST_F(LevelEditorTest, APadSelectionOnAPaletteButtonNamesItsKindUntilItMovesOff) {
  GameDriver& game = Open();
  engine::ui::LocalizedText& tool = StatusTool();
  std::optional<GameDriver::Clickable> ice;
  for (const GameDriver::Clickable& b : GameDriver::Clickables())
    if (b.path.ends_with("Kind:ice")) ice = b;
  ASSERT_TRUE(ice.has_value());
  GameObject* iceButton = GameDriver::Find(ice->scene, ice->path);
  ASSERT_NE(iceButton, nullptr);
  // Puts the selection on the button directly; the pad only has to move it on from there.
  engine::ui::EventSystem::current()->SetSelectedGameObject(iceButton);
  game.Frame();
  EXPECT_EQ(tool.term(), "Editor/Kind/ice");
  // The pad moves the selection along the row: the neighbour's name follows it.
  game.PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  GameObject* now = engine::ui::EventSystem::current()->currentSelectedGameObject();
  ASSERT_NE(now, nullptr);
  ASSERT_NE(now, iceButton);
  ToolsButton* next = now->GetComponent<ToolsButton>();
  ASSERT_NE(next, nullptr);
  // The expected name comes from the button the selection reached, so the test holds whatever the
  // order of the palette.
  EXPECT_EQ(tool.term(), EditorScene::KindTerm(next->blockType));
  // The pointer resting elsewhere wins; once it leaves, the selection's name is back.
  std::optional<Vector2> saw;
  for (const GameDriver::Clickable& b : GameDriver::Clickables())
    if (b.path.ends_with("Kind:deadlyTravel")) saw = b.centre;
  ASSERT_TRUE(saw.has_value());
  game.Frame({MouseEvent(SDL_MOUSEMOTION, *saw)});
  EXPECT_EQ(tool.term(), "Editor/Kind/deadlyTravel");
  game.Frame({MouseEvent(SDL_MOUSEMOTION, Screen(FreeCell()))});
  // The selection was not moved by the pointer, so its name returns without another press on the
  // pad.
  EXPECT_EQ(tool.term(), EditorScene::KindTerm(next->blockType));
  // The background tool hides the palette: its text is the tool's, whatever was selected.
  ClickButton("BackgroundTool");
  EXPECT_EQ(tool.term(), "Editor/Tool/Background");
}

TEST_F(LevelEditorTest, EveryKindOfThePaletteHasADistinctNameInEachLanguage) {
  Open();
  // English comes last, so the language is back to it when the test ends.
  for (const char* lang : {"de", "fr", "en"}) {
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(lang));
    std::set<std::string> seen;
    for (const EditorScene::PaletteEntry& e : EditorScene::PALETTE) {
      std::string term = EditorScene::KindTerm(e.kind);
      EXPECT_TRUE(LocalizationManager::HasTerm(term, lang)) << lang << " " << term;
      std::optional<std::string> name = LocalizationManager::GetTranslation(term);
      ASSERT_TRUE(name.has_value()) << lang << " " << term;
      EXPECT_FALSE(name->empty()) << lang << " " << term;
      // insert reports false for a name already in the set, which means two kinds share it in this
      // language.
      EXPECT_TRUE(seen.insert(*name).second) << lang << " names two kinds " << *name;
    }
  }
}

// Works on decorations, with a single small set put in place of the editor's own where a test
// calls Prepare.
class BackgroundTest : public LevelEditorTest {
 protected:
  static BackgroundSetSO SetOf(int n) {
    BackgroundSetSO set;
    // Alternates two pictures, starting with "key", so neighbours differ and a sprite taken one
    // place off is noticed.
    for (int i = 0; i < n; ++i) set.sprites.push_back(BlockArt::Load(i % 2 ? "gem" : "key"));
    return set;
  }
  // The level's decoration records and the world's set, built again.
  GameObject* Prepare(int records, int sprites) {
    Background& bg = *Background::instance;
    // Replaces the editor's sets with one, which a test that needs the real sets must avoid by not
    // calling Prepare.
    bg.backgroundSets = {SetOf(sprites)};
    // Made once and reused by later calls in the same test.
    if (!_default) _default = GameObject::Create("Default");
    bg.defaultBackground = _default;
    Print().backgroundElements.clear();
    // Each record's x is its index, so an element's position tells which record it came from.
    for (int i = 0; i < records; ++i)
      Print().backgroundElements.push_back(std::make_shared<BackgroundElementData>(
          Vector2{static_cast<float>(i), 1}, QuaternionData{0, 0, 0, 1}, false, false, true));
    // Comes last, because the elements are rebuilt from the records and the set prepared above.
    bg.Regenerate();
    return _default;
  }
  GameObject* _default = nullptr;
};

TEST_F(BackgroundTest, TheBlueprintsRecordsPickTheSetsSpritesOrTheDefaultBackdropShows) {
  Open();
  ASSERT_NE(Background::instance, nullptr);
  struct Case {
    int records, sprites;
    std::size_t shown;
    bool defaultShown;
  };
  // The number shown is the smaller of records and sprites: 4 records with 2 sprites show 2, and 3
  // records with none show 0. The default backdrop appears only when that number is 0.
  for (Case c : {Case{2, 5, 2, false}, Case{0, 5, 0, true}, Case{4, 2, 2, false}, Case{3, 0, 0, true}}) {
    GameObject* d = Prepare(c.records, c.sprites);
    EXPECT_EQ(Background::instance->elements().size(), c.shown) << c.records << " " << c.sprites;
    EXPECT_EQ(d->activeSelf(), c.defaultShown) << c.records << " " << c.sprites;
    EXPECT_EQ(Print().backgroundElements.size(), static_cast<std::size_t>(c.records));  // kept beyond the set
  }
  Prepare(2, 5);
  BackgroundElement* second = Background::instance->elements()[1].Get();
  EXPECT_EQ(second->spriteRenderer->sprite, Background::instance->GetCurrentBackgroundSet()->sprites[1]);
  // Each element is drawn one step above the one before it, so the order of the records is the
  // order of drawing.
  EXPECT_EQ(second->spriteRenderer->sortingOrder, Background::instance->elements()[0]->spriteRenderer->sortingOrder + 1);
  EXPECT_FLOAT_EQ(second->transform().localPosition().x, 1);
}

TEST_F(BackgroundTest, SelectingBeyondTheRecordsAddsHiddenOnesAtTheOrigin) {
  Open();
  Prepare(1, 5);
  // Index 3 needs four records and only one exists, so three are added. Merely selecting must not
  // make anything visible, hence their hidden state.
  BackgroundElement* e = Editor().SelectBackgroundElement(3);
  ASSERT_EQ(Print().backgroundElements.size(), 4u);
  for (int i = 1; i < 4; ++i) {
    const auto& r = *Print().backgroundElements[static_cast<std::size_t>(i)];
    EXPECT_FALSE(r.isActive);
    EXPECT_EQ(r.localPosition.x, 0);
    EXPECT_EQ(r.localPosition.y, 0);
  }
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, Background::instance->elements()[3].Get());
  EXPECT_FALSE(e->spriteRenderer->enabled());
  e->SetActive(true);
  EXPECT_TRUE(e->spriteRenderer->enabled());

  // Two turns add up to 20 degrees, both in the element's own angle and in the transform that is
  // drawn.
  e->Rotate(10);
  e->Rotate(10);
  EXPECT_NEAR(e->angle(), 20, 1e-3);
  EXPECT_NEAR(e->transform().localRotation(), 20, 1e-3);
  e->FlipX();
  // The flip has to reach the record, which is saved, as well as the renderer, which is seen.
  EXPECT_TRUE(Print().backgroundElements[3]->isFlippedX);
  EXPECT_TRUE(e->spriteRenderer->flipX);
}

TEST_F(BackgroundTest, TheToolPanelShowsAtMostEighteenButtonsAndADragMovesTheSelection) {
  GameDriver& game = Open();
  // Buttons are capped at 18, and fewer sprites give as many buttons as there are sprites. Going
  // from 25 down to 5 also shows that Init replaces the old buttons and does not add to them.
  for (auto [sprites, buttons] : {std::pair{25, 18u}, std::pair{5, 5u}, std::pair{0, 0u}}) {
    Prepare(0, sprites);
    InSceneBuilder::instance->bgToolsManager->Init();
    EXPECT_EQ(InSceneBuilder::instance->bgToolsManager->buttons().size(), buttons);
  }
  Prepare(0, 5);
  InSceneBuilder::instance->bgToolsManager->Init();
  MaybeSaveShot("editor-background-empty");
  ClickButton("BackgroundTool");
  EXPECT_EQ(Editor().state(), LevelEditor::State::background);
  // The number in the name counts from zero, so this is record 2. No records exist yet, so
  // choosing it creates 0 to 2, hidden at the origin.
  ClickButton("Decoration2");
  BackgroundElement* e = Editor().selectedBackgroundElement();
  ASSERT_NE(e, nullptr);
  ClickButton("BgShow");
  EXPECT_TRUE(e->GetActive());
  Vector2 a{270, 600}, b{370, 650};
  game.Frame({MouseEvent(SDL_MOUSEMOTION, a)});
  game.Frame({MouseEvent(SDL_MOUSEBUTTONDOWN, a)});
  // Four equal moves of 25 pixels across and 12.5 up.
  for (int i = 1; i <= 4; ++i) game.Frame({MouseEvent(SDL_MOUSEMOTION, a + (b - a) * (i / 4.0f))});
  game.Frame({MouseEvent(SDL_MOUSEBUTTONUP, b)});
  // The decoration started at the origin, so its position must equal the distance dragged in world
  // units. Jumping to the pointer when grabbed would give a different result.
  Vector3 wa = Cam().ScreenToWorldPoint({a.x, a.y, 0}), wb = Cam().ScreenToWorldPoint({b.x, b.y, 0});
  EXPECT_NEAR(Print().backgroundElements[2]->localPosition.x, wb.x - wa.x, 0.05f);
  EXPECT_NEAR(Print().backgroundElements[2]->localPosition.y, wb.y - wa.y, 0.05f);
  MaybeSaveShot("editor-background-drag");

  // Undo takes back the drag (one step), then the shown decoration; redo brings both again.
  ClickButton("BgFlipX");
  const std::string edited = LevelJson::Write(Print()).value_or("");
  // Three undos go back over the flip, the drag and the showing, in that order; the four moves of
  // the drag count as one step.
  ASSERT_TRUE(Editor().Undo());
  EXPECT_FALSE(Print().backgroundElements[2]->isFlippedX);
  EXPECT_FALSE(e->spriteRenderer->flipX);
  ASSERT_TRUE(Editor().Undo());
  EXPECT_NEAR(Print().backgroundElements[2]->localPosition.x, 0, 1e-6f);
  EXPECT_NEAR(e->transform().localPosition().x, 0, 1e-6f);
  ASSERT_TRUE(Editor().Undo());
  EXPECT_FALSE(Print().backgroundElements[2]->isActive);
  EXPECT_FALSE(e->spriteRenderer->enabled());
  while (Editor().Redo()) {}
  EXPECT_EQ(LevelJson::Write(Print()).value_or(""), edited);
  EXPECT_TRUE(e->spriteRenderer->enabled());
  EXPECT_TRUE(e->spriteRenderer->flipX);
  ClickButton("BlockTool");
  EXPECT_EQ(Editor().state(), LevelEditor::State::block);
}

TEST_F(BackgroundTest, EachWorldHasItsOwnDecorationsAndOtherWorldsShareTheSky) {
  Open();
  Background& bg = *Background::instance;
  // A reference to the live sets, so this test must not call Prepare, which would replace them.
  const std::vector<BackgroundSetSO>& sets = bg.backgroundSets;  // as the editor's rig made them
  // World 10 is read by its index below, and the last set serves as the shared sky.
  ASSERT_GT(sets.size(), 10u);
  const BackgroundSetSO& sky = sets.back();
  ASSERT_FALSE(sky.sprites.empty());
  std::set<const Sprite*> firsts;
  for (int world : WorldPalette::Worlds()) {
    const BackgroundSetSO& set = sets[static_cast<std::size_t>(world)];
    EXPECT_GE(set.sprites.size(), 7u) << "world " << world;  // every drawing of the set loaded
    EXPECT_LE(set.sprites.size(), 18u) << "world " << world;
    for (const SpritePtr& sprite : set.sprites) {
      ASSERT_NE(sprite, nullptr) << "world " << world;
      EXPECT_GT(sprite->size().x, 0) << "world " << world;
    }
    // Compares the first sprite by address, so two worlds that share it fail here.
    EXPECT_TRUE(firsts.insert(set.sprites.front().get()).second) << "world " << world << " repeats another's set";
    EXPECT_NE(set.sprites.front(), sky.sprites.front()) << "world " << world;
  }
  EXPECT_EQ(sets[7].sprites, sky.sprites);
  struct Case {
    int world;
    const BackgroundSetSO* expected;
  };
  // Worlds 2 and 10 have sets of their own. World 8 has none, 57 lies past the end and -1 is no
  // index at all, and these three get the sky.
  for (Case c : {Case{2, &sets[2]}, Case{10, &sets[10]}, Case{8, &sky}, Case{57, &sky}, Case{-1, &sky}}) {
    // The number is copied into the function, because it outlives the loop variable.
    bg.currentWorld = [w = c.world] { return w; };
    bg.Regenerate();
    ASSERT_NE(bg.GetCurrentBackgroundSet(), nullptr);
    EXPECT_EQ(bg.GetCurrentBackgroundSet()->sprites, c.expected->sprites) << "world " << c.world;
  }
  // Takes the override away again once the cases are done.
  bg.currentWorld = nullptr;
}

TEST_F(BackgroundTest, TheWorldsDecorationsSitFadedBehindTheLevelInTheToolPanel) {
  // Each world's first level shows that world's own set; world 1's picture is the one in docs.
  for (int world : {1, 0, 2, 3, 6, 10}) {
    // The old game has to be gone before Open builds the next, and the free cell was found in
    // another level.
    _game.reset();
    _free.reset();
    GameDriver& game = Open(LevelInfo{world, 0});
    Background& bg = *Background::instance;
    const BackgroundSetSO* set = bg.GetCurrentBackgroundSet();
    ASSERT_NE(set, nullptr);
    // Compares addresses, so the set in use must be the world's own and not one with equal
    // contents.
    ASSERT_EQ(set, &bg.backgroundSets[static_cast<std::size_t>(world)]) << "world " << world;
    // One of each decoration, spread over the view above the panel.
    Print().backgroundElements.clear();
    for (std::size_t i = 0; i < set->sprites.size(); ++i) {
      // Four to a row, 120 pixels apart, with rows 150 apart going up: i = 5 lands at (210, 710).
      // The division of i by 4 is a whole-number one, which gives the row.
      Vector2 at{90.0f + (i % 4) * 120.0f, 560.0f + (i / 4) * 150.0f};
      Vector3 w = Cam().ScreenToWorldPoint({at.x, at.y, 0});
      Print().backgroundElements.push_back(std::make_shared<BackgroundElementData>(
          Vector2{w.x, w.y}, QuaternionData{0, 0, 0, 1}, i % 3 == 1, false, true));
    }
    bg.Regenerate();
    ClickButton("BackgroundTool");
    ASSERT_EQ(InSceneBuilder::instance->bgToolsManager->buttons().size(), set->sprites.size()) << "world " << world;
    for (std::size_t i = 0; i < set->sprites.size(); ++i)
      EXPECT_EQ(InSceneBuilder::instance->bgToolsManager->buttons()[i]->image->sprite, set->sprites[i]) << "world " << world;
    // Starts at 0, so the decorations must lie below 0 even if each block is drawn higher than
    // that.
    int lowestBlock = 0;
    for (SpriteRenderer* r : Section().gameObject().GetComponentsInChildren<SpriteRenderer>())
      lowestBlock = std::min(lowestBlock, r->sortingOrder);
    ASSERT_EQ(bg.elements().size(), set->sprites.size());
    for (const Ref<BackgroundElement>& e : bg.elements()) {
      EXPECT_LT(e->spriteRenderer->color.a, 0.6f);
      EXPECT_LT(e->spriteRenderer->sortingOrder, lowestBlock);
    }
    // Counted from zero, so the set needs at least five sprites.
    ClickButton("Decoration4");
    BackgroundElement* chosen = Editor().selectedBackgroundElement();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->spriteRenderer->sprite, set->sprites[4]);
    game.Frames(2);
    // World 1 gets the name without a number.
    MaybeSaveShot(world == 1 ? "editor-background" : "editor-background-world" + std::to_string(world));
  }
}

}  // namespace
