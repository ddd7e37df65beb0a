/*
 * Checks a helper that keeps the nodes erased from a map and uses them again for later inserts,
 * with a new key and a fresh value. The map is passed to each call, and spare() tells how many
 * nodes are waiting.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/KeptNodes.h"

using engine::KeptNodes;

namespace {

TEST(KeptNodesTest, AnErasedNodeIsTakenByTheNextInsertWithAFreshValue) {
  std::map<std::string, float> map;
  KeptNodes<std::map<std::string, float>> nodes;
  nodes(map, "slow motion") = 2.5f;
  nodes(map, "pause") = 1;
  // Map elements do not move, so finding this address again under another key shows that the node
  // was reused.
  const float* slot = &map.at("slow motion");
  EXPECT_TRUE(nodes.Erase(map, "slow motion"));
  EXPECT_FALSE(nodes.Erase(map, "slow motion"));
  EXPECT_EQ(nodes.spare(), 1u);
  bool added = false;
  auto it = nodes.Find(map, "a much longer name than fits in place", added);
  EXPECT_TRUE(added);
  EXPECT_EQ(&it->second, slot);  // the same node
  EXPECT_EQ(it->second, 0.0f);   // not the erased entry's value
  EXPECT_EQ(nodes.spare(), 0u);
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.begin()->first, "a much longer name than fits in place");  // sorted by its new key
}

TEST(KeptNodesTest, FindingAnExistingKeyAddsNothing) {
  std::map<int, int> map{{1, 10}, {3, 30}};
  KeptNodes<std::map<int, int>> nodes;
  // Starts as true, so the check below shows that Find writes false.
  bool added = true;
  EXPECT_EQ(nodes.Find(map, 3, added)->second, 30);
  EXPECT_FALSE(added);
  auto next = nodes.Erase(map, map.begin());
  EXPECT_EQ(next->first, 3);
  // Takes the node left by key 1, which brings the spare count back to zero.
  nodes(map, 2) = 20;
  nodes(map, 3) += 1;
  EXPECT_EQ(map, (std::map<int, int>{{2, 20}, {3, 31}}));
  EXPECT_EQ(nodes.spare(), 0u);
}

}  // namespace
