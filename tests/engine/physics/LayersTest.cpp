/*
 * Checks the table that maps layer names to numbers, the bit masks built from it, and the matrix
 * of layer pairs that ignore each other. Names resolve to slots and slots become bits, so the
 * tests go back and forth between the three forms and also feed in unknown names and numbers out
 * of range.
 */
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "PhysicsTestScene.h"

using namespace engine;

namespace {

class LayersTest : public EngineTest {
 protected:
  void TearDown() override {
    // Configure replaces a table shared by all tests, so the default names are put back for the
    // next one.
    Layers::ResetToDefaults();
    EngineTest::TearDown();
  }
};

TEST_F(LayersTest, TheGamesLayersAreNamed) {
  const char* names[] = {"Default", "TransparentFX", "Ignore Raycast", "Water",   "UI",         "Ground",    "Deadly",
                         "Bubble",  "Canvas",        "Goal",           "Pickup",  "OneWay",     "Background", "Decoration"};
  // A set drops repeats, so its final size shows that no two names share a slot.
  std::set<int> seen;
  for (const char* n : names) {
    int layer = LayerMask::NameToLayer(n);
    ASSERT_GE(layer, 0) << n;
    EXPECT_EQ(LayerMask::LayerToName(layer), n);
    seen.insert(layer);
  }
  EXPECT_EQ(seen.size(), std::size(names));
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), Layers::IGNORE_RAYCAST);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unused slots have no name to find";
  EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST_F(LayersTest, MasksFromNames) {
  int ground = LayerMask::NameToLayer("Ground"), water = LayerMask::NameToLayer("Water");
  EXPECT_EQ(LayerMask::GetMask("Ground", "Water"), (1 << ground) | (1 << water));
  EXPECT_EQ(LayerMask::GetMask({"Ground"}), 1 << ground);
  std::string name = "Water";
  EXPECT_EQ(LayerMask::GetMask(name), 1 << water);
  LayerMask mask = LayerMask::GetMask("Ground");
  EXPECT_TRUE(mask.Contains(ground));
  EXPECT_FALSE(mask.Contains(water));
  // -1 is what NameToLayer returns for an unknown name, so a failed lookup can be passed on here
  // and matches nothing.
  EXPECT_FALSE(mask.Contains(-1));
  LogCapture log;
  // The unknown name adds no bit and logs a warning, while the known name still counts.
  EXPECT_EQ(LayerMask::GetMask("Ground", "Grund"), 1 << ground);
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Unknown layer name: Grund"));
}

TEST_F(LayersTest, ConfigureReplacesTheTableAndRefusesDuplicates) {
  std::array<std::string, Layers::COUNT> names;
  names[0] = "Default";
  names[9] = "Lava";
  // The other slots are all empty strings, and these do not count as duplicates of each other.
  ASSERT_TRUE(Layers::Configure(names));
  EXPECT_EQ(LayerMask::NameToLayer("Lava"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  names[10] = "Lava";
  LogCapture log;
  EXPECT_FALSE(Layers::Configure(names));
  EXPECT_TRUE(log.Contains(LogLevel::error, "Duplicate layer name: Lava"));
  // A refused table changes nothing: Lava is still at 9, from the earlier call.
  EXPECT_EQ(LayerMask::NameToLayer("Lava"), 9);
}

TEST_F(LayersTest, CollisionMatrixIsSymmetricAndResets) {
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 7));
  Physics2D::IgnoreLayerCollision(3, 7);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 7));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(7, 3));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(3) & (1 << 7), 0);
  // The neighbouring bit shows that just the one pair was cleared.
  EXPECT_NE(Physics2D::GetLayerCollisionMask(3) & (1 << 6), 0);
  Physics2D::IgnoreLayerCollision(7, 3, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 7));
  // A layer can also ignore itself, and the reset must undo that too.
  Physics2D::IgnoreLayerCollision(4, 4);
  Engine::Reset();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(4, 4));
  LogCapture log;
  // 32 is one past the last bit of a 32-bit mask; it is refused with a single error.
  Physics2D::IgnoreLayerCollision(4, 32);
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
}

}  // namespace
