/*
 * Checks how a blueprint's tiles are drawn as single pixels into one atlas texture shared by all
 * thumbnails. Each Generate call takes the next slot, draws the regular and deadly tiles there and
 * returns a sprite that describes a rectangle of the atlas. The texture and the slot counter are
 * static, so they outlive a single test, and the fixture resets the count before and after each
 * one. Expected positions follow from cutting tile coordinates to whole numbers, adding 9 to the
 * row and then adding the slot's offset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "level/Blueprint.h"
#include "level/BlueprintToSprite.h"

namespace {

constexpr int DIM = BlueprintToSprite::FULL_DIM;

class BlueprintToSpriteTest : public ::testing::Test {
 protected:
  BlueprintToSpriteTest() {
    options.baseColor = engine::Color(0.0f, 0.0f, 0.2f, 1.0f);
    options.lineColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    options.startOffset = {1, 2};
    options.levelSize = {30, 20};
    BlueprintToSprite::ResetCount();
  }
  ~BlueprintToSpriteTest() override { BlueprintToSprite::ResetCount(); }

  // Fills the list directly instead of through AddTile, so the timestamps stay as parsed.
  static std::shared_ptr<Blueprint> Level(std::vector<std::pair<BlockType, engine::Vector2>> tiles) {
    auto blueprint = Blueprint::FromJson("{}");
    for (auto& [type, position] : tiles)
      blueprint->tileDataList.push_back(std::make_shared<TileData>(type, position, 0.0f));
    return blueprint;
  }
  static Color32 Pixel(int x, int y) {
    return BlueprintToSprite::texture().pixels[static_cast<size_t>(x + y * DIM)];
  }
  // The pixels of the atlas that are not the background.
  std::vector<std::pair<int, int>> Marked() const {
    // The scan runs row by row, so results are ordered by y and then x; expected lists must be
    // written in that order. A mark in the base colour would go unnoticed, which is why the two
    // option colours differ.
    std::vector<std::pair<int, int>> marked;
    const auto& pixels = BlueprintToSprite::texture().pixels;
    Color32 base = Color32::From(options.baseColor);
    for (int i = 0; i < DIM * DIM; ++i)
      if (!(pixels[static_cast<size_t>(i)] == base)) marked.push_back({i % DIM, i / DIM});
    return marked;
  }

  BlueprintToSpriteOptionsSO options;
  // The green part 0.5 * 255 = 127.5 is rounded up to 128.
  Color32 line = Color32{255, 128, 0, 255};
};

// Slots are 32 pixels wide with 16 to a row, which makes the atlas 512 wide. Slot 17 is column 1
// of row 1, so its offset is (32, 32) and pixel (3, 5) lands at (35, 37).
TEST_F(BlueprintToSpriteTest, SlotGeometry) {
  EXPECT_EQ(BlueprintToSprite::SPRITES_PER_ROW, 16);
  EXPECT_EQ(BlueprintToSprite::GetOffsetOf(0), (PixelVector{0, 0}));
  EXPECT_EQ(BlueprintToSprite::GetOffsetOf(15), (PixelVector{480, 0}));
  EXPECT_EQ(BlueprintToSprite::GetOffsetOf(16), (PixelVector{0, 32}));
  EXPECT_EQ(BlueprintToSprite::GetOffsetOf(255), (PixelVector{480, 480}));
  EXPECT_EQ(BlueprintToSprite::IndexFromCoordinates(3, 5, 17), 3 + 32 + (5 + 32) * DIM);
  EXPECT_EQ(Color32::From(options.lineColor), line);
}

TEST_F(BlueprintToSpriteTest, PlainAndHazardBlocksBecomePixels) {
  auto level = Level({{BlockType::regular, {3.5f, -4.5f}},
                      {BlockType::deadly, {10.5f, 0.5f}},
                      {BlockType::start, {5.5f, 5.5f}},
                      {BlockType::water, {6.5f, 5.5f}}});
  ThumbnailSprite sprite = BlueprintToSprite::Generate(*level, options);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite.texture, &BlueprintToSprite::texture());
  EXPECT_EQ(sprite.x, 1);
  EXPECT_EQ(sprite.y, 2);
  EXPECT_EQ(sprite.width, 30);
  EXPECT_EQ(sprite.height, 20);
  EXPECT_EQ(sprite.pivotX, 0.5f);
  EXPECT_EQ(sprite.pivotY, 0.5f);
  // The tile at (3.5, -4.5) is cut to (3, -4) and its row becomes 9 - 4 = 5; the one at (10.5,
  // 0.5) gives (10, 9). The start and water tiles leave nothing.
  EXPECT_EQ(Marked(), (std::vector<std::pair<int, int>>{{3, 5}, {10, 9}}));
  EXPECT_EQ(Pixel(3, 5), line);
  EXPECT_EQ(Pixel(0, 0), Color32::From(options.baseColor));
  EXPECT_EQ(BlueprintToSprite::count(), 1);
}

TEST_F(BlueprintToSpriteTest, EveryOtherKindLeavesNoMark) {
  std::vector<std::pair<BlockType, engine::Vector2>> tiles;
  // Starts at 2 because the kinds below it, regular and deadly, are the two that do leave a mark.
  for (int i = 2; i < BlockTypes::COUNT; ++i) tiles.push_back({BlockTypes::FromInt(i), {i + 0.5f, 0.5f}});
  BlueprintToSprite::Generate(*Level(tiles), options);
  EXPECT_TRUE(Marked().empty());
}

TEST_F(BlueprintToSpriteTest, CoordinatesAreTruncatedTowardZero) {
  // Both cells beside x = 0 land in column 0, both beside y = 0 in row 9.
  BlueprintToSprite::Generate(*Level({{BlockType::regular, {-0.5f, -0.5f}},
                                      {BlockType::regular, {0.5f, 0.5f}},
                                      {BlockType::regular, {-0.5f, 0.5f}},
                                      {BlockType::regular, {1.5f, -1.5f}}}),
                              options);
  // Three of the four tiles share pixel (0, 9), since -0.5 is cut to 0 just like 0.5. The last one
  // gives column 1 and row 9 - 1 = 8.
  EXPECT_EQ(Marked(), (std::vector<std::pair<int, int>>{{1, 8}, {0, 9}}));
}

TEST_F(BlueprintToSpriteTest, PixelsOutsideTheSlotButInsideTheAtlasAreWritten) {
  BlueprintToSprite::Generate(*Level({}), options);  // slot 0
  // In slot 1 (x offset 32): column -40 wraps back one atlas row, row 40 reaches the slot above,
  // and far-off pixels that leave the atlas are dropped.
  BlueprintToSprite::Generate(*Level({{BlockType::regular, {40.5f, 0.5f}},
                                      {BlockType::regular, {0.5f, 31.5f}},
                                      {BlockType::regular, {-40.5f, 0.5f}},
                                      {BlockType::regular, {0.5f, -100.5f}},
                                      {BlockType::regular, {0.5f, 900.5f}},
                                      {BlockType::regular, {1e20f, 0.5f}}}),
                              options);
  // Column -40 + 32 = -8 in row 9 is index 9 * 512 - 8, which is (504, 8). Column 40 + 32 gives
  // 72, and row 31 + 9 gives 40. Rows -91 and 909 fall outside the atlas, and 1e20 is beyond the
  // range of an int.
  EXPECT_EQ(Marked(), (std::vector<std::pair<int, int>>{{504, 8}, {72, 9}, {32, 40}}));
}

TEST_F(BlueprintToSpriteTest, SlotsFillInOrderAndResetClearsTheAtlas) {
  auto mark = Level({{BlockType::regular, {0.5f, -8.5f}}});  // pixel (0, 1) of its slot
  std::vector<ThumbnailSprite> sprites;
  // Seventeen thumbnails fill the first row of 16 slots and open the second.
  for (int i = 0; i < 17; ++i) sprites.push_back(BlueprintToSprite::Generate(*mark, options));
  EXPECT_EQ(sprites[0].x - options.startOffset.x, 0);
  EXPECT_EQ(sprites[0].y - options.startOffset.y, 0);
  EXPECT_EQ(sprites[15].x - options.startOffset.x, 480);
  EXPECT_EQ(sprites[16].x - options.startOffset.x, 0);
  EXPECT_EQ(sprites[16].y - options.startOffset.y, 32);
  // Slot 16 begins at (0, 32), so its mark in row 1 of the slot is at atlas row 33.
  EXPECT_EQ(Pixel(0, 33), line);
  EXPECT_EQ(Marked().size(), 17u);

  std::uint64_t version = BlueprintToSprite::textureVersion();
  BlueprintToSprite::ResetCount();
  // Takes slot 0 again, and the 17 earlier marks must be gone, leaving just this tile's pixel.
  ThumbnailSprite again = BlueprintToSprite::Generate(*Level({{BlockType::deadly, {2.5f, 0.5f}}}), options);
  EXPECT_EQ(again.x, options.startOffset.x);
  EXPECT_EQ(again.y, options.startOffset.y);
  EXPECT_EQ(Marked(), (std::vector<std::pair<int, int>>{{2, 9}}));
  // The version keeps rising across a reset and does not restart with the slot count.
  EXPECT_GT(BlueprintToSprite::textureVersion(), version);
}

TEST_F(BlueprintToSpriteTest, AFullAtlasRefusesMoreThumbnails) {
  auto mark = Level({{BlockType::regular, {0.5f, -9.5f}}});
  for (int i = 0; i < BlueprintToSprite::SLOTS; ++i) ASSERT_TRUE(BlueprintToSprite::Generate(*mark, options));
  // Created after the atlas has been filled, so the message checked below belongs to the refused
  // call.
  engine::LogCapture log;
  // Snapshot taken to show that the refused call draws nothing; the count must stay at 256 too.
  std::vector<std::pair<int, int>> before = Marked();
  ThumbnailSprite extra = BlueprintToSprite::Generate(*mark, options);
  EXPECT_FALSE(extra);
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Level thumbnail atlas is full (256 thumbnails)"));
  EXPECT_EQ(Marked(), before);
  EXPECT_EQ(BlueprintToSprite::count(), 256);
}

}  // namespace
