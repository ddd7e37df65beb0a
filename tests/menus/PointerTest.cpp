// The optional software cursor in the running game: hidden at start, shown by the developers'
// key, under the mouse with a mouse (pressed look while the button is down), at the selected
// control's corner with a pad, saying so when the selection moves.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Image.h"
#include "menus/Pointer.h"

using namespace engine;

namespace {

class PointerTest : public MenuTest {
 protected:
  void TearDown() override {
    MenuTest::TearDown();
    Cursor::ResetToDefaults();
  }
  static Vector2 Tip() {
    Pointer* p = Pointer::instance();
    return p->pointerRect->anchoredPosition();
  }
};

TEST_F(PointerTest, HiddenUntilAskedThenFollowsTheMouseOrTheSelection) {
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  Pointer* pointer = Pointer::instance();
  ASSERT_NE(pointer, nullptr);
  EXPECT_FALSE(pointer->isVisible());
  EXPECT_FALSE(pointer->pointerRect->gameObject().activeInHierarchy());
  EXPECT_TRUE(Cursor::visible());

  Key(Pointer::TOGGLE_KEY);
  ASSERT_TRUE(pointer->isVisible());
  EXPECT_FALSE(Cursor::visible()) << "the system's cursor makes way";
  EXPECT_TRUE(Cursor::confined());
  // The mouse: the tip on it; pressed while the button is down.
  FrameWith({MouseAt({200, 300})});
  Frame();
  EXPECT_EQ(pointer->state(), Pointer::State::mouse);
  EXPECT_NEAR(Tip().x, 200, 0.5f);
  EXPECT_NEAR(Tip().y, 300, 0.5f);
  EXPECT_EQ(pointer->pointerImage->sprite, pointer->pointerNeutral);
  FrameWith({ButtonAt({200, 300}, true)});
  Frame();
  EXPECT_EQ(pointer->pointerImage->sprite, pointer->pointerPress);
  EXPECT_EQ(pointer->pointerRect->pivot(), pointer->pointerPress->pivot()) << "the hotspot on the point";
  FrameWith({ButtonAt({200, 300}, false)});
  Frame();
  EXPECT_EQ(pointer->pointerImage->sprite, pointer->pointerNeutral);

  // A pad: the tip glides to the selected control's lower right corner.
  PadPress(GamepadButton::dpadDown);
  ASSERT_EQ(pointer->state(), Pointer::State::controller);
  GameObject* play = FindIn("Menu", "Play");
  ASSERT_EQ(SelectedName(), "Play");
  Frames(120);
  auto corners = play->GetComponent<ui::RectTransform>()->GetScreenCorners();
  EXPECT_NEAR(Tip().x, corners[3].x, 1);
  EXPECT_NEAR(Tip().y, corners[3].y, 1);
  MaybeSaveShot("pointer-pad");
  // Moving the selection says so.
  _audio.Clear();
  StickPush({1, 0});  // to the page's edge, which turns the page
  Frames(5);
  EXPECT_NE(SelectedName(), "Play");
  EXPECT_GE(_audio.CountEvent("ui_back"), 1u);

  Key(Pointer::TOGGLE_KEY);
  EXPECT_FALSE(pointer->isVisible());
  EXPECT_TRUE(Cursor::visible());
  EXPECT_FALSE(Cursor::confined());
}

}  // namespace
