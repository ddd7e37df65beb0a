/*
 * Answers spatial questions about the physics world and gives access to its settings. A query
 * looks the world up with Find, returns an empty answer when there is none, and calls PrepareQuery
 * because shapes are built lazily. Box2D's broad phase then names candidates by their boxes, and
 * exact shape tests confirm them. Where several colliders contain a point or touch a circle,
 * PreferredOver picks one or sorts them. Settings can be read and written without a world; changes
 * to gravity and layer pairs are also passed on to a live one.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

namespace geom = shape_geometry;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Unit direction and a usable length, or false for a cast that cannot go anywhere.
bool PrepareCast(Vector2 direction, float& distance, Vector2& unit) {
  float len = direction.magnitude();
  // Written as a negated comparison so that a NaN length fails as well as a zero one.
  if (!(len > 1e-12f) || !std::isfinite(len)) return false;
  unit = direction / len;
  if (!(distance > 0.0f)) distance = 0.0f;  // NaN too
  // An infinite distance is cut here, which keeps the end point of the cast finite.
  distance = std::min(distance, Physics2D::MAX_CAST_DISTANCE);
  return true;
}

// Lowest z first, then the oldest collider, so the answer does not depend on the broad phase.
bool PreferredOver(const Collider2D* a, const Collider2D* b) {
  float za = a->transform().position().z, zb = b->transform().position().z;
  if (za != zb) return za < zb;
  // Ids grow with each entry into the world, so the smaller one has been there longer.
  return a->colliderId() < b->colliderId();
}

// Calls test(fixture, collider) for every fixture whose box meets `box` and whose collider
// passes the query filters.
template <typename Test>
void ForEachCandidate(PhysicsWorld& w, const b2AABB& box, int layerMask, Test&& test) {
  // The callback holds only a pointer to the caller's function object. That is enough because
  // QueryAABB finishes before this function returns.
  struct Callback : b2QueryCallback {
    PhysicsWorld* world;
    int mask;
    Test* test;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = PhysicsWorld::ColliderOf(f);
      if (world->QueryAccepts(c, mask)) (*test)(f, c);
      // True tells Box2D to go on with the next fixture; false would end the query early.
      return true;
    }
  } cb;
  cb.world = &w;
  cb.mask = layerMask;
  cb.test = &test;
  w.world().QueryAABB(&cb, box);
}

// For point tests: the shape test is cheaper than the filters, so it goes first.
template <typename Found>
void ForEachContaining(PhysicsWorld& w, b2Vec2 p, int layerMask, Found&& found) {
  struct Callback : b2QueryCallback {
    PhysicsWorld* world;
    int mask;
    b2Vec2 p;
    Found* found;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(p)) return true;
      Collider2D* c = PhysicsWorld::ColliderOf(f);
      if (world->QueryAccepts(c, mask)) (*found)(c);
      return true;
    }
  } cb;
  cb.world = &w;
  cb.mask = layerMask;
  cb.p = p;
  cb.found = &found;
  // A box of zero size at the point is enough to find the fixtures whose boxes contain it.
  w.world().QueryAABB(&cb, b2AABB{p, p});
}

// A collider with several fixtures can be reported once for each. std::unique drops only
// neighbouring duplicates, so the sort has to come first; the id tie-break puts equal pointers
// side by side even among colliders with the same z.
void CollectSorted(std::vector<Collider2D*>& found) {
  std::sort(found.begin(), found.end(), PreferredOver);
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace

namespace {

// One walk of the broad phase along the ray does both jobs: find what contains the origin (a hit
// at distance 0) and the first surface the ray enters. Box2D's own world raycast skips shapes
// that contain the start, which would need a second walk.
struct RayWalk {
  PhysicsWorld* world;
  const b2BroadPhase* broadPhase;
  int mask;
  bool startIn;
  b2Vec2 origin;
  Collider2D* inside = nullptr;
  b2Fixture* fixture = nullptr;
  // A hit on the segment has a fraction of at most 1, so starting at 2 lets the first one win.
  float fraction = 2.0f;
  b2Vec2 normal{0, 0};

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    // Returning the current maxFraction leaves the ray at its present length, as if this fixture
    // were not there.
    if (!world->QueryAccepts(c, mask)) return input.maxFraction;
    if (startIn && f->TestPoint(origin)) {
      if (!inside || PreferredOver(c, inside)) inside = c;
      // The value has to be above zero, because Box2D ends the walk on 0. The smallest positive
      // float shrinks the ray to its origin instead, so that other shapes there are still visited
      // and PreferredOver can choose among them.
      return std::numeric_limits<float>::min();  // only other shapes at the origin can matter now
    }
    b2RayCastOutput out;
    if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
    if (out.fraction < fraction) {
      fixture = f;
      fraction = out.fraction;
      normal = out.normal;
    }
    // This clips the ray at the hit, so the rest of the walk skips boxes that lie wholly beyond
    // it.
    return out.fraction;
  }
};

}  // namespace

// Finds the nearest surface along the ray, unless the origin lies inside an accepted collider and
// queriesStartInColliders is on. That collider then wins at the origin, with a normal pointing
// back against the ray.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  Vector2 dir;
  if (!w || !PrepareCast(direction, distance, dir)) return {};
  w->PrepareQuery();
  PhysicsSettings& s = PhysicsWorld::settings();
  RaycastHit2D best;
  b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * distance);

  Collider2D* inside = nullptr;
  // The end points can be equal even for a positive distance, when a tiny step is lost in rounding
  // far from the world's origin. Box2D needs a segment with some length, so such a cast is handled
  // as a point test below.
  if (distance > 0.0f && !(p1 == p2)) {
    RayWalk walk{w, &w->world().GetContactManager().m_broadPhase, layerMask, s.queriesStartInColliders, p1};
    walk.broadPhase->RayCast(&walk, b2RayCastInput{p1, p2, 1.0f});
    inside = walk.inside;
    if (!inside && walk.fixture) {
      float d = walk.fraction * distance;
      if (distance > 64.0f) {
        // Box2D works in fractions of the segment; over a long ray that loses digits, so measure
        // again over a short one.
        b2RayCastInput in{p1, ToB2(origin + dir * (d + 1.0f)), 1.0f};
        b2RayCastOutput outShort;
        if (walk.fixture->RayCast(&outShort, in, 0)) d = outShort.fraction * (d + 1.0f);
      }
      best.collider = PhysicsWorld::ColliderOf(walk.fixture);
      best.distance = d;
      best.fraction = d / distance;
      best.point = best.centroid = origin + dir * d;
      best.normal = FromB2(walk.normal);
    }
  } else if (s.queriesStartInColliders) {
    ForEachContaining(*w, p1, layerMask, [&](Collider2D* c) {
      if (!inside || PreferredOver(c, inside)) inside = c;
    });
  }
  if (inside) {
    best = {};
    best.collider = inside;
    best.point = best.centroid = origin;
    best.normal = -dir;
  }
  if (s.debugDraw)
    w->RecordCast(origin, best ? best.point : origin + dir * distance, 0, static_cast<bool>(best), best.point,
                  best.normal);
  return best;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
  return SweepCircle(origin, radius, direction, distance, layerMask, false);
}

// Differs from CircleCast in its treatment of one-way colliders: they count only when met from
// their up side by a circle not moving along their up direction.
RaycastHit2D Physics2D::CircleCastHeldByOneWay(Vector2 origin, float radius, Vector2 direction, float distance,
                                               int layerMask) {
  return SweepCircle(origin, radius, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::SweepCircle(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask,
                                    bool oneWayAsContacts) {
  PhysicsWorld* w = PhysicsWorld::Find();
  Vector2 dir;
  if (!w || !PrepareCast(direction, distance, dir)) return {};
  // A negative or NaN radius becomes 0, which sweeps a single point.
  if (!(radius >= 0.0f)) radius = 0.0f;
  w->PrepareQuery();
  bool startIn = PhysicsWorld::settings().queriesStartInColliders;
  Vector2 end = origin + dir * distance;
  b2AABB box;
  // The box encloses the circle at both ends of the sweep, and so everywhere between them. It only
  // preselects fixtures; CastCircle decides.
  box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};

  RaycastHit2D best;
  float bestDistance = std::numeric_limits<float>::infinity();
  // One-way colliders are weighed apart: a circle inside one passes through the ones beside it.
  struct OneWayHit {
    Collider2D* collider = nullptr;
    float distance = 0;
    Vector2 point, normal;
  } bestOneWay;
  float bestOneWayDistance = std::numeric_limits<float>::infinity();
  bool startsInOneWay = false;
  ForEachCandidate(*w, box, layerMask, [&](b2Fixture* f, Collider2D* c) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    geom::CastHit hit;
    geom::CastOutcome outcome =
        geom::CastCircle(*f->GetShape(), b2MulT(xf, ToB2(origin)), b2MulT(xf.q, ToB2(dir)), distance, radius, hit);
    if (outcome == geom::CastOutcome::miss) return;
    if (outcome == geom::CastOutcome::overlapping && !startIn) return;
    // At equal distance the new collider must be preferred over the current best, so ties between
    // ordinary colliders do not hang on visiting order. bestDistance is set only by hits that
    // reach the end of this callback, so a one-way surface never hides a solid one here.
    if (hit.distance > bestDistance || (hit.distance == bestDistance && !PreferredOver(c, best.collider))) return;
    Vector2 normal = FromB2(b2Mul(xf.q, hit.normal));
    if (oneWayAsContacts && c->oneWay()) {
      if (outcome == geom::CastOutcome::overlapping) {
        startsInOneWay = true;
        return;
      }
      Vector2 up = c->transform().up();
      // With up at (0, 1), a circle falling along (0, -1) onto a normal of (0, 1) is held, as the
      // dot products are 1 and -1. A side hit with normal (1, 0) gives 0 and is dropped, and so is
      // any sweep with an upward part.
      if (Vector2::Dot(normal, up) <= Collider2D::ONE_WAY_MIN_NORMAL_DOT || Vector2::Dot(dir, up) > 0) return;
      if (hit.distance < bestOneWayDistance) {
        bestOneWayDistance = hit.distance;
        bestOneWay = {c, hit.distance, FromB2(b2Mul(xf, hit.point)), normal};
      }
      return;
    }
    bestDistance = hit.distance;
    best.collider = c;
    best.distance = hit.distance;
    best.point = FromB2(b2Mul(xf, hit.point));
    best.normal = normal;
  });
  // This waits until the walk is over, because a fixture visited late may still set startsInOneWay
  // or bring a nearer solid hit. At equal distance the ordinary collider stays.
  if (bestOneWay.collider && !startsInOneWay && bestOneWay.distance < bestDistance) {
    best.collider = bestOneWay.collider;
    best.distance = bestOneWay.distance;
    best.point = bestOneWay.point;
    best.normal = bestOneWay.normal;
  }
  if (best) {
    // The centroid is the circle's centre at the moment of contact, while point lies on the
    // surface touched. A hit at 4 on a sweep of 10 has fraction 0.4; a sweep of length 0 gets 0
    // rather than a division by zero.
    best.centroid = origin + dir * best.distance;
    best.fraction = distance > 0 ? best.distance / distance : 0;
  }
  if (PhysicsWorld::settings().debugDraw)
    w->RecordCast(origin, best ? best.centroid : end, radius, static_cast<bool>(best), best.point, best.normal);
  return best;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  w->PrepareQuery();
  Collider2D* found = nullptr;
  b2Vec2 p = ToB2(point);
  ForEachContaining(*w, p, layerMask, [&](Collider2D* c) {
    if (!found || PreferredOver(c, found)) found = c;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> found;
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return found;
  w->PrepareQuery();
  b2Vec2 p = ToB2(point);
  ForEachContaining(*w, p, layerMask, [&](Collider2D* c) { found.push_back(c); });
  // Sorting puts the preferred collider first, the one OverlapPoint would return for the same
  // point and mask.
  CollectSorted(found);
  return found;
}

Collider2D* Physics2D::OverlapCircle(Vector2 centre, float radius, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  if (!(radius >= 0.0f)) radius = 0.0f;
  w->PrepareQuery();
  Collider2D* found = nullptr;
  b2AABB box{{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}};
  ForEachCandidate(*w, box, layerMask, [&](b2Fixture* f, Collider2D* c) {
    // The preference is checked before the geometry, which spares the exact test for colliders
    // that could not replace the current answer.
    if (found && !PreferredOver(c, found)) return;
    b2Vec2 local = b2MulT(f->GetBody()->GetTransform(), ToB2(centre));
    if (shape_geometry::CircleOverlaps(*f->GetShape(), local, radius)) found = c;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, int layerMask) {
  std::vector<Collider2D*> found;
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return found;
  if (!(radius >= 0.0f)) radius = 0.0f;
  w->PrepareQuery();
  b2AABB box{{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}};
  ForEachCandidate(*w, box, layerMask, [&](b2Fixture* f, Collider2D* c) {
    // The exact test is needed because the box reaches past the circle: at radius 1, a point
    // offset by (0.9, 0.9) is inside the box but about 1.27 from the centre.
    b2Vec2 local = b2MulT(f->GetBody()->GetTransform(), ToB2(centre));
    if (shape_geometry::CircleOverlaps(*f->GetShape(), local, radius)) found.push_back(c);
  });
  CollectSorted(found);
  return found;
}

Vector2 Physics2D::gravity() { return PhysicsWorld::settings().gravity; }

void Physics2D::SetGravity(Vector2 g) {
  PhysicsWorld::HookEngine();
  PhysicsWorld::settings().gravity = g;
  if (PhysicsWorld* w = PhysicsWorld::Find()) {
    w->world().SetGravity(ToB2(g));
    // Box2D does not integrate sleeping bodies and its SetGravity wakes none, so a resting body
    // would otherwise ignore the new gravity until something else woke it.
    for (b2Body* b = w->world().GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
}

bool Physics2D::queriesHitTriggers() { return PhysicsWorld::settings().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) {
  PhysicsWorld::HookEngine();
  PhysicsWorld::settings().queriesHitTriggers = value;
}
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::settings().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool value) {
  PhysicsWorld::HookEngine();
  PhysicsWorld::settings().queriesStartInColliders = value;
}
bool Physics2D::autoSyncTransforms() { return PhysicsWorld::settings().autoSyncTransforms; }
void Physics2D::SetAutoSyncTransforms(bool value) {
  PhysicsWorld::HookEngine();
  PhysicsWorld::settings().autoSyncTransforms = value;
}

// Keeps the matrix symmetric by changing both rows. A set bit means the pair collides: ignoring 6
// and 8 clears bit 8 in row 6 and bit 6 in row 8. Equal layers touch the same bit twice, which
// does no harm.
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    LogError("Layer must be between 0 and 31");
    return;
  }
  PhysicsWorld::HookEngine();
  auto& m = PhysicsWorld::settings().collisionMask;
  if (ignore) {
    m[layer1] &= ~(1u << layer2);
    m[layer2] &= ~(1u << layer1);
  } else {
    m[layer1] |= 1u << layer2;
    m[layer2] |= 1u << layer1;
  }
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RefilterLayers(layer1, layer2);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  // The shift binds tighter than the &, so the wanted bit is moved to the lowest place before it
  // is tested.
  return (PhysicsWorld::settings().collisionMask[layer1] >> layer2 & 1u) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer > 31) return 0;
  // A layer that collides with all 32 has every bit set, which reads as -1 in an int.
  return static_cast<int>(PhysicsWorld::settings().collisionMask[layer]);
}

void Physics2D::Simulate(float step) {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Step(step);
}

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

bool Physics2D::debugDraw() { return PhysicsWorld::settings().debugDraw; }
void Physics2D::SetDebugDraw(bool on) {
  PhysicsWorld::HookEngine();
  PhysicsWorld::settings().debugDraw = on;
}

std::vector<DebugShape> Physics2D::DebugShapes() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->DebugShapes() : std::vector<DebugShape>{};
}

bool Physics2D::worldExists() { return PhysicsWorld::Find() != nullptr; }

int Physics2D::bodyCount() {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return 0;
  // Pending colliders are built first, so that the count includes the bodies they need.
  w->Flush();
  return w->world().GetBodyCount();
}

// The pointer is borrowed from PhysicsWorld, and is null when there is no world.
b2World* Physics2D::NativeWorld() {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  w->Flush();
  return &w->world();
}

}  // namespace engine
