#include "scenes/Hole.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "platform/Audio.h"
#include "scenes/GameArt.h"
#include "scenes/TransitionTemplates.h"

using namespace engine;

namespace {

constexpr Color SKY = Color::FromRGB(0x00FF00);

class HoleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetScreen(90, 160);
    auto* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 8;
    camera->backgroundColor = SKY;
    hole = TransitionTemplates::BuildHole();
    GameObject::Create("Audio")->AddComponent<Audio>();
    Frame();
  }
  // Runs a sequence of the hole on a helper behaviour, as the level's controller does.
  SequenceHandle Run(Sequence s) {
    if (!_runner) _runner = GameObject::Create("Runner")->AddComponent<Runner>();
    return _runner->StartSequence(std::move(s));
  }
  float OpeningScale() const { return hole->opening->transform().localScale().x; }
  Color32 PixelAt(const Image& img, Vector2 world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return img.GetPixel(static_cast<int>(s.x), img.height() - 1 - static_cast<int>(s.y));
  }

  struct Runner : Behaviour {};
  Camera* camera = nullptr;
  Hole* hole = nullptr;
  Runner* _runner = nullptr;
};

TEST_F(HoleTest, SetZoomOpensOrClosesAtOnce) {
  EXPECT_FALSE(hole->isShown());
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomInScale);
  hole->SetZoom(false);
  EXPECT_TRUE(hole->isShown());
  EXPECT_TRUE(hole->cover->activeSelf());
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomOutScale);
  hole->SetZoom(true);
  EXPECT_FALSE(hole->isShown());
  EXPECT_FALSE(hole->cover->activeSelf());
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomInScale);
}

// Closing onto the goal and opening on the start both run in real time, also while the game stands still.
class HoleTimeScaleTest : public HoleTest, public ::testing::WithParamInterface<float> {};

TEST_P(HoleTimeScaleTest, ClosesOnTheGoalAndOpensOnTheStart) {
  Time::timeScale = GetParam();
  SceneHooks::goalPosition = [] { return std::optional<Vector2>(Vector2{3, -2}); };
  SceneHooks::startPosition = [] { return std::optional<Vector2>(Vector2{-1, 4}); };
  _audio.Clear();
  float start = Time::unscaledTime;
  SequenceHandle closing = Run(hole->ZoomOut());
  EXPECT_EQ(_audio.Events(), std::vector<std::string>{"lvl_complete_fade"});
  EXPECT_EQ(Vector2(hole->transform().position()), (Vector2{3, -2}));
  EXPECT_TRUE(hole->isShown());
  ASSERT_TRUE(RunUntil([&] { return !closing.IsRunning(); }, 200));
  EXPECT_NEAR(Time::unscaledTime - start, hole->zoomOutTime, 3 * FRAME);
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomOutScale);
  // Closed, it stays up for a while and then hides itself.
  ASSERT_TRUE(RunUntil([&] { return Time::unscaledTime - start >= hole->zoomOutTime + 2.8f; }));
  EXPECT_TRUE(hole->isShown());
  ASSERT_TRUE(RunUntil([&] { return Time::unscaledTime - start >= hole->zoomOutTime + 3.1f; }));
  EXPECT_FALSE(hole->isShown());

  start = Time::unscaledTime;
  SequenceHandle opening = Run(hole->ZoomIn());
  EXPECT_EQ(Vector2(hole->transform().position()), (Vector2{-1, 4}));
  EXPECT_TRUE(hole->isShown());
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomOutScale);
  Frames(20);
  EXPECT_GT(OpeningScale(), hole->zoomOutScale);
  EXPECT_LT(OpeningScale(), hole->zoomInScale);
  ASSERT_TRUE(RunUntil([&] { return !opening.IsRunning(); }, 200));
  EXPECT_NEAR(Time::unscaledTime - start, hole->zoomInTime, 3 * FRAME);
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomInScale);
  EXPECT_FALSE(hole->isShown());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HoleTimeScaleTest, ::testing::Values(1.0f, 0.0f));

TEST_F(HoleTest, OpeningSoonAfterClosingIsNotCutShortByTheDelayedHide) {
  SequenceHandle closing = Run(hole->ZoomOut());
  ASSERT_TRUE(RunUntil([&] { return !closing.IsRunning(); }, 200));
  Frames(60);  // within the 3 s the closed iris stays up
  SequenceHandle opening = Run(hole->ZoomIn());
  ASSERT_TRUE(RunUntil([] { return Time::unscaledTime > 4.5f; }, 400));
  // Still opening or open, never hidden half-way by the earlier close.
  ASSERT_TRUE(RunUntil([&] { return !opening.IsRunning(); }, 200));
  EXPECT_FLOAT_EQ(OpeningScale(), hole->zoomInScale);
}

// The opening is a real round hole in a cover over the whole view, wherever it is.
TEST_F(HoleTest, TheCoverHidesEverythingButTheOpening) {
  const Color32 sky = Color32::From(SKY), ink = Color32::From(GameArt::INK);
  // Closed: the whole view is the cover's colour.
  hole->SetZoom(false);
  Frame();
  Image closed = Graphics::RenderToImage();
  for (Vector2 p : {Vector2{0, 0}, Vector2{-4, -7.5f}, Vector2{4, 7.5f}, Vector2{4, -7.5f}})
    EXPECT_EQ(PixelAt(closed, p), ink) << p.x << ", " << p.y;

  // Half open at an off-centre point: the sky shows inside the circle only.
  hole->transform().SetPosition({1, 2, 0});
  hole->opening->transform().SetLocalScale(6);  // radius about 2.9 units
  Frame();
  Image open = Graphics::RenderToImage();
  EXPECT_EQ(PixelAt(open, {1, 2}), sky);
  EXPECT_EQ(PixelAt(open, {1 + 2.5f, 2}), sky);
  EXPECT_EQ(PixelAt(open, {1, 2 - 2.5f}), sky);
  EXPECT_EQ(PixelAt(open, {1 + 2.4f, 2 + 2.4f}), ink);  // the square's corner: outside the circle
  for (Vector2 p : {Vector2{-4, -7.5f}, Vector2{4, 7.5f}, Vector2{1, 6}, Vector2{1, -2}, Vector2{-3, 2}, Vector2{4.3f, 2}})
    EXPECT_EQ(PixelAt(open, p), ink) << p.x << ", " << p.y;

  // The camera moves: the cover follows the view.
  camera->transform().SetPosition({30, 0, -10});
  Frame();
  Image moved = Graphics::RenderToImage();
  EXPECT_EQ(PixelAt(moved, {30, 0}), ink);
  EXPECT_EQ(PixelAt(moved, {34, 7.5f}), ink);
}

}  // namespace
