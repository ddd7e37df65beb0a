/*
 * Draws squares and tiny sprites through the camera and compares the colour at chosen world points
 * with the expected one. The points sit close to either side of an edge or in the middle of a
 * texel, so a wrong size, order, flip or turn shows up as another colour. Several tests change a
 * renderer between two Render calls and rely on the next picture following its current fields.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {

class SpriteRendererTest : public RenderTest {};

// Four texels: red top-left, green top-right, blue bottom-left, white bottom-right.
SpritePtr Quadrants() {
  // Bytes run row by row from the top, four to a texel. At one pixel per unit each texel is a full
  // unit wide with its centre 0.5 from the pivot, and point filtering keeps neighbouring colours
  // out of the samples.
  auto s = ProceduralSprites::FromPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 1,
                                         {0.5f, 0.5f}, FilterMode::point);
  return s;
}

TEST_F(SpriteRendererTest, DrawsAtItsPositionWithItsSize) {
  Square({1, 0, 0, 1}, {1, 1}, 2);  // covers x, y in [0, 2]
  Image img = Render();
  // Probing 0.05 units inside and outside places the edges to within a tenth of a unit.
  EXPECT_TRUE(Near(At(img, {0.05f, 0.05f}), C32(1, 0, 0)));
  EXPECT_TRUE(Near(At(img, {1.95f, 1.95f}), C32(1, 0, 0)));
  EXPECT_TRUE(Near(At(img, {-0.05f, 1}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {2.05f, 1}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {1, -0.05f}), C32(0, 0, 0)));
}

// Two squares on the same spot, the first created before the second. The order is compared only
// within one layer, so Foreground at -100 still covers Default at 100. On a full tie the one
// created later ends up on top.
struct SortCase {
  const char* name;
  const char* firstLayer;
  int firstOrder;
  const char* secondLayer;
  int secondOrder;
  bool firstOnTop;
};

TEST_F(SpriteRendererTest, SortsByLayerThenOrderThenCreation) {
  const SortCase cases[] = {
      {"higher order on top", "Default", 5, "Default", 1, true},
      {"lower order below", "Default", -1, "Default", 0, false},
      {"layer beats order", "Foreground", -100, "Default", 100, true},
      {"background below default", "Background", 50, "Default", 0, false},
      {"ties keep creation order", "Default", 3, "Default", 3, false},
  };
  for (const auto& c : cases) {
    // Clears the squares of the previous case and the fixture's camera with them, so a new camera
    // has to be made before drawing.
    Engine::Reset();
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->backgroundColor = BACKGROUND;
    auto* first = Square({1, 0, 0, 1});
    first->sortingLayerName = c.firstLayer;
    first->sortingOrder = c.firstOrder;
    auto* second = Square({0, 0, 1, 1});
    second->sortingLayerName = c.secondLayer;
    second->sortingOrder = c.secondOrder;
    Image img = Render();
    EXPECT_TRUE(Near(At(img, {0, 0}), c.firstOnTop ? C32(1, 0, 0) : C32(0, 0, 1))) << c.name;
  }
}

TEST_F(SpriteRendererTest, ConfiguredLayersDrawInTheirOrder) {
  // Names are listed from back to front. The order of 1000 can't lift Far above Near, since the
  // layer is compared first.
  SortingLayers::Configure({"Far", "Default", "Near"});
  auto* near = Square({1, 0, 0, 1});
  near->sortingLayerName = "Near";
  auto* far = Square({0, 1, 0, 1});
  far->sortingLayerName = "Far";
  far->sortingOrder = 1000;
  EXPECT_TRUE(Near(At(Render(), {0, 0}), C32(1, 0, 0)));
  // Neither renderer is touched here, so the changed result shows that layer names are resolved
  // against the current list when drawing.
  SortingLayers::Configure({"Near", "Default", "Far"});
  EXPECT_TRUE(Near(At(Render(), {0, 0}), C32(0, 1, 0)));
}

TEST_F(SpriteRendererTest, TintMultipliesAndAlphaBlendsOverWhatIsBelow) {
  Square({0, 0, 1, 1}, {0, 0}, 4);
  // A quarter of yellow over blue: 0.25 × (1, 1, 0) + 0.75 × (0, 0, 1) = (0.25, 0.25, 0.75). At
  // (1.5, 1.5) this square has ended and the larger blue one shows alone.
  auto* top = Square({1, 1, 0, 0.25f}, {0, 0}, 2);
  top->sortingOrder = 1;
  auto* grey = Square({0.5f, 0.5f, 0.5f, 1}, {3, 3}, 1);
  // The tint multiplies channel by channel: 0.5 × (1, 0.5, 0) = (0.5, 0.25, 0). The sprite stands
  // clear of the blue square, so no blending enters into it.
  grey->sprite = ProceduralSprites::SolidColor({1, 0.5f, 0, 1});
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(0.25f, 0.25f, 0.75f)));
  EXPECT_TRUE(Near(At(img, {1.5f, 1.5f}), C32(0, 0, 1)));
  EXPECT_TRUE(Near(At(img, {3, 3}), C32(0.5f, 0.25f, 0)));
}

TEST_F(SpriteRendererTest, FlipsMirrorAboutThePivot) {
  // Two opposite corners are enough to tell the four combinations apart. Flipping x, for example,
  // brings green to the top left and blue to the bottom right.
  struct Case {
    bool flipX, flipY;
    Color32 topLeft, bottomRight;
  };
  const Case cases[] = {
      {false, false, C32(1, 0, 0), C32(1, 1, 1)},
      {true, false, C32(0, 1, 0), C32(0, 0, 1)},
      {false, true, C32(0, 0, 1), C32(0, 1, 0)},
      {true, true, C32(1, 1, 1), C32(1, 0, 0)},
  };
  auto* r = Square(Color::white());
  r->sprite = Quadrants();  // 2 × 2 units, pivot in the middle
  for (const auto& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    Image img = Render();
    EXPECT_TRUE(Near(At(img, {-0.5f, 0.5f}), c.topLeft)) << c.flipX << c.flipY;
    EXPECT_TRUE(Near(At(img, {0.5f, -0.5f}), c.bottomRight)) << c.flipX << c.flipY;
  }
}

TEST_F(SpriteRendererTest, PivotPlacesTheSpriteOnThePosition) {
  auto* r = Square(Color::white());
  // With this pivot the sprite lies wholly above and to the right of the object's position, so the
  // lower left stays empty.
  r->sprite = Sprite::Create(White()->texture(), {}, {0, 0}, 8);  // pivot at the bottom-left
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0.5f, 0.5f}), C32(1, 1, 1)));
  EXPECT_TRUE(Near(At(img, {-0.5f, -0.5f}), C32(0, 0, 0)));
}

TEST_F(SpriteRendererTest, RotationTurnsCounterClockwise) {
  auto* r = Square({1, 0, 0, 1});
  // The bar reaches from -2 to 2 along x but only 0.5 from the axis. It looks the same after a
  // quarter turn either way, so the direction is settled by the quadrants below; a clockwise turn
  // would bring white to the bottom left.
  r->transform().SetLocalScale({4, 1, 1});  // a bar along x
  EXPECT_TRUE(Near(At(Render(), {1.5f, 0}), C32(1, 0, 0)));
  r->transform().SetLocalRotation(90);
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, 1.5f}), C32(1, 0, 0)));
  EXPECT_TRUE(Near(At(img, {1.5f, 0}), C32(0, 0, 0)));
  // With the quadrant sprite, a quarter turn brings the top-left (red) to the bottom-left.
  r->transform().SetLocalScale(1);
  r->sprite = Quadrants();
  EXPECT_TRUE(Near(At(Render(), {-0.5f, -0.5f}), C32(1, 0, 0)));
}

TEST_F(SpriteRendererTest, FollowsParentTransforms) {
  auto* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({2, 1, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale(2);
  // Local (1, 0) lands at parent + rotate90(2 · (1, 0)) = (2, 3); the unit square becomes 2 × 2.
  Square({0, 1, 0, 1}, {1, 0}, 1, &parent->transform());
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {2, 3}), C32(0, 1, 0)));
  // The child covers x in [1, 3] and y in [2, 4], so this point is just inside a corner and the
  // next two are 0.2 outside an edge.
  EXPECT_TRUE(Near(At(img, {1.1f, 3.9f}), C32(0, 1, 0)));
  EXPECT_TRUE(Near(At(img, {3.2f, 3}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {2, 1.8f}), C32(0, 0, 0)));
}

TEST_F(SpriteRendererTest, DisabledOrInactiveRenderersAndMissingSpritesDrawNothing) {
  auto* a = Square({1, 0, 0, 1}, {-2, 0});
  auto* b = Square({1, 0, 0, 1}, {2, 0});
  auto* c = Square({1, 0, 0, 1}, {0, 2});
  // Three separate reasons not to draw: a disabled component, an inactive object and no sprite at
  // all, which drawing has to tolerate.
  a->SetEnabled(false);
  b->gameObject().SetActive(false);
  c->sprite = nullptr;
  Image img = Render();
  for (Vector2 p : {Vector2{-2, 0}, Vector2{2, 0}, Vector2{0, 2}}) EXPECT_TRUE(Near(At(img, p), C32(0, 0, 0)));
}

TEST_F(SpriteRendererTest, SlicedKeepsTheBorderAndStretchesTheMiddle) {
  // 8 × 8 pixels at 4 per unit: a 1-pixel red frame (a quarter unit) around white.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool edge = x == 0 || y == 0 || x == 7 || y == 7;
      px.insert(px.end(),
                {255, static_cast<std::uint8_t>(edge ? 0 : 255), static_cast<std::uint8_t>(edge ? 0 : 255), 255});
    }
  auto base = ProceduralSprites::FromPixels(8, 8, px, 4, {0.5f, 0.5f}, FilterMode::point);
  auto* r = Square(Color::white());
  // The last argument is the border in pixels, one on each side, which is a quarter unit at 4
  // pixels per unit.
  r->sprite = Sprite::Create(base->texture(), {}, {0.5f, 0.5f}, 4, {1, 1, 1, 1});
  r->drawMode = SpriteDrawMode::sliced;
  // The sprite's own size is 2 × 2 units. Plain stretching to 6 × 4 would widen the side borders
  // to 0.75 and the top one to 0.5, turning the points at -2.6 and 1.6 red.
  r->size = {6, 4};
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {-2.9f, 0}), C32(1, 0, 0)));  // left border: still a quarter unit wide
  EXPECT_TRUE(Near(At(img, {-2.6f, 0}), C32(1, 1, 1)));
  EXPECT_TRUE(Near(At(img, {0, 1.85f}), C32(1, 0, 0)));  // top border
  EXPECT_TRUE(Near(At(img, {0, 1.6f}), C32(1, 1, 1)));
  EXPECT_TRUE(Near(At(img, {3.1f, 0}), C32(0, 0, 0)));
  EXPECT_EQ(r->localSize(), (Vector2{6, 4}));
}

TEST_F(SpriteRendererTest, UnknownSortingLayerWarnsOnceAndDrawsInDefault) {
  LogCapture log;
  auto* a = Square({1, 0, 0, 1});
  a->sortingLayerName = "Nowhere";
  // Above the other square's 0, so red on top shows that the renderer was sorted in Default with
  // its order intact; on a tie the later blue square would win.
  a->sortingOrder = 1;
  auto* b = Square({0, 0, 1, 1});
  b->sortingOrder = 0;
  // Drawn twice on purpose: the second frame meets the same unknown name and must not add a second
  // warning.
  Render();
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(1, 0, 0)));
  EXPECT_EQ(log.Count(LogLevel::warning), 1u);
}

}  // namespace
