// The real game from a level's start, with the player already dragging while the shooter spits
// out the first bubble: the preview waits until that bubble can be seen.
#include <gtest/gtest.h>

#include "app/GameLoop.h"
#include "app/ReplayTestSupport.h"
#include "bubble/AnimateBubble.h"
#include "bubble/Bubble.h"
#include "bubble/Trajectory.h"
#include "engine/core/Transform.h"
#include "play/InSceneLevel.h"

namespace {

class FirstAimTest : public ReplayGameTest {};

TEST_F(FirstAimTest, TheDotsWaitForTheFirstBubbleToBeSeen) {
  DrawLevel(0, {
                   "#######",
                   "#..E..#",
                   "#.....#",
                   "#.....#",
                   "#.....#",
                   "#..S..#",
                   "#######",
               });
  InitializeGame(Options(LevelInfo(0, 0)), "mulloop");
  SetUpHeadless(WIDTH, HEIGHT, DPI);
  GameLoop loop;
  bool started = false;
  engine::Subscription s(InSceneLevel::OnStartNewLevel, [&] { started = true; });
  for (int i = 0; i < 600 && !started; ++i) loop.Frame();
  ASSERT_TRUE(started);

  // Press at once and keep dragging up and to the side, slowly, for four seconds.
  const int x0 = WIDTH / 2, y0 = HEIGHT / 2;
  loop.Queue(Mouse(SDL_MOUSEBUTTONDOWN, x0, y0));
  loop.Frame();
  int dotFrames = 0, unseenFrames = 0;
  for (int i = 1; i <= 240; ++i) {
    loop.Queue(Mouse(SDL_MOUSEMOTION, x0 + i / 4, y0 - i / 2));
    loop.Frame();
    Bubble* bubble = Bubble::instance;
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(Trajectory::instance, nullptr);
    ASSERT_GT(bubble->transform().childCount(), 0);
    const float look = bubble->transform().GetChild(0)->localScale().x;
    const bool seen = !bubble->isHidden() && look >= AnimateBubble::VISIBLE_SCALE;
    if (!seen) ++unseenFrames;
    if (Trajectory::instance->pointCount() > 0) {
      ++dotFrames;
      EXPECT_TRUE(seen) << "frame " << i << ": dots out, bubble " << (bubble->isHidden() ? "hidden" : "in play")
                        << ", look at size " << look;
    }
  }
  EXPECT_GT(unseenFrames, 0) << "the bubble was never unseen: nothing was tried";
  EXPECT_GT(dotFrames, 0) << "the preview never showed";
  ShutdownGame();
}

}  // namespace
