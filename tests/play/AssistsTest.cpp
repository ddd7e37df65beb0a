/*
 * Checks that each assist reaches the system it is meant to change: game time, the aim preview,
 * shakes, text size and the replay file. Assists::Set puts the settings into effect for the whole
 * process, so the fixture switches them off before and after each test. The time, preview and
 * shake tests play the same scene twice, first without the assist and then with it, and compare
 * what they measured with the factor the assist promises.
 */
#include "play/Assists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "bubble/ShotTimeManager.h"
#include "bubble/Trajectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using namespace engine;

namespace {

class AssistsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Assists::Set({});
    StoredSettings::SetInt("invert", 0);
  }
  void TearDown() override {
    Assists::Set({});
    EngineTest::TearDown();
  }
  // The slow motion and preview tests share this room, so their two runs differ in the assist
  // alone.
  static std::vector<std::string> Room() {
    return {"#..........#", "#..........#", "#....@.....#", "#..........#", "#..........#", "############"};
  }
};

TEST_F(AssistsTest, AllAreOffUntilStoredAndReadBackAtTheNextStart) {
  Assists::Load();
  EXPECT_FALSE(Assists::current().anyOn());
  AssistSettings on{true, true, true, 150, true};
  Assists::Store(on);
  // Switching everything off in memory means that the equality below can only come from what Store
  // wrote.
  Assists::Set({});
  Assists::Load();
  EXPECT_EQ(Assists::current(), on);
  // A text size the page never offers reads as the normal one.
  StoredSettings::SetInt(Assists::TEXT_SIZE_KEY, 400);
  Assists::Load();
  EXPECT_EQ(Assists::current().textSize, 100);
  // Load also puts the size into effect: the scale is back at 1, not at the 1.5 of the settings
  // loaded before.
  EXPECT_FLOAT_EQ(ui::Text::sizeScale, 1);
}

// Aiming slows the world further with the assist; the physics step is the one it always is.
TEST_F(AssistsTest, StrongerSlowMotionSlowsGameTimeButNotTheStep) {
  float normalScale = 0, normalStep = 0;
  // The run without the assist must come first, because the second one is measured against its
  // scale and step.
  for (bool assisted : {false, true}) {
    Assists::Set(AssistSettings{assisted, false, false, 100});
    PlayHarness h(Room());
    h.Spawn();
    h.Frame();
    h.PointerDown({200, 300});
    h.Frame();
    ASSERT_EQ(h.shotTimeManager()->timeScaleMode(), ShotTimeManager::TimeScale::slow);
    if (!assisted) {
      normalScale = Time::timeScale;
      normalStep = Time::fixedDeltaTime;
      EXPECT_FLOAT_EQ(normalScale, ShotTimeManager::SLOW_TIME_SCALE);
    } else {
      EXPECT_FLOAT_EQ(Time::timeScale, normalScale * Assists::SLOW_MOTION_FACTOR);
      // Only the time scale may change. A different step would make the physics, and with it the
      // shot, come out differently with the assist on.
      EXPECT_FLOAT_EQ(Time::fixedDeltaTime, normalStep);
    }
    h.PointerUp({200, 300});
    h.Frame();
    // Letting go must bring back full speed in both runs, whatever the slower scale was.
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    Engine::Reset();  // the next room alone
  }
}

// The same aim draws a path twice as long with the assist.
TEST_F(AssistsTest, TheLongerPreviewReachesFurther) {
  float lengths[2] = {};
  for (int assisted = 0; assisted < 2; ++assisted) {
    Assists::Set(AssistSettings{false, assisted == 1, false, 100});
    PlayHarness h(Room());
    h.Spawn();
    h.Frame();
    h.PointerDown({300, 300});
    h.Frame();
    for (int i = 0; i < 60; ++i) {
      // The pointer goes one unit left and two down per frame, from (300, 300) to (241, 182) after
      // 60 steps. The release at (240, 180) is on the same line, so the aim doesn't turn at the
      // end.
      h.PointerMove({300.0f - static_cast<float>(i), 300.0f - 2.0f * static_cast<float>(i)});
      h.Frame();
    }
    ASSERT_NE(Trajectory::instance, nullptr);
    lengths[assisted] = Trajectory::instance->actualMaxLength();
    h.PointerUp({240, 180});
    h.Frame();
    Engine::Reset();  // the next room alone
  }
  EXPECT_GT(lengths[0], 0);
  // The length is measured in a running scene, so two percent of the plain length is allowed
  // either way.
  EXPECT_NEAR(lengths[1], lengths[0] * Assists::PREVIEW_FACTOR, lengths[0] * 0.02f);
}

// The widest a shake moves its object, with and without calmer effects.
TEST_F(AssistsTest, CalmerEffectsShakeLess) {
  float widest[2] = {};
  for (int calm = 0; calm < 2; ++calm) {
    Assists::Set(AssistSettings{false, false, calm == 1, 100});
    GameObject* g = GameObject::Create("Shaken");
    Tween::ShakePosition(g->transform(), 0.4f, 10, 20, 90, true);
    for (int i = 0; i < 30; ++i) {
      RunFrames(1);
      // The object starts at the origin, so the length of its position is how far the shake has
      // moved it.
      widest[calm] = std::max(widest[calm], g->transform().localPosition().magnitude());
    }
    Destroy(g);
    RunFrames(1);
  }
  EXPECT_GT(widest[0], 2);
  // The two shakes need not peak at the same point of their swing, so the calm one gets half as
  // much again as the bare factor. The check below makes sure that it still shakes at all.
  EXPECT_LE(widest[1], widest[0] * Assists::CALM_FACTOR * 1.5f);
  EXPECT_GT(widest[1], 0);
}

TEST_F(AssistsTest, TheTextSizeScalesEveryUiText) {
  GameObject* g = GameObject::Create("Label");
  auto* rt = g->AddComponent<ui::RectTransform>();
  rt->SetSizeDelta({2000, 400});
  auto* text = g->AddComponent<ui::Text>();
  text->SetText("Play");
  text->fontSize = 40;
  auto* fitted = GameObject::Create("Fitted")->AddComponent<ui::RectTransform>()->gameObject().AddComponent<ui::Text>();
  fitted->rectTransform()->SetSizeDelta({2000, 400});
  fitted->SetText("Play");
  // The box is far larger than the word, so best fit ends at its upper limit, and the test sees
  // that limit being scaled. At 125 percent both texts come to 50. The fitted size is rounded down
  // to a whole number, the fixed one is not.
  fitted->bestFit = true;
  fitted->maxFontSize = 40;
  fitted->minFontSize = 10;
  for (int size : Assists::TEXT_SIZES) {
    Assists::Set(AssistSettings{false, false, false, size});
    EXPECT_FLOAT_EQ(text->currentFontSize(), 40.0f * size / 100) << size;
    EXPECT_FLOAT_EQ(fitted->currentFontSize(), std::floor(40.0f * size / 100)) << size;
  }
}

// A replay keeps the assists its level was played with; levels without any keep none.
TEST_F(AssistsTest, ReplaysKeepTheAssistsOfEachLevel) {
  ReplayFile file;
  ReplaySegment plain;
  plain.level = LevelInfo(1, 0);
  ReplaySegment helped = plain;
  helped.assists = Assists::ToJson(AssistSettings{true, false, true, 125});
  file.segments = {plain, helped};
  std::string text = file.ToJson();
  std::optional<ReplayFile> back = ReplayFile::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, file);
  EXPECT_EQ(Assists::FromJson(back->segments[1].assists), (AssistSettings{true, false, true, 125}));
  // The first and the last occurrence are the same one, so the word appears exactly once in the
  // file.
  EXPECT_EQ(text.find("assists"), text.rfind("assists")) << "only the helped level names them";
  // A damaged entry refuses the file.
  std::string bad = text;
  // The searched text is 14 characters long, and replace throws if it isn't found, so this relies
  // on ToJson writing no space after the colon. A size of 7 is not one the game offers, and one
  // such entry is enough to refuse the whole file.
  bad.replace(bad.find("\"textSize\":125"), 14, "\"textSize\":7");
  std::string error;
  EXPECT_FALSE(ReplayFile::FromJson(bad, &error));
  EXPECT_NE(error.find("assists"), std::string::npos) << error;
}

}  // namespace
