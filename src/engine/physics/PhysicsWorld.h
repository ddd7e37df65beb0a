#pragma once
// Internal to the physics module: the Box2D world and the bookkeeping behind Physics2D, Rigidbody2D
// and the colliders. Game code goes through those instead.
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/KeptNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Shapes a collider hands to the world, in body space.
struct PhysicsShapeList {
  std::vector<b2CircleShape> circles;
  std::vector<b2PolygonShape> polygons;
  void Clear() {
    circles.clear();
    polygons.clear();
  }
};

// Whether Box2D can take these points as one polygon: it welds points closer than half a slop and
// fails on what is left without area, so such pieces are dropped instead.
inline bool UsablePolygon(const b2Vec2* p, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (b2DistanceSquared(p[i], p[j]) < b2_linearSlop * b2_linearSlop) return false;
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(p[i], p[(i + 1) % n]);
  return 0.5f * std::fabs(area) > b2_linearSlop * b2_linearSlop;
}

// Settings that outlive the world; put back to defaults on Engine::onReset.
struct PhysicsSettings {
  Vector2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  bool autoSyncTransforms = true;
  bool debugDraw = false;
  std::array<std::uint32_t, 32> collisionMask;  // bit j of row i: layers i and j touch
  PhysicsSettings() { collisionMask.fill(~0u); }
};

class PhysicsWorld : b2ContactListener, b2ContactFilter {
 public:
  static PhysicsWorld& Get();  // creates the world on first use
  static PhysicsWorld* Find() { return s_instance.get(); }
  static PhysicsSettings& settings();
  // Joins Engine::physicsStep and Engine::onReset, once for the whole run (so that nothing has to
  // leave those events at exit, whatever order statics die in).
  static void HookEngine();

  b2World& world() { return _world; }

  // Registration from the components' OnEnable/OnDisable.
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  // Takes the collider out; unless silent, pairs it was in are reported as exits at once.
  void RemoveCollider(Collider2D* c, bool silent = false);
  void MarkPending(Collider2D* c);
  void MarkMassDirty(Rigidbody2D* rb) { rb->_massDirty = true; _massDirty = true; }

  void Step(float dt);
  // Pending shape builds; cheap when there are none.
  void Flush();
  // Flush, then bring bodies in line with transforms moved since the last look (a no-op when no
  // transform anywhere changed).
  void PrepareQuery();
  void SyncTransforms();
  void RefilterLayers(int layer1, int layer2);
  void RecordCast(Vector2 origin, Vector2 end, float radius, bool hit, Vector2 point, Vector2 normal);
  std::vector<DebugShape> DebugShapes();

  static Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  // Whether the collider passes a query's layer and trigger filters.
  bool QueryAccepts(const Collider2D* c, int layerMask) const;

  ~PhysicsWorld() override;

 private:
  PhysicsWorld();
  static inline std::unique_ptr<PhysicsWorld> s_instance;

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  void Build(Collider2D* c);
  void DestroyFixtures(Collider2D* c);
  // The nearest live Rigidbody2D at or above the collider; without one, the nearest static group.
  Rigidbody2D* FindHome(const Collider2D* c, const Transform** group) const;
  ShapeMatrix ComputeToBody(const Collider2D* c, const Transform* bodyTransform) const;
  const Transform* BodyTransformOf(const Collider2D* c) const {
    return c->_home ? &c->_home->transform() : c->_group ? c->_group : &c->transform();
  }
  void PlaceOwnBody(Collider2D* c);
  void PlaceGroupBody(Collider2D* c);
  void JoinGroup(Collider2D* c, const Transform* group);
  void LeaveGroup(Collider2D* c);
  void ApplyDirtyMasses();
  void SyncBodies();
  void SyncColliders();
  void MarkDirty(Collider2D* c) {
    if (c->_syncDirty) return;
    c->_syncDirty = true;
    _dirty.push_back(c);
  }
  // Marks the colliders on the transform and below it.
  void MarkBelow(const Transform& t);
  void BeginMoves(float dt);
  void EndMoves();
  // Writes moved bodies to their transforms; false when that carried along a body nested below.
  bool WriteBack();
  void CheckContactLayers();
  unsigned long long TransformClock();

  // Contacts are tracked per collider pair (by id, so iteration order is repeatable).
  struct PairKey {
    std::uint32_t first, second;  // first < second
    bool trigger;
    auto operator<=>(const PairKey&) const = default;
  };
  struct Pair {
    Ref<Collider2D> first, second;
    Ref<Rigidbody2D> firstBody, secondBody;
    Vector2 firstVelocity, secondVelocity;  // of their bodies, before the step that began it
    bool announcedFirst = false, announcedSecond = false;
    std::uint64_t seenStep = 0;
    int pointCount = 0;
    std::array<b2Vec2, 2> points{};
    std::array<float, 2> separations{}, normalImpulses{}, tangentImpulses{};
    b2Vec2 normal{0, 0};  // from first towards second
  };
  struct ContactEvent {
    PairKey key;
    Pair pair;
    bool enter;
  };
  // Exits first, then starts, of the step just taken, appended to `out`.
  void CollectContacts(std::vector<ContactEvent>& out);

  bool PairAlive(const PairKey& key) const;
  void Deliver(const ContactEvent& e);
  void DeliverSide(const ContactEvent& e, bool firstIsReceiver);

  b2World _world;
  std::vector<Rigidbody2D*> _bodies;
  // What the per-step walk over all colliders reads, kept together so it streams through memory.
  struct ColliderSlot {
    Collider2D* collider;
    GameObject* object;
    unsigned long long version;  // of the transform when the shape was last checked
    int layer;                   // the object's layer as last seen
  };
  std::vector<ColliderSlot> _colliders;
  // Colliders whose transform (or one above it) changed, or whose object changed layer, since the
  // last sync; only these can need a rebuild, a new place or a refilter there.
  std::vector<Collider2D*> _dirty;
  std::vector<Transform*> _changedTransforms;
  std::vector<Collider2D*> _pendingList;
  // A static group's colliders are fixtures of a few bodies at the group, each holding up to
  // GROUP_BODY_FIXTURES colliders: Box2D finds a fixture it removes by walking its body's list.
  static constexpr int GROUP_BODY_FIXTURES = 128;
  struct GroupBody {
    b2Body* body = nullptr;
    int members = 0;
  };
  std::unordered_map<const Transform*, std::vector<GroupBody>> _groups;
  bool _massDirty = false;
  std::uint32_t _nextColliderId = 1;
  std::uint64_t _stepIndex = 0;
  std::map<PairKey, Pair> _pairs;
  KeptNodes<std::map<PairKey, Pair>> _pairNodes;  // contacts come and go every few frames
  // Buffers kept from step to step, taken while in use (a callback may end contacts, which
  // delivers again): a stack of them, so nested deliveries reuse theirs too.
  std::vector<std::vector<ContactEvent>> _eventsBuffers;
  std::vector<ContactEvent> _entersBuffer;
  std::vector<std::vector<Ref<Component>>> _receiversBuffers;
  std::vector<Collider2D*> _collidersBuffer;
  std::vector<ContactEvent> TakeEventsBuffer();
  void GiveEventsBuffer(std::vector<ContactEvent>&& buffer);
  std::unordered_set<b2Contact*> _oneWayRejected;
  PhysicsShapeList _shapeScratch;

  // The transforms' change count at the last sync: "nothing moved since" is one comparison.
  unsigned long long _syncedClock = 0;
  bool _nestedMoved = false;  // a write-back moved a body that sits under another

  struct CastRecord {
    Vector2 origin, end, point, normal;
    float radius;
    bool hit;
  };
  std::vector<CastRecord> _casts;
  long long _castFrame = -1;
};

}  // namespace engine
