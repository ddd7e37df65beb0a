#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "menus/AppearOnController.h"
#include "play/InSceneLevel.h"

using namespace engine;

namespace {

// The pad hint in the level: in on the story's first level when a pad is picked up, out again
// (and then off) when the keys are used; never on another level.
class ControllerHintTest : public MenuTest {
 protected:
  AppearOnController* StartOn(LevelInfo level) {
    StartLevel(level, PlayType::story);
    EXPECT_TRUE(SettleIn("LevelBase", 1200));
    return FindComponent<AppearOnController>("Level");
  }
  static float HintX(AppearOnController* hint) {
    return hint->objectToControl->GetComponent<ui::RectTransform>()->anchoredPosition().x;
  }
};

TEST_F(ControllerHintTest, APadOnTheFirstLevelSlidesTheHintInAndTheKeysSlideItOut) {
  AppearOnController* hint = StartOn({1, 0});
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->objectToControl->activeSelf());  // nothing but the mouse so far
  PadPress(GamepadButton::a);
  ASSERT_TRUE(hint->objectToControl->activeSelf());
  EXPECT_TRUE(hint->controllerDisplay->activeSelf());
  EXPECT_FALSE(hint->SiriRemoteDisplay->activeSelf());
  EXPECT_GT(HintX(hint), 100);  // on its way in
  Frames(40);
  EXPECT_NEAR(HintX(hint), 0, 0.5f);
  MaybeSaveShot("controller-hint");
  Key(KeyCode::leftArrow);
  EXPECT_TRUE(hint->objectToControl->activeSelf());  // sliding out
  Frames(40);
  EXPECT_FALSE(hint->objectToControl->activeSelf());
}

TEST_F(ControllerHintTest, OnAnyOtherLevelThePadShowsNoHint) {
  AppearOnController* hint = StartOn({1, 1});
  ASSERT_NE(hint, nullptr);
  PadPress(GamepadButton::a);
  Frames(5);
  EXPECT_FALSE(hint->objectToControl->activeSelf());
}

}  // namespace
