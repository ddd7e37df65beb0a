/*
 * Checks how the television question is answered and that the answer is kept for the rest of the
 * run. The checker holds its answer and its query count in static state, so the fixture resets
 * both around each test, together with the environment variable and the flag that pretend to be a
 * television.
 */
#include "platform/AndroidTvChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Puts the pretend switches back as they were.
class AndroidTvCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* v = std::getenv("MULLOOP_PRETEND_TV");
    // The text is copied because the pointer from getenv may not survive the unsetenv that
    // follows.
    if (v) _saved = v;
    unsetenv("MULLOOP_PRETEND_TV");
    AndroidTvChecker::pretendTv = false;
    AndroidTvChecker::ForgetAnswer();
  }
  void TearDown() override {
    if (_saved) setenv("MULLOOP_PRETEND_TV", _saved->c_str(), 1);
    else unsetenv("MULLOOP_PRETEND_TV");
    AndroidTvChecker::pretendTv = false;
    AndroidTvChecker::ForgetAnswer();
  }
  // Empty means that the variable was not set at all, which TearDown restores by unsetting it.
  std::optional<std::string> _saved;
};

TEST_F(AndroidTvCheckerTest, ADesktopIsNoTelevisionAndIsAskedOnlyOnce) {
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(AndroidTvChecker::IsAndroidOrFireTv());
  EXPECT_EQ(AndroidTvChecker::platformQueries(), 1);
  EXPECT_EQ(AndroidTvChecker::isTv, std::optional<bool>(false));
}

TEST_F(AndroidTvCheckerTest, ATesterCanPoseAsATelevision) {
  struct Case {
    const char* env;
    bool flag;
    bool isTv;
  };
  const Case cases[] = {{"1", false, true}, {"true", false, true}, {"0", false, false}, {nullptr, true, true}};
  for (const Case& c : cases) {
    // Forgetting also sets the query count back, which is why each case expects exactly 1.
    AndroidTvChecker::ForgetAnswer();
    if (c.env) setenv("MULLOOP_PRETEND_TV", c.env, 1);
    else unsetenv("MULLOOP_PRETEND_TV");
    AndroidTvChecker::pretendTv = c.flag;
    EXPECT_EQ(AndroidTvChecker::IsAndroidOrFireTv(), c.isTv) << (c.env ? c.env : "flag");
    // The answer holds for the run even if the switch changes.
    AndroidTvChecker::pretendTv = !c.flag;
    // For "0" the flag is now true, so asking again would give true, while the kept answer is
    // false. For "1" a second query would also give true; there only the query count shows that
    // none was made.
    unsetenv("MULLOOP_PRETEND_TV");
    EXPECT_EQ(AndroidTvChecker::IsAndroidOrFireTv(), c.isTv);
    EXPECT_EQ(AndroidTvChecker::platformQueries(), 1);
  }
}

TEST_F(AndroidTvCheckerTest, AFailedCheckCountsAsNoTelevisionForTheRun) {
  setenv("MULLOOP_PRETEND_TV", "perhaps", 1);
  LogCapture log;
  EXPECT_FALSE(AndroidTvChecker::IsAndroidOrFireTv());
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
  ASSERT_FALSE(log.entries().empty());
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(log.entries()[0].message.rfind("Couldn't Retrieve IsAndroidOrFireTv", 0), 0u) << log.entries()[0].message;
  // A valid value now comes too late: the failure itself was kept as the answer, so there is no
  // second query and no second error.
  setenv("MULLOOP_PRETEND_TV", "1", 1);
  EXPECT_FALSE(AndroidTvChecker::IsAndroidOrFireTv());
  EXPECT_EQ(AndroidTvChecker::platformQueries(), 1);
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
}

}  // namespace
