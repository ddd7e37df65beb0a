// Keys and pads on the level selection, in the real game from its first scene: every control of
// the screen is reached, the level walk keeps its rules, and the focus is never left on nothing.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "level/BlueprintHolder.h"
#include "menus/LevelButton.h"
#include "menus/LevelInfoDisplay.h"
#include "menus/Selector.h"
#include "platform/DeveloperMode.h"
#include "platform/FeaturesManager.h"

using namespace engine;

namespace {

enum class Dir { left, right, up, down };

// One way of pushing and confirming: the arrow keys and Return, the pad's d-pad or its stick and "A".
enum class Device { keys, dpad, stick };

class LevelSelectNavigationTest : public MenuTest, public testing::WithParamInterface<Device> {
 public:
  void TearDown() override {
    DeveloperMode::isDevMode = false;
    FeaturesManager::SetOverrides({});
    MenuTest::TearDown();
  }
  void OpenSelection(int wonLevels) {
    CompleteLevelsBefore(wonLevels);
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    ASSERT_TRUE(Click("Menu", "Play"));
    ASSERT_TRUE(SettleIn("LevelSelect"));
  }
  void Push(Dir d) {
    switch (GetParam()) {
      case Device::keys: KeyPush(d); break;
      case Device::dpad: PadPush(d); break;
      case Device::stick: Stick(d); break;
    }
  }
  void Confirm() {
    if (GetParam() == Device::keys)
      Key(KeyCode::returnKey);
    else
      PadPress(GamepadButton::a);
    Frames(2);
  }
  void KeyPush(Dir d) {
    KeyCode keys[] = {KeyCode::leftArrow, KeyCode::rightArrow, KeyCode::upArrow, KeyCode::downArrow};
    Key(keys[static_cast<int>(d)]);
    Frames(2);
  }
  void PadPush(Dir d) {
    GamepadButton pads[] = {GamepadButton::dpadLeft, GamepadButton::dpadRight, GamepadButton::dpadUp,
                            GamepadButton::dpadDown};
    PadPress(pads[static_cast<int>(d)]);
    Frames(2);
  }
  void Stick(Dir d) {
    Vector2 v[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    StickPush(v[static_cast<int>(d)]);
  }
  static LevelInfo Selected() {
    LevelButton* b = LevelButton::selectedLevelButton();
    return b ? b->levelInfo() : LevelInfo{-1, -1};
  }
  // The focused object is a live control of the level selection that can take the focus.
  static bool FocusOnTheScreen() {
    ui::EventSystem* es = ui::EventSystem::current();
    GameObject* g = es ? es->currentSelectedGameObject() : nullptr;
    Scene* scene = SceneManager::GetSceneByName("LevelSelect");
    return g && scene && g->scene() == scene && EventSystemHelper::CanTakeFocus(g);
  }
};

TEST_P(LevelSelectNavigationTest, EveryControlIsReachedAndTheLevelWalkKeepsItsRules) {
  OpenSelection(3);
  ASSERT_EQ(SelectedName(), "Level 1-3");
  // Where each push leads from where the focus is, and the level selected then. One world page:
  // sideways from the levels leads off them; the challenge toggle shows on won levels only.
  const struct {
    Dir push;
    const char* focus;
    LevelInfo selected;
  } steps[] = {
      {Dir::left, "Back", {1, 3}},         {Dir::right, "CreateWorld", {1, 3}}, {Dir::left, "Back", {1, 3}},
      {Dir::down, "Level 1-3", {1, 3}},    {Dir::right, "PlayLevel", {1, 3}},   {Dir::left, "PlayLevel", {1, 3}},
      {Dir::up, "Level 1-3", {1, 3}},      {Dir::down, "Level 1-3", {1, 3}},    {Dir::up, "Level 1-2", {1, 2}},
      {Dir::right, "PlayLevel", {1, 2}},   {Dir::left, "Toggle", {1, 2}},       {Dir::right, "PlayLevel", {1, 2}},
      {Dir::up, "Level 1-2", {1, 2}},      {Dir::up, "Level 1-1", {1, 1}},      {Dir::left, "Back", {1, 1}},
      {Dir::up, "Back", {1, 1}},           {Dir::right, "CreateWorld", {1, 1}}, {Dir::down, "Level 1-1", {1, 1}},
  };
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << i++ << " to " << s.focus);
    Push(s.push);
    EXPECT_EQ(SelectedName(), s.focus);
    EXPECT_EQ(Selected(), s.selected);
    EXPECT_EQ(CurrentLevel::levelInfo().worldNum, 1);
    if (i == 2 && GetParam() == Device::keys) {  // the frame settled on the top-right button
      Frames(40);
      MaybeSaveShot("level-select-focus-create-world");
    }
  }
  // Confirm on Play plays the selected level (replay: it is won).
  Push(Dir::right);
  ASSERT_EQ(SelectedName(), "PlayLevel");
  Confirm();
  ASSERT_TRUE(RunUntil([] { return Current() == "Level" || Current() == "LevelBase"; }, 600)) << Current();
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 1}));
  EXPECT_EQ(CurrentLevel::playType, PlayType::replay);
}

TEST_P(LevelSelectNavigationTest, BackIsReachedAndLeavesForTheMenu) {
  OpenSelection(3);
  Push(Dir::left);
  ASSERT_EQ(SelectedName(), "Back");
  Confirm();
  ASSERT_TRUE(SettleIn("Menu"));
  EXPECT_TRUE(CanvasShown("Menu"));
  EXPECT_FALSE(CanvasShown("LevelSelect"));
}

TEST_P(LevelSelectNavigationTest, InDeveloperModeTheFocusStartsOnBackAndReachesTheEditingButtons) {
  DeveloperMode::isDevMode = true;
  OpenSelection(3);
  // No level is selected in developer mode: the focus waits on Back, the panel asks for a level.
  EXPECT_EQ(Selected(), (LevelInfo{-1, -1}));
  EXPECT_EQ(SelectedName(), "Back");
  auto* panel = FindComponent<LevelInfoDisplay>("LevelSelect");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->showsNothing());
  EXPECT_FALSE(panel->playButton->gameObject().activeSelf());
  // Into the levels: a level of the page in view (the current one there) is selected and shown.
  Push(Dir::down);
  LevelInfo entered = Selected();
  ASSERT_GE(entered.worldNum, 0);
  EXPECT_EQ(SelectedName(), "Level " + std::to_string(entered.worldNum) + "-" + std::to_string(entered.levelNum));
  EXPECT_FALSE(panel->showsNothing());
  EXPECT_TRUE(panel->playButton->gameObject().activeSelf());
  // Sideways through the worlds to the last page, then on into the level's editing buttons.
  for (int i = 0; i < 20 && SelectedName().rfind("Level ", 0) == 0; ++i) Push(Dir::right);
  ASSERT_EQ(SelectedName(), "LevelLeft");
  LevelInfo last = Selected();
  const char* ring[] = {"WorldLeft", "LevelDuplicate", "LevelNew", "WorldNew", "LevelRemove", "WorldRight", "LevelRight",
                        "PlayLevel"};
  for (const char* name : ring) {
    Push(Dir::right);
    EXPECT_EQ(SelectedName(), name);
  }
  // Back along them to the duplicate button, and pressed: the level is copied, the page redrawn,
  // and the focus, whose button went with the redraw, is on the screen again.
  for (int i = 0; i < 6; ++i) Push(Dir::left);
  ASSERT_EQ(SelectedName(), "LevelDuplicate");
  int count = BlueprintHolder::LevelCountOf(last.worldNum);
  Confirm();
  Frames(5);
  EXPECT_EQ(BlueprintHolder::LevelCountOf(last.worldNum), count + 1);
  EXPECT_TRUE(FocusOnTheScreen()) << SelectedName();
  Push(Dir::down);
  EXPECT_TRUE(FocusOnTheScreen()) << SelectedName();
  EXPECT_NE(LevelButton::selectedLevelButton(), nullptr);
}

TEST_P(LevelSelectNavigationTest, TheTopRightButtonsInARowAndOnlyThoseThatCanBeUsed) {
  // Both special levels switched on; world 1 won, so the Valentine's levels are open, while the
  // console's bonus level (none ships) cannot be used and is passed over.
  ASSERT_EQ(FeaturesManager::SetOverrides({{"showSonyLevel", true}, {"enableValentinesLevels", true}}), "");
  OpenSelection(16);
  ASSERT_NE(FindIn("LevelSelect", "SonyLevel"), nullptr);
  ASSERT_TRUE(FindIn("LevelSelect", "SonyLevel")->activeInHierarchy());
  LevelInfo start = Selected();
  ASSERT_GE(start.worldNum, 1);
  // Left leads off the levels from the first page only: walk there first.
  for (int i = 0; i < 4 && SelectedName() != "Back"; ++i) Push(Dir::left);
  ASSERT_EQ(SelectedName(), "Back");
  const struct {
    Dir push;
    const char* focus;
  } steps[] = {{Dir::right, "CreateWorld"}, {Dir::right, "ValentinesLevels"}, {Dir::right, "ValentinesLevels"},
               {Dir::up, "ValentinesLevels"},  {Dir::left, "CreateWorld"},      {Dir::left, "Back"}};
  for (const auto& s : steps) {
    Push(s.push);
    EXPECT_EQ(SelectedName(), s.focus);
  }
  // Down from the top right comes back to a level of the page in view.
  Push(Dir::right);
  Push(Dir::right);
  Push(Dir::down);
  EXPECT_EQ(SelectedName().rfind("Level ", 0), 0u) << SelectedName();
  EXPECT_NE(LevelButton::selectedLevelButton(), nullptr);
}

std::string DeviceName(const testing::TestParamInfo<Device>& info) {
  switch (info.param) {
    case Device::keys: return "keys";
    case Device::dpad: return "dpad";
    case Device::stick: return "stick";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Devices, LevelSelectNavigationTest, testing::Values(Device::keys, Device::dpad, Device::stick),
                         DeviceName);

}  // namespace
