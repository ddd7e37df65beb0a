#include <gtest/gtest.h>

#include <string>

#include "bubble/AimTestSupport.h"
#include "engine/storage/Paths.h"
#include "engine/ui/LocalizedText.h"
#include "play/CurrentLevel.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "tutorials/ShittyReminder.h"
#include "tutorials/TutorialTemplates.h"

namespace {

// A death after three aims from the top half of the screen, in world 1's story play, with the
// real bubble, shot manager and the level scene's reminder.
class ReminderDeathTest : public AimTest {
 protected:
  void SetUp() override {
    AimTest::SetUp();
    engine::Paths::SetUserDataDir(_dir.path());
    engine::StoredSettings::Reload();
    _oldLevel = CurrentLevel::levelInfo();
    _oldPlayType = CurrentLevel::playType;
    CurrentLevel::SetLevel({1, 3});
    CurrentLevel::playType = PlayType::story;
  }
  void TearDown() override {
    CurrentLevel::SetLevel(_oldLevel);
    CurrentLevel::playType = _oldPlayType;
    AimTest::TearDown();
  }
  // Three hasty aims from near the top of the screen, then the bubble dies.
  void ThreeTopAimsThenDie() {
    Build(OpenRoom());
    TutorialTemplates::BuildLevelParts(nullptr);
    h->Spawn();
    shot->normalJumps = 0;  // nothing launches; only the counting matters
    const engine::Vector2 top{270, 800};
    for (int i = 0; i < 3; ++i) Aim(top, {top + engine::Vector2{30, 30}});
    ASSERT_EQ(shot->topSwipeCount, 3);
    h->bubble().Kill();
    h->Frames(10);
  }
  PathsGuard _guard;
  TempDir _dir{"reminder-death"};
  LevelInfo _oldLevel;
  PlayType _oldPlayType = PlayType::story;
};

}  // namespace

TEST_F(ReminderDeathTest, ADeathAfterThreeTopAimsShowsTheTopReminderUntilTheNextSwipe) {
  ThreeTopAimsThenDie();
  ShittyReminder* r = ShittyReminder::instance;
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isActive());
  EXPECT_EQ(r->localizer->term(), "Reminder/Top1");
  EXPECT_EQ(engine::StoredSettings::GetInt("reminderTop"), 1);
  h->PointerDown({270, 300});
  h->Frames(2);
  EXPECT_FALSE(r->isActive());
}

// The speed reminder is only weighed when the top count is not over two: with the top reminder
// used up, the same hasty top aims show nothing.
TEST_F(ReminderDeathTest, WithTheTopReminderUsedUpTheSameDeathShowsNothing) {
  engine::StoredSettings::SetInt("reminderTop", 2);
  ThreeTopAimsThenDie();
  ASSERT_NE(ShittyReminder::instance, nullptr);
  EXPECT_GE(shot->speedSwipeCount, 3);
  EXPECT_FALSE(ShittyReminder::instance->isActive());
  EXPECT_EQ(engine::StoredSettings::GetInt("reminderSpeed"), 0);
}
