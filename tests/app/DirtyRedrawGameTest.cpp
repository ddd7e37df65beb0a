// The real game drawn frame after frame through the software back end while the bubble is aimed
// and flies: each frame, redrawn only where it changed, is the picture a whole redraw gives.
#include <gtest/gtest.h>

#include "app/GameLoop.h"
#include "app/ReplayTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "play/InSceneLevel.h"

namespace {

class DirtyRedrawGameTest : public ReplayGameTest {};

TEST_F(DirtyRedrawGameTest, FramesRedrawnWhereTheyChangedAreTheWholeRedraws) {
  DrawLevel(0, {
                   "#########",
                   "#.......#",
                   "#..E....#",
                   "#.......#",
                   "#....#..#",
                   "#.......#",
                   "#..S....#",
                   "#########",
               });
  InitializeGame(Options(LevelInfo(0, 0)), "mulloop");
  SetUpHeadless(WIDTH, HEIGHT, DPI);
  GameLoop loop;
  bool started = false;
  // The callback writes to the local flag by reference. The subscription is declared after the
  // flag and so is destroyed before it.
  engine::Subscription s(InSceneLevel::OnStartNewLevel, [&] { started = true; });
  // The loop ends at the level's start or after 600 frames, whichever comes first; the assertion
  // below tells the two apart.
  for (int i = 0; i < 600 && !started; ++i) loop.Frame();
  ASSERT_TRUE(started);
  for (int i = 0; i < 120; ++i) loop.Frame();

  // Both back ends are given the very same frames: drawing a frame twice is not the same,
  // as some of the game's looks move on with each drawing.
  struct Both : engine::RenderBackend {
    engine::SoftwareRenderBackend changed{WIDTH, HEIGHT}, whole{WIDTH, HEIGHT};
    int outputWidth() const override { return WIDTH; }
    int outputHeight() const override { return HEIGHT; }
    void SetTarget(engine::RenderTexture* t) override {
      changed.SetTarget(t);
      whole.SetTarget(t);
    }
    void Clear(engine::Color c) override {
      changed.Clear(c);
      whole.Clear(c);
    }
    void DrawTriangles(const engine::TexturePtr& tex, std::span<const engine::Vertex> v,
                       std::span<const std::uint32_t> i, engine::BlendMode blend) override {
      changed.DrawTriangles(tex, v, i, blend);
      whole.DrawTriangles(tex, v, i, blend);
    }
    // Only one picture can be returned, so the partly redrawn one stands for both. The comparison
    // does not go through here but reads each back end's output directly.
    std::optional<engine::Image> ReadOutput() override { return changed.ReadOutput(); }
    void EndFrame() override {
      changed.EndFrame();
      whole.EndFrame();
    }
  } both;
  ASSERT_TRUE(both.changed.redrawChangesOnly());
  // Redrawing only changes is the default, as just asserted; switching it off makes this back end
  // the reference.
  both.whole.SetRedrawChangesOnly(false);
  int compared = 0, partly = 0;
  // Renders one frame into both back ends and counts the pixels that differ, remembering where the
  // first one was. A failed assertion inside a lambda leaves only the lambda, so the test runs on,
  // but that frame is not counted and the total at the end falls short as well.
  auto compare = [&](const char* when, int frame) {
    engine::Graphics::RenderFrame(both);
    const engine::Image &got = both.changed.output(), &want = both.whole.output();
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x)
        if (!(got.GetPixel(x, y) == want.GetPixel(x, y)) && differ++ == 0) firstX = x, firstY = y;
    ASSERT_EQ(differ, 0) << when << ", frame " << frame << ": first at " << firstX << "," << firstY;
    ++compared;
    // A share below 1 means that part of the picture was kept from before; the comparison adds 1
    // for such a frame and 0 otherwise.
    partly += both.changed.lastRedrawnShare() < 1;
  };
  for (int i = 0; i < 20; ++i) {
    loop.Frame();
    compare("at rest", i);
  }
  const int x0 = WIDTH / 2, y0 = HEIGHT / 2;
  // The press is queued without a frame of its own, so the next Frame call gets it together with
  // the first movement.
  loop.Queue(Mouse(SDL_MOUSEBUTTONDOWN, x0, y0));
  for (int i = 1; i <= 40; ++i) {
    loop.Queue(Mouse(SDL_MOUSEMOTION, x0 - i, y0 + 3 * i));
    loop.Frame();
    compare("aiming", i);
  }
  // The release is where the drag ended: at i = 40 the pointer was at x0 - 40 and y0 + 3 * 40 = y0
  // + 120.
  loop.Queue(Mouse(SDL_MOUSEBUTTONUP, x0 - 40, y0 + 120));
  for (int i = 0; i < 60; ++i) {
    loop.Frame();
    compare("in flight", i);
  }
  // 20 frames at rest, 40 aiming and 60 in flight.
  EXPECT_EQ(compared, 120);
  EXPECT_GT(partly, 0) << "every frame was drawn whole: nothing was compared";
  ShutdownGame();
}

}  // namespace
