/*
 * Draws coloured squares cut by SpriteMask objects and probes single points on either side of the
 * mask's edges. A masked renderer gets its mask from the parent it hangs under or from its own
 * mask field, and it shows nothing when neither gives an enabled one.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/SpriteMask.h"

using namespace engine;

namespace {

class SpriteMaskTest : public RenderTest {
 protected:
  // The white sprite is one unit wide, so the scale equals the side length in units when there is
  // no scaled parent.
  SpriteMask* Mask(Vector2 at, float size, Transform* parent = nullptr) {
    auto* go = GameObject::Create("Mask", parent);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalScale(size);
    auto* m = go->AddComponent<SpriteMask>();
    m->sprite = White();
    return m;
  }
};

TEST_F(SpriteMaskTest, MaskedRenderersShowOnlyInsideTheirMask) {
  auto* mask = Mask({1, 0}, 2);  // x in [0, 2], y in [-1, 1]
  auto* masked = Square({1, 0, 0, 1}, {0, 0}, 6, &mask->transform());
  masked->transform().SetLocalScale(3);  // 6 units wide through the parent's scale
  // The parent doubles this offset: 1 + 2 × -0.5 = 0. The square is thus centred on the origin and
  // spans [-3, 3] both ways, so without the mask it would cover the points expected to be black.
  masked->transform().SetLocalPosition({-0.5f, 0, 0});
  masked->maskInteraction = SpriteMaskInteraction::visibleInsideMask;
  auto* plain = Square({0, 0, 1, 1}, {-3, 3});
  plain->transform().SetLocalScale(2);
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0.05f, 0.95f}), C32(1, 0, 0)));
  EXPECT_TRUE(Near(At(img, {1.95f, -0.95f}), C32(1, 0, 0)));
  EXPECT_TRUE(Near(At(img, {-0.05f, 0}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {2.05f, 0}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {1, 1.05f}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {-3, 3}), C32(0, 0, 1)));  // renderers that are not masked are not cut
  // The mask itself draws nothing.
  masked->maskInteraction = SpriteMaskInteraction::none;
  masked->SetEnabled(false);
  EXPECT_TRUE(Near(At(Render(), {1, 0}), C32(0, 0, 0)));
}

TEST_F(SpriteMaskTest, ATurnedMaskCutsAlongItsEdges) {
  auto* mask = Mask({0, 0}, 2);
  // Inside means |x| + |y| below about 1.41: (0, 1.2) passes although an unturned mask ends at 1,
  // and (0.9, 0.9) fails with 1.8.
  mask->transform().SetLocalRotation(45);  // a diamond with corners at distance √2
  auto* masked = Square({0, 1, 0, 1}, {0, 0}, 6);
  masked->maskInteraction = SpriteMaskInteraction::visibleInsideMask;
  masked->mask = mask;
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, 1.2f}), C32(0, 1, 0)));
  EXPECT_TRUE(Near(At(img, {0.9f, 0.9f}), C32(0, 0, 0)));  // a square's corner, outside the diamond
  EXPECT_TRUE(Near(At(img, {0.6f, 0.6f}), C32(0, 1, 0)));
}

TEST_F(SpriteMaskTest, MaskedWithoutALiveMaskShowsNothing) {
  auto* masked = Square({1, 0, 0, 1}, {0, 0}, 2);
  masked->maskInteraction = SpriteMaskInteraction::visibleInsideMask;
  EXPECT_TRUE(Near(At(Render(), {0, 0}), C32(0, 0, 0)));
  auto* mask = Mask({0, 0}, 1);
  masked->mask = mask;
  EXPECT_TRUE(Near(At(Render(), {0, 0}), C32(1, 0, 0)));
  // A disabled mask counts as no mask, so the square vanishes rather than appearing uncut.
  mask->SetEnabled(false);
  EXPECT_TRUE(Near(At(Render(), {0, 0}), C32(0, 0, 0)));
}

}  // namespace
