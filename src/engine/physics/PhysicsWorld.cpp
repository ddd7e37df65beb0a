// The one Box2D world behind the Physics2D facade. Sections, in the order the file reads:
//   Engine hooks and life       HookEngine, Get, constructor and destructor
//   Registration                bodies and colliders join and leave; fixtures are made lazily
//   Shapes                      which body a collider lives on, and building its fixtures
//   Transform sync              scene transforms to bodies and colliders before a step or query
//   Step                        kinematic moves as sweeps, b2World::Step, writing poses back
//   Contacts                    Box2D listener calls, one-way filtering, delivery to behaviours
//   Queries and debug view      layer masks for casts, recorded casts, debug shapes

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/StaticBodyGroup2D.h"

namespace engine {

namespace {

// Transform moves of kinematic bodies become swept moves up to this far; farther is a teleport
// (Box2D cannot move a body more than b2_maxTranslation in one step anyway).
constexpr float MAX_SWEPT_TRANSFORM_MOVE = 1.0f;
// A turn is swept up to 45 degrees. BeginMoves demands both limits, so a move of 0.5 with a turn
// of 60 degrees is a teleport.
constexpr float MAX_SWEPT_TRANSFORM_TURN = 0.25f * b2_pi;
// A moved body that ends this close to its target is put exactly on it.
constexpr float MOVE_SNAP_DISTANCE = 2.0f * b2_linearSlop;
// Angle and position are judged apart in EndMoves, so a body can be put on its target angle while
// it stays short of its target position.
constexpr float MOVE_SNAP_ANGLE = b2_angularSlop;
// Once a frame has this many casts, RecordCast drops the later ones, so a busy frame cannot make
// the list grow without end.
constexpr size_t MAX_RECORDED_CASTS = 256;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Scales first, then rotates, then shifts. (a, b) is where the x axis lands and (c, d) where the y
// axis lands: with scale (2, 1) and a turn of 90 degrees, the point (1, 0) goes to (0, 2) before
// the shift.
ShapeMatrix LocalMatrix(const Transform& t) {
  float r = t.localRotation() * DEG2RAD, c = std::cos(r), s = std::sin(r);
  Vector3 sc = t.localScale(), p = t.localPosition();
  return {c * sc.x, s * sc.x, -s * sc.y, c * sc.y, p.x, p.y};
}

// The result applies m first and q after it, so the parent goes on the left. With q scaling by 2
// and m shifting by (3, 0), the shift comes out as (6, 0).
ShapeMatrix Compose(const ShapeMatrix& q, const ShapeMatrix& m) {
  return {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b, q.a * m.c + q.c * m.d, q.b * m.c + q.d * m.d,
          q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
}

// Kept outside the world, so settings can be changed before a world exists; the constructor then
// reads gravity from here.
PhysicsSettings& Settings() {
  static PhysicsSettings s;
  return s;
}

// Copies references to the components instead of walking the live list, because a callback may add
// or remove components. A null object leaves the list empty, which DeliverSide relies on for its
// unused second slot.
void Receivers(GameObject* object, std::vector<Ref<Component>>& out) {
  out.clear();
  if (!object) return;
  for (auto& c : object->components()) out.emplace_back(c.get());
}

// Asked right before each call, since an earlier callback of the same delivery may have disabled
// or destroyed the component.
bool Receives(Component* c) { return c && c->isActiveAndEnabled() && !c->isDestroyPending(); }

}  // namespace

PhysicsSettings& PhysicsWorld::settings() { return Settings(); }

// ---------------------------------------------------------------------------------------------
// Engine hooks and life

void PhysicsWorld::HookEngine() {
  // The flag outlives the world. A world made after a reset runs this again from its constructor,
  // and a second subscription would step it twice per physics step.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine::physicsStep.Subscribe([](float dt) {
    // The world is looked up at each step rather than captured, because a reset may have dropped
    // or replaced it since the subscription.
    if (PhysicsWorld* w = Find()) w->Step(dt);
  });
  Engine::onReset.Subscribe([] {
    // The destructor detaches what is still registered. The next Get makes a fresh world, which
    // then reads the default settings restored below.
    s_instance.reset();
    Settings() = PhysicsSettings();
  });
}

PhysicsWorld& PhysicsWorld::Get() {
  if (!s_instance) s_instance.reset(new PhysicsWorld());
  return *s_instance;
}

PhysicsWorld::PhysicsWorld() : _world(ToB2(Settings().gravity)) {
  HookEngine();
  _world.SetContactListener(this);
  _world.SetContactFilter(this);
  // There is nothing to sync yet. Bodies read their transform when they are added and colliders
  // when they are built, so starting at the current clock misses no change.
  _syncedClock = TransformClock();
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before this; any still here must not point into the dead world.
  for (ColliderSlot& slot : _colliders) {
    Collider2D* c = slot.collider;
    // The fixtures and bodies themselves are freed with the Box2D world, so here the pointers are
    // just forgotten.
    c->_fixtures.clear();
    c->_ownBody = nullptr;
    c->_home = nullptr;
    c->_group = nullptr;
    c->_groupBody = nullptr;
    c->_registered = c->_pending = c->_syncDirty = false;
    c->transform().RemoveWatch(c->_watch, false);
  }
  Transform::ForgetWatchedChanges();
  for (Rigidbody2D* rb : _bodies) rb->_body = nullptr;
  // Done in the destructor body, before the members start to go, so that Box2D holds no pointer to
  // a half-destroyed listener.
  _world.SetContactListener(nullptr);
  _world.SetContactFilter(nullptr);
}

// A counter shared by all transforms: if it equals the value stored at the last sync, no transform
// has changed since, and the walks over bodies and colliders can be skipped.
unsigned long long PhysicsWorld::TransformClock() { return Transform::changeCount(); }

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  Transform& t = rb->transform();
  Vector3 p = t.position();
  b2BodyDef def;
  def.type = rb->_type == RigidbodyType2D::kinematicBody ? b2_kinematicBody
             : rb->_type == RigidbodyType2D::staticBody  ? b2_staticBody
                                                         : b2_dynamicBody;
  def.position.Set(p.x, p.y);
  def.angle = t.rotation() * DEG2RAD;
  // RemoveBody stores the velocities back in the component, so a body that leaves the world and
  // returns goes on with the motion it had. The component holds degrees, Box2D radians.
  def.linearVelocity = ToB2(rb->_velocity);
  def.angularVelocity = rb->_angularVelocity * DEG2RAD;
  def.linearDamping = rb->_drag;
  def.angularDamping = rb->_angularDrag;
  def.gravityScale = rb->_gravityScale;
  def.fixedRotation = rb->_freezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->_body = _world.CreateBody(&def);
  // The body's place in _bodies, which lets RemoveBody take it out without a search. It must be
  // kept right whenever entries move.
  rb->_index = _bodies.size();
  _bodies.push_back(rb);
  // The pose was just read from this transform, so recording its version keeps SyncBodies from
  // treating it as a fresh move.
  rb->_syncedVersion = t.version();
  rb->_move = {};
  rb->_transformMovePending = false;
  rb->_moveRunning = false;
  rb->_velocityBeforeStep = rb->_velocity;
  MarkMassDirty(rb);
  // Colliders below, down to the next body, become its fixtures.
  std::vector<Collider2D*> below = std::move(_collidersBuffer);
  // This may also find colliders that belong to a nested body. Marking them does no harm: Build
  // asks FindHome again and they return to the nearest body.
  rb->gameObject().GetComponentsInChildren(below);
  for (Collider2D* c : below)
    if (c->_registered) MarkPending(c);
  below.clear();
  // The buffer is lent out and handed back to keep its capacity between calls.
  _collidersBuffer = std::move(below);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  if (!rb->_body) return;
  for (ColliderSlot& slot : _colliders) {
    Collider2D* c = slot.collider;
    if (c->_home != rb) continue;
    // Fixtures go before the body does: DestroyBody would free them and leave the collider's list
    // pointing at dead memory. _home must still be set here, as DestroyFixtures uses it.
    DestroyFixtures(c);
    c->_home = nullptr;
    MarkPending(c);  // to the next body up, or a static body of its own
  }
  // Read while the Box2D body still exists, for AddBody to use if the component comes back.
  rb->_velocity = FromB2(rb->_body->GetLinearVelocity());
  rb->_angularVelocity = rb->_body->GetAngularVelocity() * RAD2DEG;
  _world.DestroyBody(rb->_body);
  rb->_body = nullptr;
  size_t i = rb->_index;
  // The last body fills the gap and takes over its index, so the order of _bodies is not the order
  // of registration. Removing the last entry just assigns it to itself.
  _bodies[i] = _bodies.back();
  _bodies[i]->_index = i;
  _bodies.pop_back();
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  // A collider gets a new number at each registration, so pairs from an earlier stay in the world
  // do not match it after it returns. The lower number also decides which side of a pair is first.
  c->_id = _nextColliderId++;
  c->_registered = true;
  c->_index = _colliders.size();
  // The slot caches the object with the version and layer last seen. The zero version is a
  // placeholder that Build replaces.
  _colliders.push_back({c, &c->gameObject(), 0, c->gameObject().layer()});
  c->_watch.owner = c;
  c->transform().AddWatch(c->_watch);
  MarkDirty(c);
  MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c, bool silent) {
  if (!c->_registered) return;
  // Exits are gathered now and sent at the very end, because a callback may itself add or remove
  // colliders and must find the lists in order.
  std::vector<ContactEvent> exits = TakeEventsBuffer();
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    if (it->first.first == c->_id || it->first.second == c->_id) {
      // A pair whose start was told to neither side ends silently. If one side was told,
      // DeliverSide picks out that side.
      if (!silent && (it->second.announcedFirst || it->second.announcedSecond))
        exits.push_back({it->first, it->second, false});
      it = _pairNodes.Erase(_pairs, it);
    } else {
      ++it;
    }
  }
  // Has to come before the own body or the group body can be destroyed, since the fixtures live on
  // them.
  DestroyFixtures(c);
  if (c->_ownBody) {
    _world.DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  LeaveGroup(c);
  c->_home = nullptr;
  if (c->_pending) {
    // The list holds plain pointers, so a collider that leaves must be taken out or Flush would
    // later read one that may be gone.
    std::erase(_pendingList, c);
    c->_pending = false;
  }
  size_t i = c->_index;
  // Swap with the last slot, as for bodies. Build and SyncColliders find the slot through _index,
  // so the moved collider's index has to follow.
  _colliders[i] = _colliders.back();
  _colliders[i].collider->_index = i;
  _colliders.pop_back();
  c->_registered = false;
  // Silent means destroyed: in a world tearing down, the transforms above may be gone already.
  c->transform().RemoveWatch(c->_watch, !silent);
  if (c->_syncDirty) {
    std::erase(_dirty, c);
    c->_syncDirty = false;
  }
  // By now the collider is out of every list. The events carry their own copies of the pairs,
  // which were erased above.
  for (const ContactEvent& e : exits) Deliver(e);
  GiveEventsBuffer(std::move(exits));
}

void PhysicsWorld::MarkPending(Collider2D* c) {
  // The flag keeps the list free of duplicates, so a collider marked several times before a Flush
  // is built once.
  if (c->_pending) return;
  c->_pending = true;
  _pendingList.push_back(c);
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
  // Only Box2D's side goes here; _pairs is left alone. A collider that is rebuilt and still
  // touches the same thing in the next step therefore gets neither an exit nor a second enter.
  for (b2Fixture* f : c->_fixtures) {
    // What rested on it must notice that it is gone.
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
      if (e->contact->IsTouching() && (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f))
        e->other->SetAwake(true);
    // Box2D destroys the fixture's contacts with it and calls EndContact for the touching ones,
    // which also clears them from _oneWayRejected.
    f->GetBody()->DestroyFixture(f);
  }
  c->_fixtures.clear();
  // The old body's mass data no longer fits its shapes. It is worked out later, once for all
  // changes, in ApplyDirtyMasses.
  if (c->_home) MarkMassDirty(c->_home);
}

// ---------------------------------------------------------------------------------------------
// Shapes

Rigidbody2D* PhysicsWorld::FindHome(const Collider2D* c, const Transform** group) const {
  *group = nullptr;
  // Walks from the collider's own object to the root. The nearest registered body wins, even over
  // a group found lower down: with body, group, collider from top to bottom, the body is the home
  // and group comes back null.
  for (const Transform* t = &c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components()) {
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->_body) {
        *group = nullptr;
        return rb;
      }
      // Only the first group met on the way up is kept, so the innermost of nested groups holds
      // the collider.
      if (!*group && dynamic_cast<StaticBodyGroup2D*>(comp.get())) *group = t;
    }
  return nullptr;
}

ShapeMatrix PhysicsWorld::ComputeToBody(const Collider2D* c, const Transform* bodyTransform) const {
  // Built from local values only, so a body moving does not disturb it; only a change between the
  // collider and its body (or of the body's scale) does.
  ShapeMatrix m;
  // Each parent is put on the left of what has been built so far, so a point passes through the
  // collider's own transform first and the one just below the body last.
  for (const Transform* t = &c->transform(); t && t != bodyTransform; t = t->parent()) m = Compose(LocalMatrix(*t), m);
  // A Box2D body has a position and an angle but no scale, so the body's scale is baked into the
  // shapes. Under a body scaled by 2, a child 3 to the right ends up at 6.
  Vector3 s = bodyTransform->lossyScale();
  return Compose({s.x, 0, 0, s.y, 0, 0}, m);
}

void PhysicsWorld::PlaceGroupBody(Collider2D* c) {
  b2Body* body = c->_groupBody;
  Vector3 p = c->_group->position();
  float angle = c->_group->rotation() * DEG2RAD;
  const b2Transform& xf = body->GetTransform();
  // SetTransform updates the broad phase for all fixtures on the body, and members sharing it each
  // ask for this after the group moves. The exact comparison makes only the first of them pay.
  if (xf.p.x == p.x && xf.p.y == p.y && body->GetAngle() == angle) return;
  body->SetTransform({p.x, p.y}, angle);
}

void PhysicsWorld::JoinGroup(Collider2D* c, const Transform* group) {
  // Already a member, so the count must not go up again; only the pose may be out of date.
  if (c->_group == group) {
    PlaceGroupBody(c);
    return;
  }
  LeaveGroup(c);
  std::vector<GroupBody>& bodies = _groups[group];
  // Members are colliders, not fixtures: one made of several shapes takes a single place.
  // Splitting a large group over several bodies limits how much Box2D handles per body.
  auto room = std::find_if(bodies.begin(), bodies.end(), [](const GroupBody& g) { return g.members < GROUP_BODY_FIXTURES; });
  if (room == bodies.end()) {
    b2BodyDef def;
    Vector3 p = group->position();
    def.position.Set(p.x, p.y);
    def.angle = group->rotation() * DEG2RAD;
    bodies.push_back({_world.CreateBody(&def), 0});
    // Taken afresh, because push_back may have moved the vector's storage.
    room = bodies.end() - 1;
  }
  ++room->members;
  c->_group = group;
  c->_groupBody = room->body;
  // A body that already existed may still stand where the group was before it moved.
  PlaceGroupBody(c);
}

void PhysicsWorld::LeaveGroup(Collider2D* c) {
  if (!c->_group) return;
  auto it = _groups.find(c->_group);
  b2Body* body = c->_groupBody;
  c->_group = nullptr;
  c->_groupBody = nullptr;
  if (it == _groups.end()) return;
  std::vector<GroupBody>& bodies = it->second;
  auto g = std::find_if(bodies.begin(), bodies.end(), [&](const GroupBody& b) { return b.body == body; });
  // The count goes down only if the body was found. With two members it drops to 1 and the body
  // stays; the last one out brings it to 0 and the body is destroyed. Callers have destroyed their
  // own fixtures by then.
  if (g == bodies.end() || --g->members > 0) return;
  _world.DestroyBody(g->body);
  bodies.erase(g);
  // The map is keyed by the address of the group's transform, so an empty entry must not stay
  // behind for a transform that may go away.
  if (bodies.empty()) _groups.erase(it);
}

void PhysicsWorld::PlaceOwnBody(Collider2D* c) {
  const Transform& t = c->transform();
  Vector3 p = t.position();
  float angle = t.rotation() * DEG2RAD;
  const b2Transform& xf = c->_ownBody->GetTransform();
  // Skips the broad-phase work when the pose is unchanged. Scale is not looked at here, since a
  // change of scale alters _toBody and leads to a rebuild.
  if (xf.p.x == p.x && xf.p.y == p.y && c->_ownBody->GetAngle() == angle) return;
  c->_ownBody->SetTransform({p.x, p.y}, angle);
}

void PhysicsWorld::Build(Collider2D* c) {
  // First, for two reasons: the old fixtures may sit on a body that is destroyed below, and _home
  // still names the old body, whose mass has to be marked.
  DestroyFixtures(c);
  const Transform* group = nullptr;
  Rigidbody2D* home = FindHome(c, &group);
  c->_home = home;
  ColliderSlot& slot = _colliders[c->_index];
  // Layer and version are noted as seen, so SyncColliders does not look at the same change again.
  slot.layer = slot.object->layer();
  slot.version = slot.object->transform().version();
  b2Body* body;
  if (home || group) {
    // A collider lives on one body at a time: that of its Rigidbody2D, a shared group body or a
    // static one of its own. Switching kinds gives up the previous one.
    if (c->_ownBody) {
      _world.DestroyBody(c->_ownBody);
      c->_ownBody = nullptr;
    }
    if (home) {
      LeaveGroup(c);
      body = home->_body;
    } else {
      JoinGroup(c, group);
      body = c->_groupBody;
    }
  } else {
    LeaveGroup(c);
    if (!c->_ownBody) {
      b2BodyDef def;
      Vector3 p = c->transform().position();
      def.position.Set(p.x, p.y);
      def.angle = c->transform().rotation() * DEG2RAD;
      c->_ownBody = _world.CreateBody(&def);
    } else {
      PlaceOwnBody(c);
    }
    body = c->_ownBody;
  }
  // Worked out after the home or group is settled, and kept so that SyncColliders can tell a real
  // change of shape from a mere move of the body.
  c->_toBody = ComputeToBody(c, BodyTransformOf(c));
  _shapeScratch.Clear();
  c->BuildShapes(c->_toBody, _shapeScratch);

  b2FixtureDef fd;
  fd.friction = c->_material.friction;
  fd.restitution = c->_material.bounciness;
  fd.isSensor = c->_isTrigger;
  // Mass is set on the body as a whole; density only spreads it over the solid shapes.
  fd.density = c->_isTrigger ? 0.0f : 1.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  // CreateFixture copies the shape, so the scratch shapes can be reused by the next build. A
  // collider may end up with several fixtures, which CollectContacts folds back into one pair.
  for (const b2CircleShape& s : _shapeScratch.circles) {
    fd.shape = &s;
    c->_fixtures.push_back(body->CreateFixture(&fd));
  }
  for (const b2PolygonShape& s : _shapeScratch.polygons) {
    fd.shape = &s;
    c->_fixtures.push_back(body->CreateFixture(&fd));
  }
  if (home) MarkMassDirty(home);
}

void PhysicsWorld::Flush() {
  if (!_pendingList.empty()) {
    std::vector<Collider2D*> list = std::move(_collidersBuffer);
    list.clear();
    list.swap(_pendingList);  // the pending list keeps a buffer for what the builds mark
    for (Collider2D* c : list) {
      // The collider may have left, or have been built already, since it was marked.
      if (!c->_registered || !c->_pending) continue;
      // Cleared before the build, so that a mark made during it is queued for the next Flush
      // instead of being lost.
      c->_pending = false;
      Build(c);
    }
    list.clear();
    if (list.capacity() > _collidersBuffer.capacity()) _collidersBuffer = std::move(list);
  }
  // Follows the builds because Box2D recomputes a body's mass when a fixture with density is
  // added, which would overwrite a mass set earlier.
  ApplyDirtyMasses();
}

void PhysicsWorld::ApplyDirtyMasses() {
  if (!_massDirty) return;
  _massDirty = false;
  for (Rigidbody2D* rb : _bodies)
    if (rb->_massDirty) rb->ApplyMass();
}

// Both the live and the cached layer are compared, as a layer may have changed since it was last
// read. With 3 cached and 8 live, a change to either row reaches the collider. Refilter makes
// Box2D ask ShouldCollide again in the next step.
void PhysicsWorld::RefilterLayers(int layer1, int layer2) {
  for (ColliderSlot& slot : _colliders) {
    int layer = slot.object->layer();
    if (layer == layer1 || layer == layer2 || slot.layer == layer1 || slot.layer == layer2)
      for (b2Fixture* f : slot.collider->_fixtures) f->Refilter();
  }
}

// ---------------------------------------------------------------------------------------------
// Transform sync

void PhysicsWorld::SyncBodies() {
  for (Rigidbody2D* rb : _bodies) {
    Transform& t = rb->transform();
    unsigned long long v = t.version();
    if (v == rb->_syncedVersion) continue;
    rb->_syncedVersion = v;
    b2Body* b = rb->_body;
    Vector3 p = t.position();
    float angle = t.rotation() * DEG2RAD;
    // A transform's version can change while its 2D pose does not, as after a move in z. Leaving
    // early then avoids waking a sleeping body.
    if (b->GetPosition().x == p.x && b->GetPosition().y == p.y && b->GetAngle() == angle) continue;
    // Queries may sync several times between steps, so only the first start pose is kept. Moved
    // from 0 to 0.3, queried, then moved to 0.5, the body still sweeps the whole 0.5.
    if (rb->_type == RigidbodyType2D::kinematicBody && !rb->_transformMovePending) {
      rb->_transformMovePending = true;
      rb->_transformMoveFrom = FromB2(b->GetPosition());
      rb->_transformMoveFromAngle = b->GetAngle();
    }
    // Kinematic bodies jump here too, so that queries see the new place at once; BeginMoves takes
    // them back to the start of the sweep.
    b->SetTransform({p.x, p.y}, angle);
    // SetTransform does not wake a body, and a sleeping one would hang in the air where it was
    // put.
    if (rb->_type == RigidbodyType2D::dynamicBody) b->SetAwake(true);
  }
}

void PhysicsWorld::MarkBelow(const Transform& t) {
  for (const TransformWatch* w = t.watches(); w; w = w->next) MarkDirty(static_cast<Collider2D*>(w->owner));
  // watchedBelow lets whole branches without watched transforms be skipped, so moving a large tree
  // costs little when few colliders are in it.
  for (const Transform* child : t.children())
    if (child->watchedBelow() > 0) MarkBelow(*child);
}

void PhysicsWorld::SyncColliders() {
  Transform::TakeWatchedChanges(_changedTransforms);
  for (const Transform* t : _changedTransforms)
    if (t) MarkBelow(*t);
  _changedTransforms.clear();
  if (_dirty.empty()) return;
  // In the order of the collider list, as a walk over all of them would meet them: rebuilds and
  // refilters reach Box2D in the same order.
  std::sort(_dirty.begin(), _dirty.end(), [](const Collider2D* a, const Collider2D* b) { return a->_index < b->_index; });
  // Runs after Flush, so nothing is pending, and Build neither adds nor removes colliders.
  for (Collider2D* c : _dirty) {
    c->_syncDirty = false;
    ColliderSlot& slot = _colliders[c->_index];
    int layer = slot.object->layer();
    // Refilter makes Box2D reconsider the pairs it holds and look for new ones under the new
    // layer.
    if (layer != slot.layer) {
      slot.layer = layer;
      for (b2Fixture* f : c->_fixtures) f->Refilter();
    }
    unsigned long long v = slot.object->transform().version();
    if (v == slot.version) continue;
    slot.version = v;
    const Transform* group = nullptr;
    Rigidbody2D* home = FindHome(c, &group);
    // Rebuilding is needed only if the collider changed body or group, or moved relative to it.
    // When a body moves with its children, all three stay equal and the fixtures are kept.
    if (home != c->_home || group != c->_group || !(ComputeToBody(c, BodyTransformOf(c)) == c->_toBody)) {
      Build(c);
      continue;
    }
    // A collider with a Rigidbody2D needs nothing here, because SyncBodies or the step has already
    // moved its body.
    if (c->_ownBody) PlaceOwnBody(c);
    else if (c->_groupBody) PlaceGroupBody(c);
  }
  _dirty.clear();
}

void PhysicsWorld::SyncTransforms() {
  // SyncColliders relies on nothing being pending, so the builds come first.
  Flush();
  SyncBodies();
  SyncColliders();
  ApplyDirtyMasses();
  _nestedMoved = false;
  _syncedClock = TransformClock();
}

void PhysicsWorld::PrepareQuery() {
  // Runs even with autoSyncTransforms off, so new colliders are found by queries; only moves of
  // existing ones wait for a sync.
  Flush();
  if (!Settings().autoSyncTransforms) return;
  unsigned long long now = TransformClock();
  // _nestedMoved covers the case the clock cannot show: the last write-back carried another body
  // along, and its clock value was then stored as synced.
  if (now != _syncedClock || _nestedMoved) {
    SyncBodies();
    SyncColliders();
    ApplyDirtyMasses();
    _nestedMoved = false;
  }
  _syncedClock = now;
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::BeginMoves(float dt) {
  float inv = 1.0f / dt;
  for (Rigidbody2D* rb : _bodies) {
    b2Body* b = rb->_body;
    if (rb->_transformMovePending) {
      rb->_transformMovePending = false;
      // A kinematic object moved through its transform sweeps there in this step, so that it
      // pushes and carries what it meets, unless a move of its own was asked for.
      if (rb->_type == RigidbodyType2D::kinematicBody && !rb->_move.position && !rb->_move.rotation) {
        // SyncBodies has already put the body at its target, so the target is read from the body.
        // It is then set back to the start, and the step drives it there with a velocity.
        b2Vec2 target = b->GetPosition();
        float targetAngle = b->GetAngle();
        b2Vec2 from = ToB2(rb->_transformMoveFrom);
        // Beyond either limit the body is left at the target and no sweep is made.
        if ((target - from).Length() <= MAX_SWEPT_TRANSFORM_MOVE &&
            std::fabs(targetAngle - rb->_transformMoveFromAngle) <= MAX_SWEPT_TRANSFORM_TURN) {
          b->SetTransform(from, rb->_transformMoveFromAngle);
          // Both parts are driven even if just one changed, so the body's own velocity cannot
          // carry the other part away from the transform's pose.
          rb->_move.position = rb->_move.rotation = true;
          rb->_move.targetPosition = FromB2(target);
          rb->_move.targetAngle = targetAngle;
        }
      }
    }
    // A static body is not moved by velocity, so a request on one is dropped.
    if (rb->_type == RigidbodyType2D::staticBody) rb->_move = {};
    if (!rb->_move.position && !rb->_move.rotation) {
      // Contacts that start in this step report this velocity, because the solver will have
      // changed the live one by the time callbacks run.
      rb->_velocityBeforeStep = FromB2(b->GetLinearVelocity());
      continue;
    }
    rb->_moveRunning = true;
    // Saved because the move borrows these fields of the body for one step; EndMoves puts back
    // those it used.
    rb->_savedVelocity = FromB2(b->GetLinearVelocity());
    rb->_savedAngularVelocity = b->GetAngularVelocity();
    rb->_savedGravityScale = b->GetGravityScale();
    rb->_savedDamping = b->GetLinearDamping();
    rb->_savedAngularDamping = b->GetAngularDamping();
    float angle = b->GetAngle();
    // With only a position asked for, the body goes on turning, so its angle at the end of the
    // step is estimated: 1 rad/s over 0.02 s adds 0.02 rad. The aim for the centre of mass below
    // needs it.
    float endAngle = angle + dt * b->GetAngularVelocity();
    if (rb->_move.rotation) {
      endAngle = rb->_move.targetAngle;
      // Damping would shrink the velocity during the step and leave the body short of its angle.
      b->SetAngularDamping(0);
      b->SetAngularVelocity((endAngle - angle) * inv);
    }
    if (rb->_move.position) {
      // Box2D integrates the centre of mass, so aim that where the origin's target puts it.
      b2Vec2 targetCentre = ToB2(rb->_move.targetPosition) + b2Mul(b2Rot(endAngle), b->GetLocalCenter());
      b->SetGravityScale(0);
      b->SetLinearDamping(0);
      // Gravity and damping are off for this step, so the velocity alone covers the distance: 0.1
      // in a step of 0.02 s needs a speed of 5. A contact can still stop the body on the way.
      b->SetLinearVelocity(inv * (targetCentre - b->GetWorldCenter()));
    }
    // Box2D leaves sleeping bodies out of the step, so a move asked of one would not happen.
    b->SetAwake(true);
    // For a moved body this is the speed of the move, so what it hits is told the speed it really
    // came with.
    rb->_velocityBeforeStep = FromB2(b->GetLinearVelocity());
  }
}

void PhysicsWorld::EndMoves() {
  for (Rigidbody2D* rb : _bodies) {
    if (!rb->_moveRunning) continue;
    rb->_moveRunning = false;
    b2Body* b = rb->_body;
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    bool snap = false;
    // Only a near miss is corrected. With the default slop of 0.005 that is up to 0.01; a body
    // held back by an obstacle is farther off and stays where it was stopped.
    if (rb->_move.position && (p - ToB2(rb->_move.targetPosition)).Length() <= MOVE_SNAP_DISTANCE) {
      p = ToB2(rb->_move.targetPosition);
      snap = true;
    }
    if (rb->_move.rotation && std::fabs(angle - rb->_move.targetAngle) <= MOVE_SNAP_ANGLE) {
      angle = rb->_move.targetAngle;
      snap = true;
    }
    if (snap) b->SetTransform(p, angle);
    if (rb->_move.position) {
      // The speed of the move, along with what contacts did to it, is thrown away: the body goes
      // on with the velocity it had before.
      b->SetLinearVelocity(ToB2(rb->_savedVelocity));
      b->SetGravityScale(rb->_savedGravityScale);
      b->SetLinearDamping(rb->_savedDamping);
    }
    if (rb->_move.rotation) {
      b->SetAngularVelocity(rb->_savedAngularVelocity);
      b->SetAngularDamping(rb->_savedAngularDamping);
    }
    // A request lasts one step, whether or not the target was reached.
    rb->_move = {};
  }
}

bool PhysicsWorld::WriteBack() {
  bool any = false;
  for (Rigidbody2D* rb : _bodies) {
    bool moves = rb->_type != RigidbodyType2D::staticBody && rb->_body->IsAwake();
    // The step number marks a body that will write its pose, and 0 one that will not. Sleeping
    // bodies have not moved, so their transforms are left alone.
    rb->_writtenStep = moves ? _stepIndex : 0;
    any |= moves;
  }
  if (!any) return true;
  if (_bodies.size() > 1) {
    // A body under another moving body is carried by it, as its transform is: only the outermost
    // ones write back, whatever order they were registered in.
    for (Rigidbody2D* rb : _bodies) {
      if (rb->_writtenStep != _stepIndex) continue;
      // All ancestors are looked at, not just the nearest. With A over B over C all moving, C
      // still finds A even if B was struck out before it.
      for (const Transform* t = rb->transform().parent(); t && rb->_writtenStep; t = t->parent())
        for (const Rigidbody2D* other : _bodies)
          if (&other->transform() == t && other->_writtenStep == _stepIndex) rb->_writtenStep = 0;
    }
  }
  for (Rigidbody2D* rb : _bodies) {
    if (rb->_writtenStep != _stepIndex) continue;
    Transform& t = rb->transform();
    const b2Vec2& p = rb->_body->GetPosition();
    // Box2D knows nothing of z, so the transform's own depth is kept.
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(rb->_body->GetAngle() * RAD2DEG);
    // Recorded after both writes, so the next SyncBodies does not take the pose for a move made by
    // the game.
    rb->_syncedVersion = t.version();
  }
  // A body whose version differs now was carried by a parent's write, so its Box2D pose is out of
  // date. Returning false makes the next step or query sync even if the clock stands still.
  if (_bodies.size() > 1)
    for (Rigidbody2D* rb : _bodies)
      if (rb->transform().version() != rb->_syncedVersion) return false;
  return true;
}

void PhysicsWorld::CheckContactLayers() {
  // New pairs read live layers in ShouldCollide; pairs Box2D already holds are looked at here, so a
  // layer change takes effect at the next step even when nothing else moved.
  for (b2Contact* ct = _world.GetContactList(); ct; ct = ct->GetNext())
    for (b2Fixture* f : {ct->GetFixtureA(), ct->GetFixtureB()}) {
      Collider2D* c = ColliderOf(f);
      if (!c || !c->_registered) continue;
      ColliderSlot& slot = _colliders[c->_index];
      int layer = slot.object->layer();
      // The first contact visited updates the slot, so further contacts of the same collider stop
      // here and the fixtures are refiltered once.
      if (layer == slot.layer) continue;
      slot.layer = layer;
      for (b2Fixture* g : c->_fixtures) g->Refilter();
    }
}

void PhysicsWorld::Step(float dt) {
  // Written this way round to turn away NaN as well as zero and negative steps; BeginMoves divides
  // by dt.
  if (!(dt > 0.0f)) return;
  ++_stepIndex;
  Flush();
  // Walking every collider costs about as much as Box2D's own step in a still level, so it is
  // skipped when no transform anywhere changed since the last write-back.
  if (TransformClock() != _syncedClock || _nestedMoved) {
    SyncBodies();
    SyncColliders();
    _nestedMoved = false;
  }
  CheckContactLayers();
  // Has to precede BeginMoves, which aims the centre of mass, and the syncs above may have rebuilt
  // fixtures and changed it.
  ApplyDirtyMasses();
  BeginMoves(dt);
  _world.Step(dt, Physics2D::VELOCITY_ITERATIONS, Physics2D::POSITION_ITERATIONS);
  EndMoves();
  // Our own writes are no news to the next look, unless they carried another body along.
  _nestedMoved = !WriteBack();
  // Taken before the callbacks run, so a transform they move counts as a change for the next step
  // or query.
  _syncedClock = TransformClock();
  std::vector<ContactEvent> events = TakeEventsBuffer();
  // Events are gathered first and sent when Box2D has finished stepping, as its world is locked
  // during the step and callbacks may create or destroy bodies.
  CollectContacts(events);
  for (const ContactEvent& e : events) Deliver(e);
  GiveEventsBuffer(std::move(events));
}

// A small stack of buffers: a callback that removes a collider needs a second list while the outer
// one is still being walked.
std::vector<PhysicsWorld::ContactEvent> PhysicsWorld::TakeEventsBuffer() {
  if (_eventsBuffers.empty()) return {};
  std::vector<ContactEvent> b = std::move(_eventsBuffers.back());
  _eventsBuffers.pop_back();
  return b;
}

void PhysicsWorld::GiveEventsBuffer(std::vector<ContactEvent>&& b) {
  b.clear();
  _eventsBuffers.push_back(std::move(b));
}

// ---------------------------------------------------------------------------------------------
// Contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return true;
  // Bit n in the row of one layer says whether it meets layer n, so with bit 8 of row 4 clear,
  // layers 4 and 8 do not touch. One row is read, whichever fixture comes first, so the two rows
  // of a pair must agree.
  return (Settings().collisionMask[ca->gameObject().layer()] >> cb->gameObject().layer() & 1u) != 0;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  // Sensors report overlap and hold nothing back, so one-way filtering does not concern them.
  if (fa->IsSensor() || fb->IsSensor()) return;
  const Collider2D* ca = ColliderOf(fa);
  const Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb || (!ca->_oneWay && !cb->_oneWay)) return;
  // Decided once, when the contact starts: something that met a one-way surface from below or
  // the side passes through until the shapes are apart again.
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  auto rejects = [&](const Collider2D& surface, b2Vec2 normalToOther, const b2Body* surfaceBody, const b2Body* other) {
    Vector2 up = surface.transform().up();
    b2Vec2 u{up.x, up.y};
    // The normal points from the surface to the other body. For a surface facing (0, 1), a body
    // met from below gives (0, -1) and a dot of -1, and is let through.
    if (b2Dot(normalToOther, u) <= Collider2D::ONE_WAY_MIN_NORMAL_DOT) return true;
    // Measured relative to the surface, so a body riding up on a moving platform does not count as
    // rising through it.
    b2Vec2 rel = other->GetLinearVelocity() - surfaceBody->GetLinearVelocity();
    if (b2Dot(rel, u) > Collider2D::ONE_WAY_MAX_RISE_SPEED) return true;
    // Something still passing through one plank passes through the planks beside it too: a row of
    // planks is one floor, and the end face or corner of the next one must not catch it.
    for (const b2ContactEdge* e = other->GetContactList(); e; e = e->next)
      if (e->contact != contact && e->contact->IsTouching() && _oneWayRejected.count(e->contact)) return true;
    return false;
  };
  // Box2D's normal runs from fixture A to fixture B, so it is flipped when B is the surface. If
  // both are one-way, a rejection by either is enough.
  bool reject = (ca->_oneWay && rejects(*ca, wm.normal, fa->GetBody(), fb->GetBody())) ||
                (cb->_oneWay && rejects(*cb, -wm.normal, fb->GetBody(), fa->GetBody()));
  if (reject) _oneWayRejected.insert(contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  // Box2D reuses the memory of contacts, so a pointer left in the set could later reject an
  // unrelated contact.
  if (!_oneWayRejected.empty()) _oneWayRejected.erase(contact);
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Box2D enables a contact again at each update, so a rejected one has to be disabled in every
  // step for as long as it touches.
  if (!_oneWayRejected.empty() && _oneWayRejected.count(contact)) contact->SetEnabled(false);
}

void PhysicsWorld::CollectContacts(std::vector<ContactEvent>& exits) {
  std::vector<ContactEvent> enters = std::move(_entersBuffer);
  enters.clear();
  for (b2Contact* ct = _world.GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    bool trigger = fa->IsSensor() || fb->IsSensor();
    // A contact that a one-way surface let through is disabled, and so is not reported as a
    // collision.
    if (!trigger && !ct->IsEnabled()) continue;
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) continue;
    // Box2D may list the fixtures in either order. Sorting by number gives one key per pair:
    // colliders 7 and 3 make the key (3, 7), and the normal is turned to match.
    bool swap = ca->_id > cb->_id;
    Collider2D* first = swap ? cb : ca;
    Collider2D* second = swap ? ca : cb;
    PairKey key{first->_id, second->_id, trigger};
    bool inserted = false;
    auto it = _pairNodes.Find(_pairs, key, inserted);
    Pair& p = it->second;
    if (p.seenStep == _stepIndex) continue;  // a second piece of a many-piece collider
    p.seenStep = _stepIndex;
    if (inserted) {
      p.first = first;
      p.second = second;
      p.firstBody = first->_home;
      p.secondBody = second->_home;
      // Taken only when the pair is new, since this is the speed the two met with.
      p.firstVelocity = first->_home ? first->_home->_velocityBeforeStep : Vector2{};
      p.secondVelocity = second->_home ? second->_home->_velocityBeforeStep : Vector2{};
    }
    if (!trigger) {
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      const b2Manifold* m = ct->GetManifold();
      p.pointCount = m->pointCount;
      for (int i = 0; i < m->pointCount; ++i) {
        p.points[i] = wm.points[i];
        p.separations[i] = wm.separations[i];
        p.normalImpulses[i] = m->points[i].normalImpulse;
        p.tangentImpulses[i] = m->points[i].tangentImpulse;
      }
      // Stored pointing from the first collider to the second; DeliverSide turns it for each
      // receiver.
      p.normal = swap ? -wm.normal : wm.normal;
    }
    // Copied after the contact points are filled in. The flags that tell who heard of the start
    // are set later, on the entry in _pairs.
    if (inserted) enters.push_back({key, p, true});
  }
  for (auto it = _pairs.begin(); it != _pairs.end();) {
    // Pairs still touching were stamped above, so one last seen in step 11 has ended when this
    // runs in step 12.
    if (it->second.seenStep != _stepIndex) {
      if (it->second.announcedFirst || it->second.announcedSecond) exits.push_back({it->first, it->second, false});
      it = _pairNodes.Erase(_pairs, it);
    } else {
      ++it;
    }
  }
  // Ends go out ahead of starts within a step.
  exits.insert(exits.end(), enters.begin(), enters.end());
  enters.clear();
  _entersBuffer = std::move(enters);
}

// Each side checks the state again for itself, since a callback on the first side may end the pair
// before the second is told.
void PhysicsWorld::Deliver(const ContactEvent& e) {
  DeliverSide(e, true);
  DeliverSide(e, false);
}

bool PhysicsWorld::PairAlive(const PairKey& key) const { return _pairs.count(key) > 0; }

void PhysicsWorld::DeliverSide(const ContactEvent& e, bool firstIsReceiver) {
  Collider2D* self = firstIsReceiver ? e.pair.first.Get() : e.pair.second.Get();
  Collider2D* other = firstIsReceiver ? e.pair.second.Get() : e.pair.first.Get();
  if (!self || !other) return;
  if (e.enter) {
    // The flag is set on the live entry, not on the event's copy, so that a later exit knows this
    // side heard of the start.
    auto it = _pairs.find(e.key);
    if (it == _pairs.end()) return;  // ended meanwhile, by a callback before this one
    (firstIsReceiver ? it->second.announcedFirst : it->second.announcedSecond) = true;
  } else if (!(firstIsReceiver ? e.pair.announcedFirst : e.pair.announcedSecond)) {
    return;  // never told of the start
  }
  Rigidbody2D* selfBody = firstIsReceiver ? e.pair.firstBody.Get() : e.pair.secondBody.Get();
  Rigidbody2D* otherBody = firstIsReceiver ? e.pair.secondBody.Get() : e.pair.firstBody.Get();

  Collision2D collision;
  if (!e.key.trigger) {
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = otherBody;
    collision.otherRigidbody = selfBody;
    // Starts carry the velocities from before the step that resolved them; ends, the current ones.
    auto now = [](const Rigidbody2D* rb) { return rb ? rb->velocity() : Vector2{}; };
    Vector2 vSelf = e.enter ? (firstIsReceiver ? e.pair.firstVelocity : e.pair.secondVelocity) : now(selfBody);
    Vector2 vOther = e.enter ? (firstIsReceiver ? e.pair.secondVelocity : e.pair.firstVelocity) : now(otherBody);
    // The other's velocity as seen from the receiver: one falling at (0, -5) onto still ground is
    // given (0, 5).
    collision.relativeVelocity = vOther - vSelf;
    if (e.enter) {
      collision.contactCount = e.pair.pointCount;
      // The receiver gets a normal that points from the other collider towards itself, whichever
      // side of the pair it is on.
      b2Vec2 n = firstIsReceiver ? -e.pair.normal : e.pair.normal;
      for (int i = 0; i < e.pair.pointCount; ++i) {
        ContactPoint2D& cp = collision.points[i];
        cp.point = FromB2(e.pair.points[i]);
        cp.normal = FromB2(n);
        cp.separation = e.pair.separations[i];
        cp.normalImpulse = e.pair.normalImpulses[i];
        cp.tangentImpulse = e.pair.tangentImpulses[i];
        cp.collider = other;
        cp.otherCollider = self;
        cp.rigidbody = otherBody;
      }
    }
  }

  GameObject* objects[2] = {&self->gameObject(), nullptr};
  // The body's object is added only if it differs from the collider's own, or its components would
  // be called twice.
  if (selfBody && &selfBody->gameObject() != objects[0]) objects[1] = &selfBody->gameObject();
  // Taken while delivering: a callback may end another contact, which delivers too.
  std::vector<Ref<Component>> receivers;
  if (!_receiversBuffers.empty()) {
    receivers = std::move(_receiversBuffers.back());
    _receiversBuffers.pop_back();
  }
  // Hands the buffer back on every way out, including the early returns inside the loop.
  struct GiveBack {
    std::vector<Ref<Component>>& taken;
    std::vector<std::vector<Ref<Component>>>& home;
    ~GiveBack() {
      taken.clear();
      home.push_back(std::move(taken));
    }
  } giveBack{receivers, _receiversBuffers};
  for (GameObject* object : objects) {
    Receivers(object, receivers);
    for (const Ref<Component>& r : receivers) {
      Component* comp = r.Get();
      if (!Receives(comp)) continue;
      // An earlier receiver may have ended the contact; the remaining ones are then not told of a
      // start that is already over.
      if (e.enter && !PairAlive(e.key)) return;
      // Fetched again for each receiver, because a callback may have destroyed the other collider.
      Collider2D* o = firstIsReceiver ? e.pair.second.Get() : e.pair.first.Get();
      if (!o) return;
      if (e.key.trigger) {
        if (e.enter) comp->OnTriggerEnter2D(*o);
        else comp->OnTriggerExit2D(*o);
      } else {
        if (e.enter) comp->OnCollisionEnter2D(collision);
        else comp->OnCollisionExit2D(collision);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries and debug view

bool PhysicsWorld::QueryAccepts(const Collider2D* c, int layerMask) const {
  if (!c) return false;
  int layer = c->gameObject().layer();
  // The shift is done on an unsigned value since masks such as ALL_LAYERS are negative ints. With
  // the default mask, layer 2 gives a 0 bit and is refused.
  if ((static_cast<unsigned>(layerMask) >> layer & 1u) == 0) return false;
  return !c->_isTrigger || Settings().queriesHitTriggers;
}

void PhysicsWorld::RecordCast(Vector2 origin, Vector2 end, float radius, bool hit, Vector2 point, Vector2 normal) {
  // The list is emptied by the first cast of a new frame, so no end-of-frame call is needed.
  if (_castFrame != Time::frameCount) {
    _casts.clear();
    _castFrame = Time::frameCount;
  }
  if (_casts.size() >= MAX_RECORDED_CASTS) return;
  _casts.push_back({origin, end, point, normal, radius, hit});
}

std::vector<DebugShape> PhysicsWorld::DebugShapes() {
  // Builds waiting colliders but does not sync, so the outlines show where Box2D has the bodies
  // now.
  Flush();
  std::vector<DebugShape> out;
  const Color staticColor = Color(0.5f, 0.9f, 0.5f), kinematicColor = Color(0.5f, 0.6f, 0.95f),
              dynamicColor = Color(0.95f, 0.7f, 0.7f), sleepingColor = Color(0.6f, 0.6f, 0.6f),
              triggerColor = Color(0.95f, 0.85f, 0.3f), oneWayColor = Color(1.0f, 0.55f, 0.2f);
  for (const b2Body* b = _world.GetBodyList(); b; b = b->GetNext()) {
    const b2Transform& xf = b->GetTransform();
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const Collider2D* c = ColliderOf(f);
      Color color = b->GetType() == b2_staticBody      ? staticColor
                    : b->GetType() == b2_kinematicBody ? kinematicColor
                    : b->IsAwake()                     ? dynamicColor
                                                       : sleepingColor;
      // Trigger and one-way colours take precedence over the body's type and sleep state.
      if (f->IsSensor()) color = triggerColor;
      else if (c && c->_oneWay) color = oneWayColor;
      if (f->GetType() == b2Shape::e_circle) {
        const auto* s = static_cast<const b2CircleShape*>(f->GetShape());
        b2Vec2 centre = b2Mul(xf, s->m_p);
        // A spoke along the body's x axis, without which a circle's rotation could not be seen.
        b2Vec2 rim = centre + s->m_radius * xf.q.GetXAxis();
        out.push_back({DebugShape::Kind::circle, FromB2(centre), {}, s->m_radius, color});
        out.push_back({DebugShape::Kind::line, FromB2(centre), FromB2(rim), 0, color});
      } else if (f->GetType() == b2Shape::e_polygon) {
        const auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
        for (int i = 0; i < s->m_count; ++i) {
          b2Vec2 a = b2Mul(xf, s->m_vertices[i]);
          b2Vec2 z = b2Mul(xf, s->m_vertices[i + 1 < s->m_count ? i + 1 : 0]);
          out.push_back({DebugShape::Kind::line, FromB2(a), FromB2(z), 0, color});
        }
      }
    }
  }
  const Color contactColor = Color(1.0f, 0.25f, 0.25f), normalColor = Color(1.0f, 1.0f, 0.4f);
  // These are the points from the last step's CollectContacts; for a collider of many pieces,
  // those of the first piece found.
  for (const auto& [key, p] : _pairs) {
    if (key.trigger) continue;
    for (int i = 0; i < p.pointCount; ++i) {
      Vector2 at = FromB2(p.points[i]);
      out.push_back({DebugShape::Kind::circle, at, {}, 0.05f, contactColor});
      out.push_back({DebugShape::Kind::line, at, at + FromB2(p.normal) * 0.3f, 0, normalColor});
    }
  }
  // If no cast was made in this frame, the list still holds those of an older one, which must not
  // be drawn.
  if (_castFrame == Time::frameCount) {
    const Color missColor = Color(0.7f, 0.7f, 0.7f), hitColor = Color(0.3f, 0.9f, 1.0f);
    for (const CastRecord& r : _casts) {
      Color color = r.hit ? hitColor : missColor;
      out.push_back({DebugShape::Kind::line, r.origin, r.end, 0, color});
      if (r.radius > 0) {
        out.push_back({DebugShape::Kind::circle, r.origin, {}, r.radius, color});
        out.push_back({DebugShape::Kind::circle, r.end, {}, r.radius, color});
      }
      if (r.hit) {
        out.push_back({DebugShape::Kind::circle, r.point, {}, 0.05f, hitColor});
        out.push_back({DebugShape::Kind::line, r.point, r.point + r.normal * 0.3f, 0, hitColor});
      }
    }
  }
  return out;
}

}  // namespace engine
