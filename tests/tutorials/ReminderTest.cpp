#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bubble/BubbleHooks.h"
#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "play/CurrentLevel.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "tutorials/ShittyReminder.h"
#include "tutorials/TutorialTemplates.h"

using namespace engine;

namespace {

class ReminderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Paths::SetUserDataDir(_dir.path());
    StoredSettings::Reload();
  }
  // The level scene's reminder, woken with these stored counts.
  ShittyReminder& Build(int top, int speed) {
    StoredSettings::SetInt("reminderTop", top);
    StoredSettings::SetInt("reminderSpeed", speed);
    TutorialTemplates::BuildLevelParts(nullptr);
    EXPECT_NE(ShittyReminder::instance, nullptr);
    return *ShittyReminder::instance;
  }
  static bool Shown(const ShittyReminder& r) { return r.canvas->enabled() && r.isActive(); }
  static std::string Term(const ShittyReminder& r) { return r.localizer->term(); }

  PathsGuard _guard;
  TempDir _dir{"reminder"};
};

}  // namespace

// Each kind shows its first text, then its second, then never again; the next swipe hides it.
TEST_F(ReminderTest, EachReminderShowsTwiceInTheLifeOfTheStoredSettings) {
  const struct {
    int storedTop;
    std::vector<std::string> shown;  // three tries, a swipe after each
  } cases[] = {{0, {"Reminder/Top1", "Reminder/Top2", ""}},
               {1, {"Reminder/Top2", "", ""}},
               {2, {"", "", ""}},
               {7, {"", "", ""}},
               {-3, {"", "", ""}}};  // a broken count is taken as used up
  for (const auto& c : cases) {
    ShittyReminder& r = Build(c.storedTop, 0);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
      r.ActivateTop();
      shown.push_back(Shown(r) ? Term(r) : "");
      ShotManager::OnStartSwipe.Raise();
      EXPECT_FALSE(Shown(r));
    }
    EXPECT_EQ(shown, c.shown) << c.storedTop;
    int expectedCount = c.storedTop < 0 ? c.storedTop : std::max(c.storedTop, 2);
    EXPECT_EQ(StoredSettings::GetInt("reminderTop"), expectedCount) << c.storedTop;
    EXPECT_EQ(StoredSettings::GetInt("reminderSpeed"), 0);
    Destroy(&r.gameObject());
    RunFrames(1);
  }
}

TEST_F(ReminderTest, AReminderIsNotShownWhileAnotherIsShowing) {
  ShittyReminder& r = Build(0, 0);
  r.ActivateSpeed();
  ASSERT_TRUE(Shown(r));
  EXPECT_EQ(Term(r), "Reminder/Speed1");
  r.ActivateTop();
  EXPECT_EQ(Term(r), "Reminder/Speed1");
  EXPECT_EQ(r.timesActivatedTop(), 0);
  ShotManager::OnStartSwipe.Raise();
  r.ActivateTop();
  EXPECT_EQ(Term(r), "Reminder/Top1");
  // The counts survive a restart: a new reminder reads them back.
  StoredSettings::Save();
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("reminderTop"), 1);
  EXPECT_EQ(StoredSettings::GetInt("reminderSpeed"), 1);
}

// The death's trigger: world 1 in story play only, and the top count wins over the speed count,
// so once the top reminder is used up, more top swipes show nothing.
TEST_F(ReminderTest, TheDeathTriggerAppliesInWorldOneStoryPlayOnly) {
  LevelInfo oldLevel = CurrentLevel::levelInfo();
  PlayType oldPlayType = CurrentLevel::playType;
  Build(2, 0);
  const struct {
    LevelInfo level;
    PlayType playType;
    bool applies;
  } cases[] = {{{1, 3}, PlayType::story, true},
               {{1, 3}, PlayType::replay, false},
               {{1, 3}, PlayType::challenge, false},
               {{2, 0}, PlayType::story, false}};
  for (const auto& c : cases) {
    CurrentLevel::SetLevel(c.level);
    CurrentLevel::playType = c.playType;
    ASSERT_TRUE(BubbleHooks::remindersApply);
    EXPECT_EQ(BubbleHooks::remindersApply(), c.applies) << c.level.ToString();
  }
  CurrentLevel::playType = PlayType::story;
  BubbleHooks::activateTopReminder();
  EXPECT_FALSE(ShittyReminder::instance->isActive());
  BubbleHooks::activateSpeedReminder();
  EXPECT_TRUE(ShittyReminder::instance->isActive());
  CurrentLevel::SetLevel(oldLevel);
  CurrentLevel::playType = oldPlayType;
}
