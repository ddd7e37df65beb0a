#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;

namespace engine {

class Collider2D;

// The 2D physics facade over Box2D. The world is made when the first body or collider appears,
// steps on Engine::physicsStep (after the FixedUpdates) and is dropped on Engine::onReset, which
// also puts the settings below back to their defaults.
//
// A step: bodies whose transform changed since the last step are put there (kinematic ones sweep
// there, pushing what they meet), moves asked for by MovePosition run, Box2D steps, moving bodies
// write their pose back to their transforms, then the step's contact starts and ends are sent to
// OnCollisionEnter2D/Exit2D and OnTriggerEnter2D/Exit2D of the live components on both objects and
// on the objects owning their bodies. Contacts end at once when a collider leaves the world. Pairs
// whose layers are ignored in the matrix never touch; an object's layer is read when pairs form
// and checked every step for pairs Box2D holds.
//
// Queries test only colliders in the world (enabled, on active objects) whose object's layer is in
// the mask. Shapes are taken exactly, without Box2D's polygon skin: a gap of 0.001 is a gap.
class Physics2D {
 public:
  static constexpr int ALL_LAYERS = ~0;
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);  // everything but "Ignore Raycast"
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
  // Casts longer than this are cut here; no level is that big.
  static constexpr float MAX_CAST_DISTANCE = 100000.0f;
  static constexpr int VELOCITY_ITERATIONS = 8;
  static constexpr int POSITION_ITERATIONS = 3;

  // Closest hit along the ray. A ray that starts inside a collider hits it at distance 0 with the
  // normal against the ray (unless queriesStartInColliders is off, when such colliders are skipped).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITE_DISTANCE,
                              int layerMask = DEFAULT_RAYCAST_LAYERS);
  // Closest hit of a circle swept along the direction. A circle that already overlaps a collider at
  // the start hits it at distance 0 whichever way it moves (the normal then points from the
  // collider's nearest surface point to the centre, or against the direction when the centre is
  // inside); with queriesStartInColliders off such colliders are skipped instead.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                 float distance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS);
  // The same sweep, but a one-way collider stops the circle only where the contact solver would let
  // it hold a body moving that way: met on its up side (the hit normal leans towards its up), by a
  // circle that is not moving up and did not start inside it (a body inside one came up through it
  // and passes on until they are apart). Other colliders count as in CircleCast.
  static RaycastHit2D CircleCastHeldByOneWay(Vector2 origin, float radius, Vector2 direction, float distance,
                                             int layerMask);
  // A collider containing the point (boundary included); with several, the one with the lowest z,
  // then the oldest.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DEFAULT_RAYCAST_LAYERS);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DEFAULT_RAYCAST_LAYERS);
  // A collider the circle touches or overlaps (a gap of exactly 0 counts); choice as OverlapPoint.
  static Collider2D* OverlapCircle(Vector2 centre, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius,
                                                   int layerMask = DEFAULT_RAYCAST_LAYERS);

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  // Whether queries report trigger colliders (water volumes are triggers, so on by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool value);
  // Queries first bring bodies up to date with moved transforms (cheap when nothing moved).
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool value);

  // Layer-collision matrix: colliders on these two layers do not touch (triggers included).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static int GetLayerCollisionMask(int layer);

  // Advances the world by one step now, as Engine::physicsStep does: transforms in, step,
  // transforms out, contact callbacks.
  static void Simulate(float step);
  // Moves bodies to transforms that changed since the last step.
  static void SyncTransforms();

  // Debug view: collider outlines, current contact points and normals, and the casts of the
  // current frame (recorded only while the view is on).
  static bool debugDraw();
  static void SetDebugDraw(bool on);
  static std::vector<DebugShape> DebugShapes();

  static bool worldExists();
  static int bodyCount();  // Box2D bodies, own static bodies of colliders included
  // The Box2D world (null until something physical exists), for benchmarks and diagnostics.
  static b2World* NativeWorld();

 private:
  static RaycastHit2D SweepCircle(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask,
                                  bool oneWayAsContacts);
};

}  // namespace engine
