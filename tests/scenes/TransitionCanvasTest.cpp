#include "scenes/TransitionCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "level/SimplePool.h"
#include "scenes/LoadingIndicator.h"
#include "scenes/TransitionTemplates.h"
#include "scenes/TransitionZoomEffect.h"

using namespace engine;

namespace {

class TransitionCanvasTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    canvas = TransitionTemplates::BuildTransitionCanvas();
    canvas->OnStartFade += [this](bool covering) { Note(covering ? "fade in" : "fade out"); };
    canvas->OnActivate += [this] { Note("covered"); };
    canvas->OnDeactivate += [this] { Note("uncovered"); };
    Frame();
  }
  void Note(const std::string& what) {
    events.push_back(what);
    times.push_back(Time::unscaledTime);
  }
  bool Idle(int maxFrames = 600) {
    return RunUntil([this] { return !canvas->isWorking(); }, maxFrames);
  }
  float Alpha() const { return canvas->fadeCanvas->alpha; }
  bool CanvasShown() const { return canvas->GetComponent<ui::Canvas>()->enabled(); }
  int LiveBlobs() const {
    int n = 0;
    for (auto* img : canvas->transitionZoomEffect->zoomBlobParent->GetComponentsInChildren<ui::Image>()) {
      (void)img;
      ++n;
    }
    return n;
  }

  TransitionCanvas* canvas = nullptr;
  std::vector<std::string> events;
  std::vector<float> times;
};

// Covering and uncovering take their fade times in real time, also while the game is stopped.
class TransitionTimeScaleTest : public TransitionCanvasTest, public ::testing::WithParamInterface<float> {};

TEST_P(TransitionTimeScaleTest, CoverAndUncoverInUnscaledTime) {
  Time::timeScale = GetParam();
  EXPECT_FALSE(CanvasShown());
  LogCapture capture;
  float start = Time::unscaledTime;
  SequenceHandle cover = canvas->ActivateTransition(true, false);
  EXPECT_TRUE(cover.IsRunning());
  EXPECT_TRUE(canvas->isWorking());
  EXPECT_TRUE(canvas->isActive());
  EXPECT_TRUE(canvas->isFading());
  EXPECT_TRUE(CanvasShown());
  Frames(9);  // half-way
  EXPECT_GT(Alpha(), 0.3f);
  EXPECT_LT(Alpha(), 0.7f);
  ASSERT_TRUE(Idle());
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(CanvasShown());
  EXPECT_FALSE(cover.IsRunning());
  EXPECT_EQ(capture.entries().size(), 0u) << "the diagnostic lines are off";
  ASSERT_EQ(events, (std::vector<std::string>{"fade in", "covered"}));
  EXPECT_NEAR(times[1] - start, TransitionTemplates::TRANSITION_IN_TIME, 2 * FRAME);

  start = Time::unscaledTime;
  canvas->ActivateTransition(false, false);
  ASSERT_TRUE(Idle());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(CanvasShown());
  EXPECT_FALSE(canvas->isActive());
  ASSERT_EQ(events, (std::vector<std::string>{"fade in", "covered", "fade out", "uncovered"}));
  // Uncovering waits a frame before its fade.
  EXPECT_NEAR(times[3] - start, TransitionTemplates::TRANSITION_OUT_TIME + FRAME, 2 * FRAME);
  EXPECT_EQ(Time::timeScale, GetParam());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TransitionTimeScaleTest, ::testing::Values(1.0f, 0.0f, 0.25f));

TEST_F(TransitionCanvasTest, ASecondCoverWhileCoveredDoesNothing) {
  canvas->ActivateTransition(true, false);
  EXPECT_FALSE(canvas->ActivateTransition(true, false).IsRunning());
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(canvas->ActivateTransition(true, true).IsRunning());
  Frames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"fade in", "covered"}));
  // Likewise uncovering an uncovered screen.
  TransitionCanvas* fresh = canvas;
  fresh->ActivateTransition(false, false);
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(fresh->ActivateTransition(false, false).IsRunning());
}

TEST_F(TransitionCanvasTest, UncoveringHalfWayTakesOverFromTheCover) {
  canvas->ActivateTransition(true, false);
  Frames(6);
  float partway = Alpha();
  canvas->ActivateTransition(false, false);
  ASSERT_TRUE(Idle());
  EXPECT_GT(partway, 0);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(CanvasShown());
  EXPECT_EQ(events, (std::vector<std::string>{"fade in", "fade out", "uncovered"}));
}

TEST_F(TransitionCanvasTest, AfterAZoomCoverTheUncoverWaitsForTheLastBlob) {
  TransitionZoomEffect* effect = canvas->transitionZoomEffect.Get();
  LogCapture capture;
  float start = Time::unscaledTime;
  canvas->ActivateTransition(true, true);
  EXPECT_TRUE(effect->isZooming());
  // The background takes the colour behind the zoom effect.
  EXPECT_EQ(canvas->bg->color(), canvas->outsideColor);
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(capture.ContainsSubstring("Garbage collect"));
  // Uncover at once: the fade must wait for the blobs.
  bool zoomingAtFadeOut = true;
  float fadeOutAt = -1;
  canvas->OnStartFade += [&](bool covering) {
    if (covering) return;
    zoomingAtFadeOut = effect->isZooming();
    fadeOutAt = Time::unscaledTime;
  };
  canvas->ActivateTransition(false, false);
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(zoomingAtFadeOut);
  float lastBlob = TransitionTemplates::ZOOM_FULL_TIME + effect->zoomTime.Evaluate(1) + effect->waitAfterLastBlobSpawn;
  EXPECT_GE(fadeOutAt - start, lastBlob);
  EXPECT_GT(effect->blobsSpawned(), 3);
  EXPECT_GT(effect->linesSpawned(), 5);
  // Grown blobs went back to the pool; the last one left its colour on the background.
  EXPECT_EQ(SimplePool::AvailableCount(TransitionTemplates::ZoomBlobPrefab()),
            SimplePool::CloneCount(TransitionTemplates::ZoomBlobPrefab()));
  EXPECT_EQ(canvas->bg->color(), canvas->insideColor);
}

TEST_F(TransitionCanvasTest, WorldColoursComeFromTheTheme) {
  const Color themed = Color::FromRGB(0x123456);
  std::vector<std::string> asked;
  SceneHooks::currentColor = [&](const std::string& key) -> std::optional<Color> {
    asked.push_back(key);
    if (key == TransitionTemplates::OUTSIDE_COLOR_KEY) return themed;
    return std::nullopt;
  };
  canvas->ActivateTransition(true, true);
  EXPECT_EQ(canvas->bg->color(), themed);
  EXPECT_EQ(asked.front(), TransitionTemplates::OUTSIDE_COLOR_KEY);
  ASSERT_TRUE(RunUntil([&] { return canvas->transitionZoomEffect->blobsSpawned() > 0; }, 60));
  EXPECT_NE(std::find(asked.begin(), asked.end(), TransitionTemplates::BLOB_COLOR_1_KEY), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "backup"), asked.end());  // the loading ring
}

TEST_F(TransitionCanvasTest, DebugLinesTellTheKindOfTransition) {
  TransitionCanvas::DEBUG = true;
  LogCapture capture;
  canvas->ActivateTransition(true, false);
  ASSERT_TRUE(Idle());
  canvas->ActivateTransition(false, false);
  ASSERT_TRUE(Idle());
  canvas->ActivateTransition(true, true);
  ASSERT_TRUE(Idle());
  TransitionCanvas::DEBUG = false;
  EXPECT_TRUE(capture.ContainsSubstring("Activate transition without zoom effect. Color: RGBA("));
  EXPECT_TRUE(capture.Contains(LogLevel::info, "Garbage collect and unloading unused assets between scenes."));
  EXPECT_TRUE(capture.Contains(LogLevel::info, "Deactivate transition"));
  EXPECT_TRUE(capture.ContainsSubstring("Activate transition with zoom effect. Color: RGBA("));
}

TEST_F(TransitionCanvasTest, APlainCoverReleasesWhatNothingUses) {
  int released = 0;
  SceneHooks::releaseUnusedAssets = [&] { ++released; };
  canvas->ActivateTransition(true, true);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(released, 0);
  canvas->ActivateTransition(false, false);
  ASSERT_TRUE(Idle());
  canvas->ActivateTransition(true, false);
  EXPECT_EQ(released, 0);  // only once covered
  ASSERT_TRUE(Idle());
  EXPECT_EQ(released, 1);
}

// The ring shows once the screen has been covered for 2 s and fills 15 % a second from then.
TEST_F(TransitionCanvasTest, TheLoadingRingShowsAfterTwoSecondsCovered) {
  auto* indicator = canvas->GetComponentInChildren<LoadingIndicator>();
  ASSERT_NE(indicator, nullptr);
  GameObject* ring = indicator->ring.Get();
  canvas->ActivateTransition(true, false);
  ASSERT_TRUE(Idle());
  float coveredAt = times.back();
  EXPECT_FALSE(ring->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return Time::unscaledTime - coveredAt >= 1.9f; }));
  EXPECT_FALSE(ring->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return Time::unscaledTime - coveredAt >= 2.1f; }));
  EXPECT_TRUE(ring->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return Time::unscaledTime - coveredAt >= 5.0f; }));
  float elapsed = Time::unscaledTime - coveredAt;
  EXPECT_NEAR(indicator->filledImage->fillAmount(), (elapsed - 2) * 0.15f, 0.01f);
  EXPECT_NEAR(indicator->filledImage->fillAmount(), 0.45f, 0.01f);
  canvas->ActivateTransition(false, false);
  Frame();
  EXPECT_FLOAT_EQ(indicator->filledImage->fillAmount(), 1);  // a full ring while it fades away
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_FLOAT_EQ(indicator->filledImage->fillAmount(), 0);
  EXPECT_FALSE(indicator->isTransitionActive());
}

TEST_F(TransitionCanvasTest, AShortCoverNeverShowsTheRing) {
  auto* indicator = canvas->GetComponentInChildren<LoadingIndicator>();
  canvas->ActivateTransition(true, false);
  ASSERT_TRUE(Idle());
  Frames(60);
  canvas->ActivateTransition(false, false);
  bool everShown = false;
  for (int i = 0; i < 120; ++i) {
    Frame();
    everShown = everShown || indicator->ring->activeSelf();
  }
  EXPECT_FALSE(everShown);
}

}  // namespace
