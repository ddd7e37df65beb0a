/*
 * Checks how keys and gamepads move the selection between controls, submit and cancel. Tests lay
 * out buttons on a grid, select one by name, send input and compare the name of the object
 * selected afterwards. Input takes effect while a frame runs, and held directions depend on the
 * frame time, so the timing tests choose their own frame length and put events into a given frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UITestSupport.h"
#include "engine/input/Controller.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

// Counts cancels sent to its object.
class CancelCounter : public Behaviour, public ICancelHandler {
 public:
  int cancels = 0;
  void OnCancel(BaseEventData&) override { ++cancels; }
};

class NavigationTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    system = MakeEventSystem();
    canvas = MakeCanvas();
  }
  // A grid of buttons named "r<row>c<col>", rows from the top, 350 apart across and 200 down.
  void Grid(int rows, int cols) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        std::string name = "r" + std::to_string(r) + "c" + std::to_string(c);
        // Columns are centred on the canvas: three of them sit at x -350, 0 and 350, and the rows
        // at y 300, 100 and so on. Wide grids run off the screen, which does not stop navigation.
        Image* img = Box(canvas->transform(), {(c - (cols - 1) / 2.0f) * 350, 300 - r * 200.0f}, {300, 120}, name);
        buttons[name] = img->gameObject().AddComponent<Button>();
      }
  }
  std::string Selected() const {
    GameObject* go = system->currentSelectedGameObject();
    // An empty name stands for no selection.
    return go ? go->name() : "";
  }
  // An unknown name throws from at() instead of adding a null button to the map.
  void Select(const std::string& name) { system->SetSelectedGameObject(&buttons.at(name)->gameObject()); }
  // NewFrame has to come before the events so that they count as presses of this frame, and the
  // engine frame then acts on them. Declaring Frame here would hide the base class's overloads,
  // hence the using declaration below.
  void Frame(float dt, const std::function<void()>& events = {}) {
    Input::NewFrame();
    if (events) events();
    Engine::Frame(dt);
  }
  using UITest::Frame;

  EventSystem* system = nullptr;
  Canvas* canvas = nullptr;
  std::map<std::string, Button*> buttons;
};

TEST_F(NavigationTest, AutomaticNavigationPicksTheNearestControlInTheDirection) {
  Grid(2, 3);
  Select("r0c0");
  struct Step {
    KeyCode key;
    const char* expected;
  };
  // A step that expects the name already selected shows that navigation stops at the grid's edge
  // instead of wrapping round. The last two use letter keys as left and down.
  const Step steps[] = {{KeyCode::rightArrow, "r0c1"}, {KeyCode::rightArrow, "r0c2"}, {KeyCode::rightArrow, "r0c2"},
                        {KeyCode::downArrow, "r1c2"},  {KeyCode::downArrow, "r1c2"},  {KeyCode::leftArrow, "r1c1"},
                        {KeyCode::upArrow, "r0c1"},    {KeyCode::a, "r0c0"},          {KeyCode::s, "r1c0"}};
  for (const Step& s : steps) {
    PressKey(s.key);
    EXPECT_EQ(Selected(), s.expected);
  }
}

TEST_F(NavigationTest, NavigationSkipsWhatCannotBeSelected) {
  Grid(1, 4);
  Select("r0c0");
  buttons["r0c1"]->SetInteractable(false);
  buttons["r0c2"]->navigation.mode = NavigationMode::none;
  PressKey(KeyCode::rightArrow);
  EXPECT_EQ(Selected(), "r0c3");
  // A control behind a non-interactable group, or on a switched-off canvas, is passed by too.
  auto* group = buttons["r0c3"]->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  Select("r0c0");
  PressKey(KeyCode::rightArrow);
  EXPECT_EQ(Selected(), "r0c0");
  // The group is made interactable again so that the switched-off canvas alone can be what keeps
  // r0c3 out of reach.
  group->interactable = true;
  auto* pageRect = RectTransform::Create("Page", &canvas->transform());
  pageRect->Stretch();
  auto* page = pageRect->gameObject().AddComponent<Canvas>();
  buttons["r0c3"]->transform().SetParent(&page->transform());
  page->SetEnabled(false);
  PressKey(KeyCode::rightArrow);
  EXPECT_EQ(Selected(), "r0c0");
  // Horizontal-only controls ignore up and down.
  Box(canvas->transform(), {-525, 100}, {300, 120}, "Below")->gameObject().AddComponent<Button>();
  // This first move proves that the button below can be reached, so staying put afterwards is due
  // to the horizontal mode.
  PressKey(KeyCode::downArrow);
  EXPECT_EQ(Selected(), "Below");
  Select("r0c0");
  buttons["r0c0"]->navigation.mode = NavigationMode::horizontal;
  PressKey(KeyCode::downArrow);
  EXPECT_EQ(Selected(), "r0c0");
}

TEST_F(NavigationTest, ExplicitLinksAreFollowedAsSet) {
  Grid(2, 2);
  Button* start = buttons["r0c0"];
  start->navigation.mode = NavigationMode::explicitLinks;
  // The link goes diagonally although r0c1 lies directly to the right, and the empty down link
  // does not fall back on r1c0, so neither result could come from automatic navigation.
  start->navigation.selectOnRight = buttons["r1c1"];
  start->navigation.selectOnDown = nullptr;
  Select("r0c0");
  PressKey(KeyCode::downArrow);
  EXPECT_EQ(Selected(), "r0c0");
  PressKey(KeyCode::rightArrow);
  EXPECT_EQ(Selected(), "r1c1");
}

TEST_F(NavigationTest, HoldingRepeatsAfterTheDelayAtTheRate) {
  // Seven moves are expected, so twelve columns keep the edge from ending the run early.
  Grid(1, 12);
  Select("r0c0");
  const float dt = 0.03f;  // repeat delay 0.5 s, then 10 a second
  std::vector<int> movedAt;
  std::string last = Selected();
  for (int k = 0; k < 40; ++k) {
    Frame(dt, [&] {
      if (k == 0) Input::HandleEvent(input_events::KeyDown(KeyCode::rightArrow));
    });
    if (Selected() != last) movedAt.push_back(k);
    last = Selected();
  }
  // The press moves at once. The delay of 0.5 s takes 17 frames of 0.03 s (0.51 s), and each
  // repeat of 0.1 s takes 4 (0.12 s), because the wait starts again at the frame that moved.
  // Counting from fixed times instead would give a move at frame 20.
  EXPECT_EQ(movedAt, (std::vector<int>{0, 17, 21, 25, 29, 33, 37}));
  // Letting go and pushing again moves at once.
  Frame(dt, [] { Input::HandleEvent(input_events::KeyUp(KeyCode::rightArrow)); });
  std::string before = Selected();
  Frame(dt, [] { Input::HandleEvent(input_events::KeyDown(KeyCode::leftArrow)); });
  EXPECT_NE(Selected(), before);
}

// Short taps whose press and release fall within one frame (a slow frame, a quick finger) each
// move once; so does a new arrow pressed while another is still held.
TEST_F(NavigationTest, ATapWithinOneFrameMovesOnce) {
  Grid(2, 4);
  Select("r0c0");
  auto tap = [&](KeyCode key) {
    Frame(FRAME, [key] {
      Input::HandleEvent(input_events::KeyDown(key));
      Input::HandleEvent(input_events::KeyUp(key));
    });
  };
  tap(KeyCode::rightArrow);
  EXPECT_EQ(Selected(), "r0c1");
  tap(KeyCode::rightArrow);
  EXPECT_EQ(Selected(), "r0c2");
  // With the key already released, further frames must not repeat the move.
  Frames(3);
  EXPECT_EQ(Selected(), "r0c2");
  tap(KeyCode::downArrow);
  EXPECT_EQ(Selected(), "r1c2");
  // Holding left, then pressing up: the up press moves up at once, not after the repeat delay.
  Frame(FRAME, [] { Input::HandleEvent(input_events::KeyDown(KeyCode::leftArrow)); });
  EXPECT_EQ(Selected(), "r1c1");
  // Left is still held here, yet the newer press decides the direction.
  Frame(FRAME, [] { Input::HandleEvent(input_events::KeyDown(KeyCode::upArrow)); });
  EXPECT_EQ(Selected(), "r0c1");
}

TEST_F(NavigationTest, AStickNavigatesOnlyWhenPushedFarEnough) {
  Grid(1, 3);
  Select("r0c1");
  ControllerPtr pad = InputMap::Attach({});
  Frame(FRAME, [&] { pad->InjectAxis(GamepadAxis::leftX, 0.45f); });
  Frames(2);
  EXPECT_EQ(Selected(), "r0c1");
  Frame(FRAME, [&] { pad->InjectAxis(GamepadAxis::leftX, 0.9f); });
  EXPECT_EQ(Selected(), "r0c2");
  // The stick returns to the middle first, so the push to the left is a fresh one.
  Frame(FRAME, [&] { pad->InjectAxis(GamepadAxis::leftX, 0); });
  Frame(FRAME, [&] { pad->InjectAxis(GamepadAxis::leftX, -1); });
  EXPECT_EQ(Selected(), "r0c1");
  // The pad's south button submits.
  int clicks = 0;
  buttons["r0c1"]->onClick += [&] { ++clicks; };
  Frame(FRAME, [&] { pad->InjectButton(GamepadButton::a, true); });
  EXPECT_EQ(clicks, 1);
  InputMap::Detach(pad);
}

TEST_F(NavigationTest, SubmitClicksAndCancelGoesToTheSelection) {
  Grid(1, 2);
  int clicks = 0;
  buttons["r0c0"]->onClick += [&] { ++clicks; };
  auto* cancel = buttons["r0c0"]->gameObject().AddComponent<CancelCounter>();
  PressKey(KeyCode::returnKey);
  EXPECT_EQ(clicks, 0);  // nothing selected
  Select("r0c0");
  // Just the key going down: the click comes with the press and does not wait for the release.
  Key(KeyCode::returnKey, true);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(buttons["r0c0"]->currentSelectionState(), SelectionState::pressed);  // a short flash
  Key(KeyCode::returnKey, false);
  Frames(8);
  EXPECT_EQ(buttons["r0c0"]->currentSelectionState(), SelectionState::selected);
  PressKey(KeyCode::space);
  EXPECT_EQ(clicks, 2);
  PressKey(KeyCode::escape);
  PressKey(KeyCode::backspace);
  EXPECT_EQ(cancel->cancels, 2);
  buttons["r0c0"]->SetInteractable(false);
  // Disabling a control can drop its selection, so it is selected again before the key is pressed.
  Select("r0c0");
  PressKey(KeyCode::returnKey);
  EXPECT_EQ(clicks, 2);
}

TEST_F(NavigationTest, TheFirstSelectedObjectIsSelectedOnTheFirstFrame) {
  Grid(1, 2);
  // Setting this selects nothing by itself; the event system picks it up in its next frame.
  system->firstSelectedGameObject = &buttons["r0c1"]->gameObject();
  EXPECT_EQ(Selected(), "");
  Frame();
  EXPECT_EQ(Selected(), "r0c1");
  EXPECT_TRUE(buttons["r0c1"]->hasSelection());
}

TEST_F(NavigationTest, ASliderTakesItsOwnAxisAndPassesTheOther) {
  Grid(1, 1);  // a button above the slider
  Slider* slider = DefaultControls::CreateSlider(&canvas->transform());
  slider->SetValue(50);
  system->SetSelectedGameObject(&slider->gameObject());
  PressKey(KeyCode::rightArrow);
  // An arrow key steps by a tenth of the range of 0 to 100, so 50 becomes 60, and two steps back
  // give 40. With whole numbers the step is 1.
  EXPECT_FLOAT_EQ(slider->value(), 60);
  PressKey(KeyCode::leftArrow);
  PressKey(KeyCode::leftArrow);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  slider->SetWholeNumbers(true);
  PressKey(KeyCode::leftArrow);
  EXPECT_FLOAT_EQ(slider->value(), 39);
  PressKey(KeyCode::upArrow);
  EXPECT_EQ(Selected(), "r0c0");
}

}  // namespace
