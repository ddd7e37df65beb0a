// The on-screen stick in the real game's first level: the ring where the aim began, the thumb
// under the pointer, the arrow towards the shot (away from the pointer for a slingshot aim), gone
// after the shot and while a pad is in use.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuGameSupport.h"
#include "bubble/ShotManager.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "menus/Stick.h"
#include "play/InSceneLevel.h"

using namespace engine;

namespace {

class StickGameTest : public MenuGameTest, public testing::WithParamInterface<int> {
 protected:
  static Vector2 ScreenCentre(GameObject& g) {
    Rect r = g.GetComponent<ui::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void StartInLevel() {
    bool started = false;
    Subscription s(InSceneLevel::OnStartNewLevel, [&] { started = true; });
    StartLevel({1, 0});
    ASSERT_TRUE(RunUntil([&] { return started; }, 900));
    Frames(150);  // the first bubble is out
    ASSERT_NE(ShotManager::instance, nullptr);
  }
};

TEST_P(StickGameTest, TheRingMarksTheAimTheArrowPointsTheShotAndAPadSendsItAway) {
  const int invert = GetParam();
  StartInLevel();
  GameObject* stickObject = Find("Stick", "Level");
  ASSERT_NE(stickObject, nullptr);
  auto* stick = stickObject->GetComponent<Stick>();
  auto* stickRect = stickObject->GetComponent<ui::RectTransform>();
  GameObject* thumb = Find("Thumb", "Level");
  GameObject* arrow = Find("StickArrow", "Level");
  ASSERT_NE(thumb, nullptr);
  ASSERT_NE(arrow, nullptr);
  ui::Image* arrowImage = arrow->GetComponent<ui::Image>();
  EXPECT_EQ(stickRect->anchoredPosition(), Stick::AWAY) << "nothing shows before an aim";

  ShotManager::instance->invert = invert;
  // A short drag (well inside the distance that pulls the start along), held.
  const Vector2 from{WIDTH / 2.0f, HEIGHT * 0.7f};
  const Vector2 by{30, 40};  // window pixels, y down
  Press(from);
  for (int i = 1; i <= 6; ++i) {
    loop.Queue(Mouse(SDL_MOUSEMOTION, {from.x + by.x * i / 6, from.y + by.y * i / 6}));
    loop.Frame();
  }
  Frames(20);
  ASSERT_TRUE(ShotManager::instance->isShooting);
  EXPECT_TRUE(stick->isActive());
  const float h = static_cast<float>(Screen::height());
  Vector2 start{from.x, h - from.y}, pointer{from.x + by.x, h - from.y - by.y};  // screen, y up
  Vector2 ring = ScreenCentre(*stickObject), finger = ScreenCentre(*thumb);
  EXPECT_NEAR(ring.x, start.x, 2);
  EXPECT_NEAR(ring.y, start.y, 2);
  EXPECT_NEAR(finger.x, pointer.x, 2) << "the thumb sits under the pointer";
  EXPECT_NEAR(finger.y, pointer.y, 2);
  EXPECT_NEAR(stick->image->color().a, 0.55f, 0.01f) << "faded in to its own alpha";
  EXPECT_GT(arrowImage->color().a, 0.5f);
  float a = arrow->transform().localRotation() * 3.14159265f / 180;
  Vector2 up{-std::sin(a), std::cos(a)};
  Vector2 drag = (pointer - start).normalized();
  EXPECT_NEAR(up.x * drag.x + up.y * drag.y, invert == 1 ? -1 : 1, 0.01f) << "the arrow points the shot";
  MaybeSaveShot(invert == 1 ? "stick-slingshot" : "stick-along");

  Release({from.x + by.x, from.y + by.y});
  Frames(3);
  EXPECT_FALSE(ShotManager::instance->isShooting);
  EXPECT_EQ(stickRect->anchoredPosition(), Stick::AWAY);
  EXPECT_EQ(stick->image->color().a, 0);
  EXPECT_EQ(arrowImage->color().a, 0);

  // Aiming with a pad's stick: no ring.
  Frames(120);
  PadButton(GamepadButton::x, true);
  PadButton(GamepadButton::x, false);
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = _pad->id();
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  e.caxis.value = 30000;
  loop.Queue(e);
  bool aimed = false;
  for (int i = 0; i < 20; ++i) {
    loop.Frame();
    aimed = aimed || ShotManager::instance->isShooting;
    EXPECT_EQ(stickRect->anchoredPosition(), Stick::AWAY) << i;
  }
  EXPECT_TRUE(aimed) << "the pad aimed";
}

INSTANTIATE_TEST_SUITE_P(Aims, StickGameTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return i.param ? "slingshot" : "along"; });

}  // namespace
