/*
 * Feeds synthetic SDL events to a TouchInputHandler frame by frame and checks the touch state and
 * position that another behaviour reads during the same frame. A probe on its own GameObject
 * copies both values in each of its updates, so a test can compare a whole history and not just
 * the final state. The fixture turns screen pixels, with y up, into the window and finger
 * coordinates that SDL uses. The cases cover mouse, finger and control key presses, presses over
 * UI, and disabling the handler in mid-press.
 */
#include "bubble/TouchInputHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using State = TouchInputHandler::TouchState;
using namespace input_events;

namespace {

// Records what the surface looks like to the frame's updates.
class StateProbe : public engine::Behaviour {
 public:
  engine::Ref<TouchInputHandler> surface;
  std::vector<State> seen;
  std::vector<Vector2> positions;
  void Update() override {
    // One entry is added per update, so after a run of frames entry i is what frame i showed.
    seen.push_back(surface->touchState);
    positions.push_back(surface->touchPosition());
  }
};

class TouchInputHandlerTest : public InputFrameTest {
 protected:
  void SetUp() override {
    InputFrameTest::SetUp();
    // The size has to match the 540 and 960 written into the helpers below, or events land on
    // other pixels than the tests name.
    engine::Screen::SetSize(540, 960);
    GameObject* go = GameObject::Create("Touch Input");
    surface = go->AddComponent<TouchInputHandler>();
    probe = GameObject::Create("Probe")->AddComponent<StateProbe>();
    probe->surface = surface;
  }
  // Window points for a screen pixel (y down from the top).
  static int WX(Vector2 p) { return static_cast<int>(p.x); }
  // Window y counts from the top, so it is flipped: pixel (100, 200) becomes window point (100,
  // 760).
  static int WY(Vector2 p) { return static_cast<int>(960 - p.y); }
  static SDL_Event Down(Vector2 p, Uint8 button = SDL_BUTTON_LEFT) { return MouseButton(button, true, WX(p), WY(p)); }
  static SDL_Event Up(Vector2 p, Uint8 button = SDL_BUTTON_LEFT) { return MouseButton(button, false, WX(p), WY(p)); }
  static SDL_Event Move(Vector2 p) { return MouseMove(WX(p), WY(p)); }
  static SDL_Event Finger(Uint32 type, SDL_FingerID f, Vector2 p) {
    // Finger coordinates are fractions of the window, again with y downwards: (270, 240) becomes
    // (0.5, 0.75). The namespace is spelled out because this member hides the free function of the
    // same name.
    return input_events::Finger(type, f, p.x / 540.0f, 1.0f - p.y / 960.0f);
  }

  TouchInputHandler* surface = nullptr;
  StateProbe* probe = nullptr;
};

struct FrameCase {
  std::string name;
  std::vector<std::vector<SDL_Event>> frames;  // the events of each frame
  // Needs one entry per frame, empty frames included, since the whole history is compared.
  std::vector<State> expected;                 // what that frame's updates see
};

TEST_F(TouchInputHandlerTest, DownAndUpAreSeenByExactlyOneFrame) {
  const Vector2 p{100, 200};
  const std::vector<FrameCase> cases = {
      {"mouse",
       {{Move(p), Down(p)}, {}, {Move({120, 220})}, {Up({120, 220})}, {}},
       {State::down, State::touching, State::touching, State::up, State::none}},
      {"first finger",
       {{Finger(SDL_FINGERDOWN, 5, p)}, {Finger(SDL_FINGERMOTION, 5, {110, 200})}, {Finger(SDL_FINGERUP, 5, {110, 200})}, {}, {}},
       {State::down, State::touching, State::up, State::none, State::none}},
      {"left control",
       {{KeyDown(KeyCode::leftControl)}, {}, {KeyUp(KeyCode::leftControl)}, {}},
       {State::down, State::touching, State::up, State::none}},
      {"right mouse button is not a pointer", {{Down(p, SDL_BUTTON_RIGHT)}, {Up(p, SDL_BUTTON_RIGHT)}}, {State::none, State::none}},
      {"a second finger is ignored",
       {{Finger(SDL_FINGERDOWN, 5, p)}, {Finger(SDL_FINGERDOWN, 6, {300, 300})}, {Finger(SDL_FINGERUP, 6, {300, 300})}, {},
        {Finger(SDL_FINGERUP, 5, p)}, {}},
       {State::down, State::touching, State::touching, State::touching, State::up, State::none}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    probe->seen.clear();
    // The cases share one handler, so history and state are cleared to keep one case out of the
    // next.
    surface->touchState = State::none;
    for (const auto& events : c.frames) {
      BeginFrame({});
      for (const SDL_Event& e : events) Input::HandleEvent(e);
      engine::Engine::Frame(FRAME);
    }
    EXPECT_EQ(probe->seen, c.expected);
  }
}

TEST_F(TouchInputHandlerTest, PositionFollowsTheTrackedPointer) {
  Frame({Move({50, 60})});
  // Starts on the first touch: with no finger down there is no position.
  EXPECT_EQ(surface->pointerID, 0);
  EXPECT_EQ(surface->touchPosition(), Vector2(0, 0));

  Frame({Down({50, 60})});
  // The press, not the hovering before it, switches tracking to the mouse.
  EXPECT_EQ(surface->pointerID, TouchInputHandler::MOUSE_POINTER_ID);
  Frame({Move({70, 90})});
  EXPECT_EQ(surface->touchPosition(), Vector2(70, 90));
  Frame({Up({70, 90})});

  Frame({Finger(SDL_FINGERDOWN, 9, {200, 400})});
  // The tracked ID is 0 although SDL calls this finger 9, so the two numberings must not be mixed.
  EXPECT_EQ(surface->pointerID, 0);
  // Compared with a tolerance because the pixel went through a float fraction of the window and
  // back.
  EXPECT_NEAR(Vector2::Distance(probe->positions.back(), {200, 400}), 0, 0.01f);
  Frame({Finger(SDL_FINGERMOTION, 9, {240, 420})});
  EXPECT_NEAR(Vector2::Distance(probe->positions.back(), {240, 420}), 0, 0.01f);
  Frame({Finger(SDL_FINGERUP, 9, {240, 420})});
  Frame();
  EXPECT_EQ(surface->touchPosition(), Vector2(0, 0));
}

TEST_F(TouchInputHandlerTest, ControlStandsInForATouchAtTheMouse) {
  Frame({Move({300, 500})});
  // No mouse button is pressed: the key alone gives the down state, and the position is that of
  // the hovering mouse.
  Frame({KeyDown(KeyCode::leftControl)});
  EXPECT_EQ(probe->seen.back(), State::down);
  EXPECT_EQ(probe->positions.back(), Vector2(300, 500));
}

TEST_F(TouchInputHandlerTest, PressesOnUiAreLeftToTheUi) {
  auto* canvas = engine::ui::DefaultControls::CreateCanvas("Menu");
  // A button in the middle of the screen; the rest of it is play area.
  auto* button = engine::ui::DefaultControls::CreateButton(&canvas->transform(), "Pause", {400, 400});
  (void)button;
  Frame();
  // The middle is half of 540 by 960 and lies on the button; the corner is clear of it.
  const Vector2 middle{270, 480}, corner{20, 20};
  Frame({Move(middle), Down(middle)});
  EXPECT_EQ(probe->seen.back(), State::none);
  // Released before moving on, so that the corner press is a new one.
  Frame({Up(middle)});
  Frame({Move(corner), Down(corner)});
  EXPECT_EQ(probe->seen.back(), State::down);
}

TEST_F(TouchInputHandlerTest, DisablingForgetsThePress) {
  Frame({Move({10, 10}), Down({10, 10})});
  // The state is cleared within this call, with no frame run in between, although the button is
  // still held.
  surface->SetEnabled(false);
  EXPECT_EQ(surface->touchState, State::none);
  Frame({Up({10, 10})});
  EXPECT_EQ(probe->seen.back(), State::none);
}

}  // namespace
