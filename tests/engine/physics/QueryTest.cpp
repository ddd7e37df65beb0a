/*
 * Checks ray casts, circle casts and overlap queries against a small scene that is built anew for
 * each test. The tables give origin, shape, layer mask and expected answer; each row becomes a
 * named test that runs one query and compares the result, with both kinds of cast sharing one
 * checking function. The single tests after the tables cover what a row can't express: global
 * query settings, ordering of several hits, precision far from the origin, and queries made when
 * there is no physics world. Expected numbers are worked out from the scene's coordinates, so
 * moving or resizing an object there means recalculating the rows that meet it.
 */
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A fixed little world:
//   A  unit box at (0, 0), Ground          C  circle r 0.5 at (0, 3), Ground
//   D  unit box at (0, -3), Ground, collider disabled
//   E  unit box at (6, 0) turned 45 degrees, Deadly
//   W  unit box at (3, 0), Water, trigger
class QueryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Block("A", {0, 0});
    auto* c = GameObject::Create("C");
    c->SetLayer(LayerMask::NameToLayer("Ground"));
    c->transform().SetPosition({0, 3});
    c->AddComponent<CircleCollider2D>(0.5f);
    // Casts that look for D start at (0, -5), go up and have length 3. They would meet D's
    // underside at y = -3.5 if it were enabled, yet end well short of A at y = -0.5, so a miss can
    // only come from the disabled collider.
    Block("D", {0, -3})->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Turned by 45 degrees, the box reaches sqrt(0.5) = 0.707 from its centre along the axes, so
    // its left corner is at x = 5.293 instead of a face at 5.5.
    Block("E", {6, 0}, {1, 1}, "Deadly")->transform().SetRotation(45);
    Block("W", {3, 0}, {1, 1}, "Water")->GetComponent<BoxCollider2D>()->SetTrigger(true);
  }
  // A null collider gives the empty string, which is also how the tables write a miss, so hits and
  // misses go through the same comparison.
  static std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name() : ""; }
};

// Masks hold one bit per layer. Bit 6 has to agree with the layer named "Ground" that SetUp
// assigns; likewise rows using bit 4 expect W and rows using bit 7 expect E.
const int GROUND = 1 << 6;
const int ALL = Physics2D::ALL_LAYERS;
// Half the diagonal of a unit box, and also each component of a unit normal at 45 degrees. The ray
// at y = 0.2 meets E's upper left face at x = 6 - H + 0.2 = 5.493, which is 1.493 from its start
// at x = 4.
const float H = std::sqrt(0.5f);

struct CastCase {
  // Becomes the test's name once CaseName has replaced spaces and punctuation, so labels must
  // still differ within a table after that.
  const char* label;
  Vector2 origin, direction;
  // Measured in world units whatever the length of direction: the row with direction (5, 0) still
  // hits at 1.5.
  float distance;
  int mask;
  const char* expect;  // "" for a miss
  // How far the origin travels before contact. For a circle that is its centre, so the face at x =
  // -0.5 is reached from -2 after 1.25 instead of 1.5.
  float expectDistance;
  // When the origin is already inside the collider there is no surface to take a normal from, and
  // the rows expect the reverse of the direction. A circle that overlaps with its centre still
  // outside gets the normal of the nearest surface.
  Vector2 expectNormal;
  Vector2 expectPoint;
};

// Normals out of the hit surface, towards the caster.
const CastCase RAY_CASES[] = {
    {"face", {-2, 0}, {1, 0}, 10, ALL, "A", 1.5f, {-1, 0}, {-0.5f, 0}},
    {"unnormalised direction", {-2, 0}, {5, 0}, 10, ALL, "A", 1.5f, {-1, 0}, {-0.5f, 0}},
    {"exactly long enough", {-2, 0}, {1, 0}, 1.5f, ALL, "A", 1.5f, {-1, 0}, {-0.5f, 0}},
    {"too short", {-2, 0}, {1, 0}, 1.49f, ALL, "", 0, {}, {}},
    {"from above", {0, 1.5f}, {0, -1}, 10, GROUND, "A", 1.0f, {0, 1}, {0, 0.5f}},
    {"layer filtered out", {-2, 0}, {1, 0}, 10, 1 << 5, "", 0, {}, {}},
    {"disabled collider is not there", {0, -5}, {0, 1}, 3, ALL, "", 0, {}, {}},
    {"starts inside", {0, 0.2f}, {1, 0}, 10, ALL, "A", 0, {-1, 0}, {0, 0.2f}},
    {"starts on the surface", {-0.5f, 0}, {1, 0}, 10, ALL, "A", 0, {-1, 0}, {-0.5f, 0}},
    {"grazing the top face meets the corner", {-2, 0.5f}, {1, 0}, 10, GROUND, "A", 1.5f, {-1, 0}, {-0.5f, 0.5f}},
    {"just above the top face", {-2, 0.5001f}, {1, 0}, 1.9f, GROUND, "", 0, {}, {}},
    {"circle", {-2, 3}, {1, 0}, 10, ALL, "C", 1.5f, {-1, 0}, {-0.5f, 3}},
    {"turned box", {4, 0.2f}, {1, 0}, 10, ALL, "E", 2.0f - H + 0.2f, {-H, H}, {6 - H + 0.2f, 0.2f}},
    {"trigger volumes are hit", {2, 0}, {1, 0}, 10, 1 << 4, "W", 0.5f, {-1, 0}, {2.5f, 0}},
    {"ignore raycast layer is skipped by default", {-2, 0}, {1, 0}, 10, Physics2D::DEFAULT_RAYCAST_LAYERS, "A", 1.5f,
     {-1, 0}, {-0.5f, 0}},
    {"zero direction", {-2, 0}, {0, 0}, 10, ALL, "", 0, {}, {}},
};

const CastCase CIRCLE_CASES[] = {
    // radius 0.25 everywhere
    {"face", {-2, 0}, {1, 0}, 10, ALL, "A", 1.25f, {-1, 0}, {-0.5f, 0}},
    {"too short", {-2, 0}, {1, 0}, 1.24f, ALL, "", 0, {}, {}},
    {"corner", {-2, 0.6f}, {1, 0}, 10, ALL, "A", 1.5f - std::sqrt(0.0525f), {-std::sqrt(0.0525f) / 0.25f, 0.4f},
     {-0.5f, 0.5f}},
    {"passes over the corner", {-2, 0.76f}, {1, 0}, 1.9f, ALL, "", 0, {}, {}},
    {"circle", {-2, 3}, {1, 0}, 10, ALL, "C", 1.25f, {-1, 0}, {-0.5f, 3}},
    {"overlapping at the start, moving away", {-0.7f, 0}, {-1, 0}, 10, GROUND, "A", 0, {-1, 0}, {-0.5f, 0}},
    {"centre inside at the start", {0.1f, 0}, {0, 1}, 10, GROUND, "A", 0, {0, -1}, {0.1f, 0}},
    {"gap of 0.001 moving along the face", {-0.751f, -2}, {0, 1}, 4, GROUND, "", 0, {}, {}},
    {"gap of 0.001 moving into the face", {-0.751f, 0}, {1, 0}, 1, GROUND, "A", 0.001f, {-1, 0}, {-0.5f, 0}},
    {"touching exactly at the start", {-0.75f, 0}, {0, 1}, 1, GROUND, "A", 0, {-1, 0}, {-0.5f, 0}},
    {"layer filtered out", {-2, 0}, {1, 0}, 5, 1 << 7, "", 0, {}, {}},
    {"disabled collider is not there", {0, -5}, {0, 1}, 3, ALL, "", 0, {}, {}},
    {"turned box corner first", {4, 0}, {1, 0}, 10, 1 << 7, "E", 2.0f - H - 0.25f, {-1, 0}, {6 - H, 0}},
};

// Rays and circles need separate fixture types because a table is instantiated for a whole suite;
// with one type, both tests would run on both tables.
class RaycastCases : public QueryTest, public ::testing::WithParamInterface<CastCase> {};
class CircleCastCases : public QueryTest, public ::testing::WithParamInterface<CastCase> {};

// The name is passed in because NameOf is a protected member of the fixture, out of reach for a
// free function.
void ExpectHit(const CastCase& c, const RaycastHit2D& hit, const std::string& name) {
  SCOPED_TRACE(c.label);
  EXPECT_EQ(name, c.expect);
  // For a miss the row's distance, normal and point are only placeholders, so nothing else is
  // compared.
  if (std::string(c.expect).empty()) {
    EXPECT_FALSE(hit);
    return;
  }
  // A failed ASSERT leaves only this function, not the calling test, which is why the callers test
  // hit again before reading the centroid.
  ASSERT_TRUE(hit);
  // Tight enough to tell the row with a gap of 0.001 from a hit at distance 0.
  EXPECT_NEAR(hit.distance, c.expectDistance, 2e-5f);
  EXPECT_NEAR(hit.normal.x, c.expectNormal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.expectNormal.y, 1e-4f);
  EXPECT_NEAR(hit.point.x, c.expectPoint.x, 1e-4f);
  EXPECT_NEAR(hit.point.y, c.expectPoint.y, 1e-4f);
  // The share of the allowed distance that was used: 1.5 of 10 gives 0.15. The condition avoids a
  // division by zero for a row of length 0.
  EXPECT_NEAR(hit.fraction, c.distance > 0 ? c.expectDistance / c.distance : 0, 1e-5f);
}

TEST_P(RaycastCases, Hit) {
  const CastCase& c = GetParam();
  RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
  ExpectHit(c, hit, NameOf(hit.collider));
  if (hit) {
    // Without normalising, the row with direction (5, 0) would put the expected centroid 7.5 along
    // instead of 1.5.
    Vector2 dir = c.direction.normalized();
    EXPECT_NEAR(hit.centroid.x, c.origin.x + dir.x * hit.distance, 1e-4f);
    EXPECT_NEAR(hit.centroid.y, c.origin.y + dir.y * hit.distance, 1e-4f);
  }
}

TEST_P(CircleCastCases, Hit) {
  const CastCase& c = GetParam();
  // The distances and normals in CIRCLE_CASES are calculated for this radius, so the two must
  // change together.
  RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.25f, c.direction, c.distance, c.mask);
  ExpectHit(c, hit, NameOf(hit.collider));
  if (hit) {
    Vector2 dir = c.direction.normalized();
    // The centroid is the circle's centre at contact, not the contact point: for the face row it
    // is x = -0.75 while the point is at -0.5.
    EXPECT_NEAR(hit.centroid.x, c.origin.x + dir.x * hit.distance, 1e-4f);
    EXPECT_NEAR(hit.centroid.y, c.origin.y + dir.y * hit.distance, 1e-4f);
  }
}

std::string CaseName(const ::testing::TestParamInfo<CastCase>& info) {
  std::string s;
  // GoogleTest accepts only letters, digits and underscores here, so "too short" becomes
  // "too_short". The cast matters because isalnum is undefined for negative char values.
  for (const char* p = info.param.label; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Physics, RaycastCases, ::testing::ValuesIn(RAY_CASES), CaseName);
INSTANTIATE_TEST_SUITE_P(Physics, CircleCastCases, ::testing::ValuesIn(CIRCLE_CASES), CaseName);

struct OverlapCase {
  const char* label;
  Vector2 point;
  float radius;  // < 0: OverlapPoint
  int mask;
  // A row can name at most one collider, since the test derives the expected number of results
  // from whether this is empty.
  const char* expect;
};

const OverlapCase OVERLAP_CASES[] = {
    {"point inside", {0.2f, 0.1f}, -1, ALL, "A"},
    {"point on the boundary", {0.5f, 0}, -1, ALL, "A"},
    {"point on the corner", {0.5f, 0.5f}, -1, ALL, "A"},
    {"point just outside", {0.5001f, 0}, -1, ALL, ""},
    {"point in the circle", {0.3f, 3.3f}, -1, ALL, "C"},
    {"point outside the circle near its box corner", {0.4f, 3.4f}, -1, ALL, ""},
    {"point in a trigger", {3, 0}, -1, ALL, "W"},
    {"point in a disabled collider", {0, -3}, -1, ALL, ""},
    {"point filtered by layer", {0, 0}, -1, 1 << 4, ""},
    {"point in the turned box's corner region", {6.6f, 0.6f}, -1, ALL, ""},
    {"point in the turned box", {6.6f, 0}, -1, ALL, "E"},
    {"circle overlapping", {-0.7f, 0}, 0.25f, ALL, "A"},
    {"circle touching exactly", {-0.75f, 0}, 0.25f, ALL, "A"},
    {"circle with a gap of 0.001", {-0.751f, 0}, 0.25f, ALL, ""},
    {"circle near the corner, outside", {-0.7f, 0.7f}, 0.25f, ALL, ""},
    {"circle near the corner, touching", {-0.65f, 0.65f}, 0.25f, ALL, "A"},
    {"circle on a circle", {0, 3.74f}, 0.25f, ALL, "C"},
    {"circle just off a circle", {0, 3.76f}, 0.25f, ALL, ""},
    {"circle filtered by layer", {-0.7f, 0}, 0.25f, 1 << 4, ""},
    {"circle over a disabled collider", {0, -3}, 0.25f, ALL, ""},
};

class OverlapCases : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapCases, Finds) {
  const OverlapCase& c = GetParam();
  Collider2D* found = c.radius < 0 ? Physics2D::OverlapPoint(c.point, c.mask)
                                   : Physics2D::OverlapCircle(c.point, c.radius, c.mask);
  EXPECT_EQ(NameOf(found), c.expect) << c.label;
  // The same query in its collecting form must agree with the single one, so a collider found by
  // only one of them fails the row.
  auto all = c.radius < 0 ? Physics2D::OverlapPointAll(c.point, c.mask)
                          : Physics2D::OverlapCircleAll(c.point, c.radius, c.mask);
  EXPECT_EQ(all.size(), std::string(c.expect).empty() ? 0u : 1u) << c.label;
}

std::string OverlapName(const ::testing::TestParamInfo<OverlapCase>& info) {
  std::string s;
  for (const char* p = info.param.label; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Physics, OverlapCases, ::testing::ValuesIn(OVERLAP_CASES), OverlapName);

TEST_F(QueryTest, StartInCollidersOffSkipsWhatContainsTheStart) {
  Physics2D::SetQueriesStartInColliders(false);
  RaycastHit2D ray = Physics2D::Raycast({0, 0.2f}, {1, 0}, 10, GROUND);
  EXPECT_FALSE(ray) << "leaving A from inside, nothing else of Ground on the right";
  // A contains the start and is skipped, so the next collider along the axis is W, whose near face
  // is at x = 2.5.
  RaycastHit2D ray2 = Physics2D::Raycast({0, 0}, {1, 0}, 10, ALL);
  ASSERT_TRUE(ray2);
  EXPECT_EQ(NameOf(ray2.collider), "W");
  // The centre is 0.2 from A's face with a radius of 0.25, so the circle overlaps A at the start
  // even though its centre is outside.
  RaycastHit2D circle = Physics2D::CircleCast({-0.7f, 0}, 0.25f, {-1, 0}, 10, GROUND);
  EXPECT_FALSE(circle);
  // C is 0.7 to the side, less than the radii's sum of 0.75, so the upward sweep just catches it.
  RaycastHit2D circle2 = Physics2D::CircleCast({-0.7f, 0}, 0.25f, {0, 1}, 10, GROUND);
  ASSERT_TRUE(circle2) << "C lies ahead";
  EXPECT_EQ(NameOf(circle2.collider), "C");
}

TEST_F(QueryTest, TriggersCanBeLeftOutOfQueries) {
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  // The mask selects W's own layer, and the same cast hits W in RAY_CASES, so the miss comes from
  // the setting and not from the filter.
  EXPECT_FALSE(Physics2D::Raycast({2, 0}, {1, 0}, 10, 1 << 4));
  EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0.2f), nullptr);
  Engine::Reset();  // settings go back with the engine
  EXPECT_TRUE(Physics2D::queriesHitTriggers());
}

TEST_F(QueryTest, ClosestOfSeveralAlongTheRay) {
  // Its left face is at x = -1.6, 1.4 from the start, in front of A. It is made after A, so
  // answering in order of creation would fail.
  Block("Near", {-1.5f, 0}, {0.2f, 0.2f});
  RaycastHit2D hit = Physics2D::Raycast({-3, 0}, {1, 0}, 10, ALL);
  ASSERT_TRUE(hit);
  EXPECT_EQ(NameOf(hit.collider), "Near");
  EXPECT_NEAR(hit.distance, 1.4f, 1e-5f);
  RaycastHit2D sweep = Physics2D::CircleCast({-3, 0}, 0.25f, {1, 0}, 10, ALL);
  EXPECT_EQ(NameOf(sweep.collider), "Near");
}

TEST_F(QueryTest, OverlapPointPrefersTheLowestZ) {
  auto* back = Block("Back", {10, 0});
  // Made second and given the lower z, so neither result can come out right merely by creation
  // order.
  auto* front = Block("Front", {10, 0});
  back->transform().SetPosition({10, 0, 1});
  front->transform().SetPosition({10, 0, -1});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({10, 0})), "Front");
  auto all = Physics2D::OverlapPointAll({10, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(NameOf(all[0]), "Front");
  EXPECT_EQ(NameOf(all[1]), "Back");
}

TEST_F(QueryTest, LongRayKeepsItsPrecision) {
  Block("Far", {5000, 0});
  RaycastHit2D hit = Physics2D::Raycast({4000, 0}, {1, 0}, Physics2D::INFINITE_DISTANCE, GROUND);
  ASSERT_TRUE(hit);
  // Floats near 5000 are about 0.0005 apart, so this allows roughly two steps of rounding.
  EXPECT_NEAR(hit.distance, 999.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4999.5f, 1e-3f);
}

TEST_F(QueryTest, ReenabledColliderIsFoundAgain) {
  auto* a = GameObject::Find("A")->GetComponent<BoxCollider2D>();
  a->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  a->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
  EXPECT_TRUE(a->OverlapPoint({0.4f, 0.4f}));
  EXPECT_FALSE(a->OverlapPoint({0.6f, 0.4f}));
}

// Uses no fixture, so no scene is built. The reset drops whatever earlier tests left, and the
// check on the world comes last because it is the queries before it that must not have created
// one.
TEST(QueryWithoutWorld, ReportNothingAndMakeNoWorld) {
  Engine::Reset();
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 1, {1, 0}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).empty());
  EXPECT_FALSE(Physics2D::worldExists());
}

}  // namespace
