// The heart of the Valentine's levels on the level selection: absent unless that feature is
// switched on; locked until world 1 has 16 won levels; open, it plays the first of them.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/ValentinesLevelButton.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"

using namespace engine;

namespace {

struct HeartCase {
  const char* name;
  bool switchedOn;
  int levelsWon;
  bool shown, unlocked;
};

class ValentinesButtonGameTest : public MenuTest, public testing::WithParamInterface<HeartCase> {
 protected:
  void TearDown() override {
    FeaturesManager::SetOverrides({});
    MenuTest::TearDown();
  }
};

TEST_P(ValentinesButtonGameTest, ShownOnlyWithItsSwitchAndOpenedByWorldOne) {
  const HeartCase& c = GetParam();
  ASSERT_EQ(FeaturesManager::SetOverrides({{"enableValentinesLevels", c.switchedOn}}), "");
  CompleteLevelsBefore(c.levelsWon);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(Click("Menu", "Play"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  GameObject* g = FindIn("LevelSelect", "ValentinesLevels");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->activeInHierarchy(), c.shown);
  MaybeSaveShot(std::string("valentines-") + c.name);
  if (!c.shown) return;
  auto* heart = g->GetComponent<ValentinesLevelButton>();
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->isUnlocked(), c.unlocked);
  EXPECT_EQ(heart->heartImage->gameObject().activeInHierarchy(), c.unlocked);
  EXPECT_EQ(heart->lockImage->gameObject().activeInHierarchy(), !c.unlocked);
  // The shipped Valentine's levels: an open heart plays their first one, a locked one stays.
  EXPECT_EQ(heart->button->interactable(), c.unlocked);
  ASSERT_TRUE(Click("LevelSelect", "ValentinesLevels"));
  if (!c.unlocked) {
    Frames(60);
    EXPECT_EQ(Current(), "LevelSelect");
    EXPECT_TRUE(Settled());
    return;
  }
  ASSERT_TRUE(SettleIn("LevelBase"));
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{10, 0}));
  MaybeSaveShot("valentines-first-level");
}

INSTANTIATE_TEST_SUITE_P(States, ValentinesButtonGameTest,
                         testing::Values(HeartCase{"off", false, 16, false, false},
                                         HeartCase{"locked", true, 15, true, false},
                                         HeartCase{"open", true, 16, true, true}),
                         [](const testing::TestParamInfo<HeartCase>& i) { return std::string(i.param.name); });

}  // namespace
