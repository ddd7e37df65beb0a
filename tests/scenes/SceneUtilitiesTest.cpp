#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SceneTreeSupport.h"
#include "engine/core/Random.h"
#include "scenes/GrabBag.h"
#include "scenes/SceneTreeDependent.h"

using namespace engine;

namespace {

TEST(GrabBagTest, EveryRunOfCountGrabsGivesEachNumberOnce) {
  Random::Seed(7);
  GrabBag bag(3);
  EXPECT_EQ(bag.memberCount, 3);
  EXPECT_EQ(bag.members, (std::vector<int>{0, 1, 2}));
  std::set<std::vector<int>> orders;
  for (int run = 0; run < 40; ++run) {
    std::vector<int> got;
    for (int i = 0; i < 3; ++i) got.push_back(bag.Grab());
    std::vector<int> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2})) << "run " << run;
    orders.insert(got);
    EXPECT_EQ(bag.members.size(), 3u);  // refilled
  }
  EXPECT_GT(orders.size(), 3u);  // the order is random
}

TEST(GrabBagTest, BagsOfOneAndNone) {
  GrabBag one(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.Grab(), 0);
  GrabBag none(0);
  EXPECT_EQ(none.Grab(), -1);
}

class SceneTreeDependentTest : public SceneTreeTest, public ::testing::WithParamInterface<bool> {};

// The object is on exactly while the watched scene's loaded state differs from inverselyDependent.
TEST_P(SceneTreeDependentTest, TheObjectFollowsTheWatchedScene) {
  bool inverse = GetParam();
  const SceneSO* watched = Add("Watched");
  const SceneSO* other = Add("Other");
  BuildRoot();
  GameObject* target = GameObject::Create("Target");
  auto* go = GameObject::Create("Follower", nullptr, false);
  auto* dep = go->AddComponent<SceneTreeDependent>();
  dep->dependent = target;
  dep->dependOnSceneSO = watched;
  dep->inverselyDependent = inverse;
  go->SetActive(true);  // checks at once
  EXPECT_EQ(target->activeSelf(), inverse);
  ASSERT_TRUE(LoadAndFinish(watched));
  EXPECT_EQ(target->activeSelf(), !inverse);
  ASSERT_TRUE(LoadAndFinish(other));
  EXPECT_EQ(target->activeSelf(), !inverse);
  SceneLoader::instance->LoadScene(root.get(), false);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(target->activeSelf(), inverse);
  // Disabled, it stops following.
  dep->SetEnabled(false);
  ASSERT_TRUE(LoadAndFinish(watched));
  EXPECT_EQ(target->activeSelf(), inverse);
}

INSTANTIATE_TEST_SUITE_P(Directions, SceneTreeDependentTest, ::testing::Values(false, true));

}  // namespace
