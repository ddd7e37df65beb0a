// The end credits scroll faster while anything is held.
#include <gtest/gtest.h>

#include "comics/InSceneEnd.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace input_events;

namespace {

// Feeds made-up SDL events into the static Input state and reads back the speed the scroller picks
// from it. Each press is released before the next device is tried, and Input is cleared around
// every test so that nothing held carries over.
class EndCreditsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::ClearState();
  }
  void TearDown() override {
    Input::ClearState();
    EngineTest::TearDown();
  }
  // NewFrame goes first, so the events count for the frame that Engine::Frame then runs; an empty
  // list is a frame with no new input.
  void Frame(std::initializer_list<SDL_Event> events) {
    Input::NewFrame();
    for (const SDL_Event& e : events) Input::HandleEvent(e);
    Engine::Frame(FRAME);
  }
};

TEST_F(EndCreditsTest, AFingerAButtonOrAKeyHeldScrollsFast) {
  auto* scroller = GameObject::Create("Credits")->AddComponent<EndCreditsScroller>();
  scroller->scrollSpeed = 100;
  scroller->fastScrollSpeed = 500;
  EXPECT_EQ(scroller->CurrentSpeed(), 100);
  Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  EXPECT_EQ(scroller->CurrentSpeed(), 500);
  Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
  // The speed is read one frame after the finger lifts, so the lifting frame itself is left open.
  Frame({});
  EXPECT_EQ(scroller->CurrentSpeed(), 100);
  Frame({MouseButton(SDL_BUTTON_LEFT, true, 10, 10)});
  // A frame without events shows that holding counts, not just the press.
  Frame({});
  EXPECT_EQ(scroller->CurrentSpeed(), 500);
  Frame({MouseButton(SDL_BUTTON_LEFT, false, 10, 10)});
  EXPECT_EQ(scroller->CurrentSpeed(), 100);
  Frame({KeyDown(KeyCode::space)});
  EXPECT_EQ(scroller->CurrentSpeed(), 500);
  Frame({KeyUp(KeyCode::space)});
  EXPECT_EQ(scroller->CurrentSpeed(), 100);
}

}  // namespace
