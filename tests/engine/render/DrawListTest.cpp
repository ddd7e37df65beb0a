/*
 * Builds draw lists by hand and through Graphics::BuildDrawList, then checks the order, indices
 * and fields of their items. The sorting layers are static state shared by these tests, and so are
 * the subscribers of Graphics::onBuildDrawList. A test that changes either one puts it back before
 * it ends, since later lookups of "UI" or "Foreground" rely on the default layers.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteMask.h"

using namespace engine;

namespace {

TEST(DrawListTest, SortsByLayerThenOrderAndKeepsTiesInSubmissionOrder) {
  DrawList list;
  struct Key {
    int layer, order, id;
  };
  // Layer 0 comes first with ids 1, 3, 5, which tie at order 5 and keep the order they were added
  // in. Layer 1 follows with id 2 (order -3), then the tied 0 and 6. Id 4 comes last: its order of
  // -100 counts only within layer 2.
  const Key keys[] = {{1, 0, 0}, {0, 5, 1}, {1, -3, 2}, {0, 5, 3}, {2, -100, 4}, {0, 5, 5}, {1, 0, 6}};
  for (auto& k : keys) {
    DrawItem item;
    item.sortingLayer = k.layer;
    item.sortingOrder = k.order;
    item.objectLayer = k.id;  // to recognise the items afterwards
    list.Add(std::move(item));
  }
  list.Sort();
  std::vector<int> ids;
  for (auto& i : list.items()) ids.push_back(i.objectLayer);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 2, 0, 6, 4}));
}

TEST(DrawListTest, QuadsIndexTheirCorners) {
  DrawItem item;
  item.vertices.push_back({});
  item.vertices.push_back({});
  item.vertices.push_back({});  // a triangle list so far
  // The three vertices had no indices, so the expected list first spells them out as 0, 1, 2. The
  // quad's corners are then 3 to 6, split into the triangles 3, 4, 5 and 3, 5, 6.
  item.AddQuad({}, {}, {}, {});
  EXPECT_EQ(item.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
}

TEST(SortingLayersTest, ConfigureKeepsDefaultAndIgnoresDuplicates) {
  SortingLayers::Configure({"Sky", "Sky", "Ground"});
  EXPECT_EQ(SortingLayers::names(), (std::vector<std::string>{"Sky", "Ground", "Default"}));
  EXPECT_EQ(SortingLayers::IndexOf("Ground"), 1);
  EXPECT_EQ(SortingLayers::defaultIndex(), 2);
  // Captured only from here on, so the count covers just the two lookups. An unknown name falls
  // back to the default layer's index, and asking for it again adds no second warning.
  LogCapture log;
  EXPECT_EQ(SortingLayers::IndexOf("UI"), 2);
  EXPECT_EQ(SortingLayers::IndexOf("UI"), 2);
  EXPECT_EQ(log.Count(LogLevel::warning), 1u);
  SortingLayers::ResetToDefaults();
  EXPECT_EQ(SortingLayers::names(), (std::vector<std::string>{"Background", "Default", "Foreground", "UI"}));
  EXPECT_TRUE(SortingLayers::Exists("UI"));
}

class SubmitTest : public RenderTest {};

TEST_F(SubmitTest, RenderersStampTheirSortingLayerOrderObjectLayerAndMask) {
  auto* mask = GameObject::Create("Mask")->AddComponent<SpriteMask>();
  mask->sprite = White();
  auto* r = Square(Color::white(), {0, 0}, 1, &mask->transform());
  r->sortingLayerName = "Foreground";
  r->sortingOrder = 7;
  r->gameObject().SetLayer(5);
  r->maskInteraction = SpriteMaskInteraction::visibleInsideMask;
  int extra = 0;
  auto token = Graphics::onBuildDrawList.Subscribe([&](DrawList& list) {
    DrawItem item;
    item.space = DrawSpace::screen;
    item.sortingLayer = SortingLayers::IndexOf("UI");
    list.Add(std::move(item));
    ++extra;
  });
  DrawList list;
  Graphics::BuildDrawList(list);
  // Unsubscribed before the ASSERT below, which leaves the test on failure: the callback holds a
  // reference to the local extra.
  Graphics::onBuildDrawList.Unsubscribe(token);
  ASSERT_EQ(list.size(), 2u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.sortingLayer, SortingLayers::IndexOf("Foreground"));
  EXPECT_EQ(item.sortingOrder, 7);
  EXPECT_EQ(item.objectLayer, 5);
  // Four clip points, as the mask shows a square sprite. The mask adds no item of its own, or the
  // list would hold three.
  EXPECT_EQ(item.clip.size(), 4u);
  EXPECT_EQ(item.texture, White()->texture());
  EXPECT_EQ(list.items()[1].space, DrawSpace::screen);
  EXPECT_EQ(extra, 1);
}

TEST_F(SubmitTest, ScreenSpaceItemsDrawOverEveryCameraInOutputPixels) {
  Square({1, 0, 0, 1}, {0, 0}, 10);  // the whole view red
  auto token = Graphics::onBuildDrawList.Subscribe([](DrawList& list) {
    DrawItem item;
    item.space = DrawSpace::screen;
    // Background is the lowest default layer, so the blue shows only if the screen space outranks
    // the sorting layer.
    item.sortingLayer = SortingLayers::IndexOf("Background");  // still over the world
    Color blue{0, 0, 1, 1};
    item.AddQuad({{0, 0}, {}, blue}, {{10, 0}, {}, blue}, {{10, 20}, {}, blue}, {{0, 20}, {}, blue});
    list.Add(std::move(item));
  });
  Image img = Render();
  Graphics::onBuildDrawList.Unsubscribe(token);
  // Screen points start at the bottom-left: the quad is the image's lower-left corner.
  EXPECT_TRUE(Near(img.GetPixel(5, 95), C32(0, 0, 1)));
  // Image rows count down from the top: row 95 is within the quad's 20 pixels from the bottom, row
  // 75 is above it. Column 15 is past its 10 pixels of width.
  EXPECT_TRUE(Near(img.GetPixel(5, 75), C32(1, 0, 0)));
  EXPECT_TRUE(Near(img.GetPixel(15, 95), C32(1, 0, 0)));
}

}  // namespace
