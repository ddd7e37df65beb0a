/*
 * Pins down the values that level data depends on: level numbers, block kind numbers, tick
 * timestamps and the effects of the blueprint's editing calls. Each blueprint test parses a fresh
 * blueprint from an empty JSON object, changes it through its methods, then reads the public lists
 * and timestamps. Tiles are held by shared pointer, so the tests keep their own handles and check
 * which object is in the list, not just what it contains.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>

#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/LevelInfo.h"
#include "level/Ticks.h"

namespace {

// The two numbers combine as first * 100 + second: (1, 4) gives 104 and (12, 3) gives "1203". A
// leading 0 adds no padding, so (0, 7) is "7".
TEST(LevelInfo, EqualityHashAndNumbers) {
  LevelInfo a(1, 4), b(1, 4), c(4, 1);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(std::hash<LevelInfo>{}(a), std::hash<LevelInfo>{}(b));
  // A symmetric mix, such as a plain xor of both numbers, would give the swapped pair the same
  // hash.
  EXPECT_NE(std::hash<LevelInfo>{}(a), std::hash<LevelInfo>{}(c));
  EXPECT_EQ(a.ToInt(), 104);
  EXPECT_EQ(LevelInfo(0, 7).ToString(), "7");
  EXPECT_EQ(LevelInfo(12, 3).ToString(), "1203");
  // a and b are equal and share one entry, so four values leave three.
  std::unordered_set<LevelInfo> set{a, b, c, LevelInfo(0, 0)};
  EXPECT_EQ(set.size(), 3u);
}

// Inserting a kind in the middle would shift the later numbers and change the meaning of stored
// levels; the samples up to 29 catch such a shift.
TEST(BlockType, NumbersAreTheFileFormat) {
  EXPECT_EQ(static_cast<int>(BlockType::regular), 0);
  EXPECT_EQ(static_cast<int>(BlockType::deadlyTravel), 7);
  EXPECT_EQ(static_cast<int>(BlockType::stickyBlock), 17);
  EXPECT_EQ(static_cast<int>(BlockType::current), 29);
  for (int i = 0; i < BlockTypes::COUNT; ++i) EXPECT_EQ(static_cast<int>(BlockTypes::FromInt(i)), i);
  EXPECT_STREQ(BlockTypes::Name(BlockType::powerNograv), "powerNograv");
  EXPECT_STREQ(BlockTypes::Name(BlockType::current), "current");
}

TEST(BlockType, OutOfRangeValuesThrow) {
  EXPECT_THROW(BlockTypes::FromInt(30), std::out_of_range);
  EXPECT_THROW(BlockTypes::FromInt(-1), std::out_of_range);
  EXPECT_THROW(BlockTypes::Name(static_cast<BlockType>(31)), std::out_of_range);
}

TEST(Ticks, CountFromYearOne) {
  // 1 January 2024 is 638 396 640 000 000 000 ticks after 1 January of year 1.
  EXPECT_EQ(Ticks::UNIX_EPOCH + 1704067200LL * Ticks::PER_SECOND, 638396640000000000LL);
  std::int64_t now = Ticks::Now();
  EXPECT_GT(now, 638396640000000000LL);
  // The LL matters: 100 years in seconds is about 3.15 billion, more than a 32-bit int holds.
  EXPECT_LT(now, 638396640000000000LL + 100LL * 365 * 24 * 3600 * Ticks::PER_SECOND);
}

std::shared_ptr<Blueprint> Empty() { return Blueprint::FromJson("{}"); }

TEST(Blueprint, AddingAndRemovingTilesMovesLastModified) {
  auto blueprint = Empty();
  auto tile = std::make_shared<TileData>(BlockType::regular, engine::Vector2{0.5f, 0.5f}, 0.0f);
  std::int64_t before = Ticks::Now();
  blueprint->AddTile(tile);
  // The clock may not advance between two reads, so both bounds allow equality.
  EXPECT_GE(blueprint->blueprintInfo.lastModified, before);
  EXPECT_LE(blueprint->blueprintInfo.lastModified, Ticks::Now());
  ASSERT_EQ(blueprint->tileDataList.size(), 1u);
  EXPECT_EQ(blueprint->tileDataList[0], tile);

  // An old value is planted so that only a new stamp from RemoveTile can satisfy the check below.
  blueprint->blueprintInfo.lastModified = 5;
  blueprint->RemoveTile(tile.get());
  EXPECT_TRUE(blueprint->tileDataList.empty());
  EXPECT_GE(blueprint->blueprintInfo.lastModified, before);
  EXPECT_EQ(blueprint->blueprintInfo.created, 0);
}

TEST(Blueprint, RemoveTileRemovesThatObjectNotAnEqualOne) {
  auto blueprint = Empty();
  auto first = std::make_shared<TileData>(BlockType::deadly, engine::Vector2{1.5f, 1.5f}, 0.0f);
  auto twin = std::make_shared<TileData>(BlockType::deadly, engine::Vector2{1.5f, 1.5f}, 0.0f);
  blueprint->AddTile(first);
  blueprint->AddTile(twin);
  // Both tiles hold equal values, and a search by value would take out first instead of twin.
  blueprint->RemoveTile(twin.get());
  ASSERT_EQ(blueprint->tileDataList.size(), 1u);
  EXPECT_EQ(blueprint->tileDataList[0], first);
  // Equal in value but never added, so removing it must leave the list alone.
  TileData stranger(BlockType::deadly, {1.5f, 1.5f}, 0.0f);
  blueprint->RemoveTile(&stranger);
  EXPECT_EQ(blueprint->tileDataList.size(), 1u);
}

TEST(Blueprint, BackgroundElementsDoNotTouchTheTimestamp) {
  auto blueprint = Empty();
  blueprint->AddBackgroundElement(std::make_shared<BackgroundElementData>());
  EXPECT_EQ(blueprint->backgroundElements.size(), 1u);
  EXPECT_EQ(blueprint->blueprintInfo.lastModified, 0);
}

TEST(Blueprint, GetTileOfTypeGivesTheFirstInListOrder) {
  auto blueprint = Empty();
  auto ground = std::make_shared<TileData>(BlockType::regular, engine::Vector2{0.5f, 0.5f}, 0.0f);
  auto start1 = std::make_shared<TileData>(BlockType::start, engine::Vector2{1.5f, 0.5f}, 0.0f);
  auto start2 = std::make_shared<TileData>(BlockType::start, engine::Vector2{2.5f, 0.5f}, 0.0f);
  blueprint->AddTile(ground);
  blueprint->AddTile(start1);
  blueprint->AddTile(start2);
  EXPECT_EQ(blueprint->GetTileOfType(BlockType::start), start1);
  EXPECT_EQ(blueprint->GetTileOfType(BlockType::regular), ground);
  EXPECT_EQ(blueprint->GetTileOfType(BlockType::end), nullptr);
}

TEST(BackgroundElementData, ApplyChangesTellsListeners) {
  BackgroundElementData data;
  data.ApplyChanges();  // nobody listens: nothing happens
  int calls = 0;
  // Subscribed after the first ApplyChanges, so only the second call is counted.
  data.OnApplyChanges += [&] { ++calls; };
  data.ApplyChanges();
  EXPECT_EQ(calls, 1);
}

}  // namespace
