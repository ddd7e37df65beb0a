/*
 * Checks the feature switches: their constructor values, the shipped values laid over them and the
 * run's overrides on top of those. Other tests cover level slices, the lookup of the manager in
 * the loaded scenes, the announcement of hidden UI and the version text. One switch and the
 * overrides belong to the class and not to an object, so a test that changes them has to put them
 * back.
 */
#include "platform/FeaturesManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "platform/AutoVersionNumber.h"
#include "platform/DeveloperMode.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class FeaturesManagerTest : public EngineTest {};

TEST_F(FeaturesManagerTest, DefaultsAreTheConstructorsAndTheShippedValuesAreThisGames) {
  // The object stands alone, outside a scene, so it shows the constructor's values until the
  // shipped ones are applied.
  FeaturesManager f;
  EXPECT_TRUE(f.saveProgressToStoredSettings);
  EXPECT_TRUE(FeaturesManager::disableCopyLevelsToLocalStorage);
  for (bool b : {f.enableChallengeMode, f.allowControllerInput, f.showExtraSplashScreens, f.showSonyLevel,
                 f.enableValentinesLevels})
    EXPECT_FALSE(b);
  f.ApplyShippedSwitches();
  EXPECT_EQ(f.mainLevelSlice, (LevelSlice{{1, 2, 3, 4, 5, 6}, 16}));
  EXPECT_EQ(f.valentinesLevelSlice, (LevelSlice{{10}, 16}));
  EXPECT_TRUE(f.enableChallengeMode);
  EXPECT_TRUE(f.allowControllerInput);
  EXPECT_TRUE(f.saveProgressToStoredSettings);
  EXPECT_TRUE(FeaturesManager::disableCopyLevelsToLocalStorage);
  EXPECT_FALSE(f.enableValentinesLevels);
}

TEST_F(FeaturesManagerTest, RunOverridesGoOverTheShippedValuesUntilReplaced) {
  FeaturesManager f;
  // An empty result means that every name was known; otherwise the unknown name comes back.
  EXPECT_EQ(FeaturesManager::SetOverrides({{"enableValentinesLevels", true}, {"enableChallengeMode", false},
                                           {"disableCopyLevelsToLocalStorage", false}}),
            "");
  f.ApplyShippedSwitches();
  EXPECT_TRUE(f.enableValentinesLevels);
  EXPECT_FALSE(f.enableChallengeMode);
  EXPECT_FALSE(FeaturesManager::disableCopyLevelsToLocalStorage);
  EXPECT_TRUE(f.allowControllerInput);  // not overridden: shipped

  // An unknown name is given back and changes nothing.
  EXPECT_EQ(FeaturesManager::SetOverrides({{"enableValentinesLevels", false}, {"flyingPigs", true}}), "flyingPigs");
  f.ApplyShippedSwitches();
  EXPECT_TRUE(f.enableValentinesLevels);

  // An empty list removes the overrides. Applying the shipped values afterwards also restores the
  // static switch, which would otherwise stay false for later tests.
  FeaturesManager::SetOverrides({});
  f.ApplyShippedSwitches();
  EXPECT_FALSE(f.enableValentinesLevels);
  EXPECT_TRUE(f.enableChallengeMode);
  EXPECT_TRUE(FeaturesManager::disableCopyLevelsToLocalStorage);
}

// The Valentine's levels are out of play unless their switch is on (the last override of a name
// wins, as on the object); the story's and the development world's levels never are.
TEST_F(FeaturesManagerTest, OnlyTheValentinesLevelsAreSwitchedOffByTheirSwitch) {
  using Overrides = std::vector<std::pair<std::string, bool>>;
  const Overrides on = {{"enableValentinesLevels", true}};
  // Both entries name the same switch; the second counts, so the levels are off.
  const Overrides onThenOff = {{"enableValentinesLevels", true}, {"enableValentinesLevels", false}};
  const Overrides other = {{"enableChallengeMode", false}};
  struct Case {
    LevelInfo level;
    Overrides overrides;
    bool off;
  };
  // The overrides are passed in directly, so no state shared with other tests is touched. An
  // override of another switch, as for {10, 7}, leaves the Valentine's levels off.
  const Case cases[] = {
      {{10, 0}, {}, true},        {{10, 7}, other, true},  {{10, 0}, on, false}, {{10, 3}, onThenOff, true},
      {{1, 0}, {}, false},        {{6, 1}, {}, false},     {{0, 2}, {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FeaturesManager::IsSwitchedOff(c.level, c.overrides), c.off)
        << c.level.worldNum << ":" << c.level.levelNum << " with " << c.overrides.size() << " overrides";
}

TEST_F(FeaturesManagerTest, ASliceHoldsItsWorldsUpToItsLevelCount) {
  // The worlds are a list and not a range: 6 is inside while 3 is not. A count of 16 admits levels
  // 0 to 15, so {2, 15} is inside and {2, 16} is not.
  LevelSlice slice{{1, 2, 6}, 16};
  const std::pair<LevelInfo, bool> cases[] = {{{1, 0}, true},  {{2, 15}, true}, {{2, 16}, false},
                                              {{3, 0}, false}, {{6, 1}, true},  {{0, 0}, false}};
  for (const auto& [level, inside] : cases) EXPECT_EQ(slice.IsWithinSlice(level), inside) << level.ToString();
}

TEST_F(FeaturesManagerTest, InstanceLooksInTheLoadedScenesUntilItFindsOne) {
  EXPECT_EQ(FeaturesManager::instance(), nullptr);
  // The last argument creates the object inactive.
  GameObject* sleeping = GameObject::Create("Sleeping", nullptr, false);
  sleeping->AddComponent<FeaturesManager>();
  EXPECT_EQ(FeaturesManager::instance(), nullptr) << "only active objects count";

  Scene* main = SceneManager::CreateScene("Main");
  GameObject* root = GameObject::Create("Root", *main);
  // The component sits on a child, so the lookup has to go below the scene's root objects.
  GameObject* child = GameObject::Create("Features", &root->transform());
  FeaturesManager* features = child->AddComponent<FeaturesManager>();
  EXPECT_EQ(FeaturesManager::instance(), features);
  features->enableChallengeMode = true;
  EXPECT_TRUE(FeaturesManager::instance()->enableChallengeMode) << "readers see the values set on the object";

  // The lookup found this object before, so a remembered pointer would now dangle; a new search
  // must give null and later find the replacement.
  Destroy(child);
  RunFrames(1);
  EXPECT_EQ(FeaturesManager::instance(), nullptr) << "a destroyed one is not kept";
  FeaturesManager* again = GameObject::Create("Again", *main)->AddComponent<FeaturesManager>();
  EXPECT_EQ(FeaturesManager::instance(), again);
}

TEST(DeveloperModeTest, HideUIAnnouncesEveryCall) {
  std::vector<bool> seen;
  Subscription s(DeveloperMode::OnHideUI, [&](bool hide) { seen.push_back(hide); });
  DeveloperMode::HideUI(true);
  // Repeating the same value is announced as well, so listeners cannot take a call to mean that
  // the value changed.
  DeveloperMode::HideUI(true);
  EXPECT_TRUE(DeveloperMode::hideUI);
  // The flag is static, so the test ends with it off again.
  DeveloperMode::HideUI(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(DeveloperMode::hideUI);
  EXPECT_FALSE(DeveloperMode::isDevMode);
}

TEST_F(FeaturesManagerTest, TheVersionNumberShowsTheBuildsVersion) {
  AutoVersionNumber* v = GameObject::Create("Version")->AddComponent<AutoVersionNumber>();
  // No frame has run, so the text must be in place as soon as the component is added.
  EXPECT_EQ(v->text, std::string("V") + MULLOOP_VERSION);
  // This holds only while MULLOOP_VERSION begins with 0.
  EXPECT_EQ(v->text.substr(0, 2), "V0");
}

}  // namespace
