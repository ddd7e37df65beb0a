// The heart of the Valentine's levels on the level selection: absent unless that feature is
// switched on; locked until world 1 has 16 won levels.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/ValentinesLevelButton.h"
#include "platform/FeaturesManager.h"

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
  // The shipped game has no Valentine's levels yet: the heart opens but leads nowhere, so it
  // stays out of reach rather than load a level that is not there.
  EXPECT_FALSE(heart->button->interactable());
  ASSERT_TRUE(Click("LevelSelect", "ValentinesLevels"));
  Frames(60);
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_TRUE(Settled());
}

INSTANTIATE_TEST_SUITE_P(States, ValentinesButtonGameTest,
                         testing::Values(HeartCase{"off", false, 16, false, false},
                                         HeartCase{"locked", true, 15, true, false},
                                         HeartCase{"open", true, 16, true, true}),
                         [](const testing::TestParamInfo<HeartCase>& i) { return std::string(i.param.name); });

}  // namespace
