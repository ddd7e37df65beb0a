/*
 * Drops balls onto blocks and checks which contact callbacks arrive, in what order and with what
 * data. A test builds its scene, attaches recording behaviours, steps the engine frame by frame
 * until something has been recorded, then inspects the records. Later tests change the scene while
 * contacts exist: they disable or destroy objects from inside a callback, switch layers, or turn a
 * touching collider off. The recorders must be attached before the frames run, since they hold
 * just what they were called with.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class ContactTest : public EngineTest {
 protected:
  // Runs frames of one step each until the predicate holds (at most n).
  template <typename F>
  int RunUntil(F&& done, int n = 200) {
    // The predicate is tested after a frame, so at least one frame runs even if it already holds.
    // The result is a frame count from 1, or -1 when n frames were not enough, which is why
    // callers assert that it is greater than 0.
    for (int i = 0; i < n; ++i) {
      RunFrames(1, STEP);
      if (done()) return i + 1;
    }
    return -1;
  }
};

TEST_F(ContactTest, LandingReportsBothSidesWithNormalsTowardsTheReceiver) {
  auto* ground = Block("Ground", {0, 0}, {4, 1});
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 2});
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  // The block's top is at 0.5 and the ball's radius is 0.5, so the ball touches when its centre
  // has fallen from 2 to 1.
  ASSERT_GT(RunUntil([&] { return !ballLog->calls.empty(); }), 0);
  ASSERT_EQ(ballLog->calls.size(), 1u);
  const ContactCall& b = ballLog->calls[0];
  EXPECT_EQ(b.kind, "enter");
  EXPECT_EQ(b.other, "Ground");
  EXPECT_EQ(b.own, "Ball");
  EXPECT_GE(b.contactCount, 1);
  EXPECT_NEAR(b.normal.x, 0, 1e-5f);
  EXPECT_NEAR(b.normal.y, 1, 1e-5f) << "from the ground up to the ball";
  EXPECT_NEAR(b.point.y, 0.5f, 0.02f);
  // The velocity is the other collider's minus the receiver's: 0 minus a negative fall speed gives
  // a positive y. The ground's record below has the same size with the opposite sign.
  EXPECT_GT(b.relativeVelocity.y, 1.0f) << "the ground relative to a falling ball moves up";

  ASSERT_EQ(groundLog->calls.size(), 1u);
  const ContactCall& g = groundLog->calls[0];
  EXPECT_EQ(g.kind, "enter");
  EXPECT_EQ(g.other, "Ball");
  EXPECT_NEAR(g.normal.y, -1, 1e-5f) << "from the ball down to the ground";
  EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-5f);

  // Resting: no more calls. Thrown up: exits on both sides, without contact points.
  RunFrames(20, STEP);
  EXPECT_EQ(ballLog->calls.size(), 1u);
  // The recorder stores calls in order, so index 1 on either side must be the exit caused by this
  // throw.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 8});
  ASSERT_GT(RunUntil([&] { return ballLog->calls.size() == 2; }), 0);
  EXPECT_EQ(ballLog->calls[1].kind, "exit");
  EXPECT_EQ(ballLog->calls[1].contactCount, 0);
  ASSERT_EQ(groundLog->calls.size(), 2u);
  EXPECT_EQ(groundLog->calls[1].kind, "exit");
}

// What a physics step looks like from a script: its FixedUpdate, then the contacts of that step,
// then sequences that waited for the step.
class StepWatcher : public Behaviour {
 public:
  std::vector<std::string> log;
  void FixedUpdate() override { log.push_back("fixed"); }
  void OnCollisionEnter2D(const Collision2D&) override { log.push_back("contact"); }
  // The sequence starts before the first contact, so a step that reports one already has a waiter.
  void Start() override { StartSequence(Watch()); }
  Sequence Watch() {
    // Endless on purpose: each pass waits for one more step, so the log gains one "after" per
    // step.
    for (;;) {
      co_await NextPhysicsStep{};
      log.push_back("after");
    }
  }
};

TEST_F(ContactTest, ContactsArriveAfterTheStepAndBeforeWaitingSequences) {
  Block("Ground", {0, 0}, {4, 1});
  // The centre has 0.3 to fall before it touches at 1.0.
  auto* ball = Ball("Ball", {0, 1.3f});
  auto* w = ball->AddComponent<StepWatcher>();
  ASSERT_GT(RunUntil([&] { return std::find(w->log.begin(), w->log.end(), "contact") != w->log.end(); }), 0);
  auto it = std::find(w->log.begin(), w->log.end(), "contact");
  // Guards the read of the entry before the contact; with the contact at index 0 there would be
  // none.
  ASSERT_GE(it - w->log.begin(), 1);
  EXPECT_EQ(*(it - 1), "fixed");
  // RunUntil returns after a whole frame, so the "after" of the contact's step is already in the
  // log. The assert also keeps the next line from dereferencing end().
  ASSERT_NE(it + 1, w->log.end());
  EXPECT_EQ(*(it + 1), "after");
}

TEST_F(ContactTest, SideContactNormal) {
  Block("Wall", {2, 0}, {1, 4});
  auto* ball = Ball("Ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  // Without gravity the ball keeps to y = 0 and meets the middle of the wall's left face, at x = 2
  // - 0.5 = 1.5. The normal points from the wall back to the ball, so it is -1 in x.
  rb->SetGravityScale(0);
  rb->SetVelocity({5, 0});
  auto* log = ball->AddComponent<ContactRecorder>();
  ASSERT_GT(RunUntil([&] { return !log->calls.empty(); }), 0);
  EXPECT_NEAR(log->calls[0].normal.x, -1, 1e-5f);
  EXPECT_NEAR(log->calls[0].normal.y, 0, 1e-5f);
  EXPECT_NEAR(log->calls[0].point.x, 1.5f, 0.02f);
}

TEST_F(ContactTest, BodyOwnerHearsItsChildCollidersContacts) {
  Block("Ground", {0, 0}, {4, 1});
  auto* body = GameObject::Create("Body");
  body->transform().SetPosition({0, 2});
  body->AddComponent<Rigidbody2D>();
  auto* ownerLog = body->AddComponent<ContactRecorder>();
  auto* foot = GameObject::Create("Foot", &body->transform());
  foot->transform().SetLocalPosition({0, -0.5f});
  // The child has a collider but no Rigidbody2D; the body sits on the parent, which has no
  // collider. One landing must therefore reach recorders on two different objects.
  foot->AddComponent<CircleCollider2D>(0.25f);
  auto* footLog = foot->AddComponent<ContactRecorder>();

  ASSERT_GT(RunUntil([&] { return !footLog->calls.empty(); }), 0);
  ASSERT_EQ(ownerLog->calls.size(), 1u);
  EXPECT_EQ(ownerLog->calls[0].own, "Foot") << "the owner gets the collision of its child's collider";
  EXPECT_EQ(footLog->calls[0].own, "Foot");
  EXPECT_NEAR(ownerLog->calls[0].normal.y, 1, 1e-5f);
}

TEST_F(ContactTest, TriggersReportEnterAndExitOnBothSidesAndNoCollision) {
  auto* zone = Block("Zone", {0, 0}, {2, 1}, "Water");
  zone->GetComponent<BoxCollider2D>()->SetTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 2}, 0.25f);
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  // Waits for the second call, so the ball has gone right through. With radius 0.25 and the zone
  // spanning -0.5 to 0.5, it enters near y = 0.75 and leaves near -0.75.
  ASSERT_GT(RunUntil([&] { return ballLog->calls.size() == 2; }), 0);
  EXPECT_EQ(ballLog->calls[0].kind, "triggerEnter");
  EXPECT_EQ(ballLog->calls[0].other, "Zone");
  EXPECT_EQ(ballLog->calls[1].kind, "triggerExit");
  ASSERT_EQ(zoneLog->calls.size(), 2u);
  EXPECT_EQ(zoneLog->calls[0].kind, "triggerEnter");
  EXPECT_EQ(zoneLog->calls[0].other, "Ball");
  EXPECT_EQ(zoneLog->calls[1].kind, "triggerExit");
  EXPECT_LT(ball->transform().position().y, -0.5f) << "fell through";
}

// Drops two balls that land in the same step; the first one's handler acts on the second.
class SameStepLanding : public ContactTest {
 protected:
  // The handler is assigned after Build(), so an empty function is allowed and does nothing.
  struct Actor : Behaviour {
    std::function<void()> onEnter;
    void OnCollisionEnter2D(const Collision2D&) override {
      if (onEnter) onEnter();
    }
  };
  // Equal heights and radii make both balls land in the same step. The tests rely on First's
  // contact being delivered before Second's. Build() must run before anything else in a test,
  // because the pointers below have no initial value.
  void Build() {
    ground = Block("Ground", {0, 0}, {6, 1});
    groundLog = ground->AddComponent<ContactRecorder>();
    first = Ball("First", {-1, 2});
    actor = first->AddComponent<Actor>();
    second = Ball("Second", {1, 2});
    secondLog = second->AddComponent<ContactRecorder>();
  }
  GameObject *ground, *first, *second;
  ContactRecorder *groundLog, *secondLog;
  Actor* actor;
};

TEST_F(SameStepLanding, ColliderDisabledByAnEarlierCallbackGetsNothing) {
  Build();
  // Runs inside First's enter callback, while Second's contact of the same step is still waiting
  // to be delivered.
  actor->onEnter = [&] { second->GetComponent<CircleCollider2D>()->SetEnabled(false); };
  ASSERT_GT(RunUntil([&] { return !groundLog->calls.empty(); }), 0);
  RunFrames(5, STEP);
  EXPECT_TRUE(secondLog->calls.empty());
  // The pending contact is dropped for both sides, so the ground does not hear of Second either.
  for (auto& c : groundLog->calls) EXPECT_EQ(c.other, "First");
}

TEST_F(SameStepLanding, ObjectDestroyedByAnEarlierCallbackGetsNothing) {
  Build();
  // The raw secondLog pointer can't be used once the object is gone, so this reference is taken
  // beforehand to show whether it still exists.
  Ref<ContactRecorder> secondRef(secondLog);
  bool heard = false;
  struct Listener : Behaviour {
    bool* heard;
    void OnCollisionEnter2D(const Collision2D&) override { *heard = true; }
  };
  // The flag lives in the test and not in the behaviour, so it can still be read after the object
  // has been destroyed.
  second->AddComponent<Listener>()->heard = &heard;
  actor->onEnter = [&] { Destroy(second); };
  ASSERT_GT(RunUntil([&] { return !groundLog->calls.empty(); }), 0);
  ASSERT_FALSE(secondRef) << "gone at the end of that frame";
  EXPECT_FALSE(heard) << "its behaviours were not called after the destroy";
  // The ground heard both landings, then the second one leaving with its object.
  ASSERT_EQ(groundLog->calls.size(), 3u);
  EXPECT_EQ(groundLog->calls[0].other, "First");
  EXPECT_EQ(groundLog->calls[1].other, "Second");
  EXPECT_EQ(groundLog->calls[2].kind, "exit");
  EXPECT_EQ(groundLog->calls[2].other, "Second");
}

TEST_F(ContactTest, DisablingATouchingColliderEndsItsContactsAtOnce) {
  auto* ground = Block("Ground", {0, 0}, {4, 1});
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 1.2f});
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  ASSERT_GT(RunUntil([&] { return !groundLog->calls.empty(); }), 0);

  // No frame runs between this call and the checks: the exits are delivered inside SetEnabled
  // itself.
  ground->GetComponent<BoxCollider2D>()->SetEnabled(false);
  ASSERT_EQ(ballLog->calls.size(), 2u);
  EXPECT_EQ(ballLog->calls[1].kind, "exit");
  ASSERT_EQ(groundLog->calls.size(), 2u) << "its own object is still live and hears it too";
  EXPECT_EQ(groundLog->calls[1].kind, "exit");
  RunFrames(30, STEP);
  // Still two calls, so the following steps do not report the same exit again.
  EXPECT_EQ(ballLog->calls.size(), 2u);
  EXPECT_LT(ball->transform().position().y, 0.5f) << "nothing holds it up any more";
}

TEST_F(ContactTest, DisabledBehavioursAreNotCalled) {
  Block("Ground", {0, 0}, {4, 1});
  auto* ball = Ball("Ball", {0, 1.2f});
  auto* off = ball->AddComponent<ContactRecorder>();
  auto* on = ball->AddComponent<ContactRecorder>();
  // Both recorders sit on the same ball. The enabled one proves that a landing took place, so the
  // other's empty list means something.
  off->SetEnabled(false);
  ASSERT_GT(RunUntil([&] { return !on->calls.empty(); }), 0);
  EXPECT_TRUE(off->calls.empty());
}

TEST_F(ContactTest, LayerCollisionMatrix) {
  int bubble = LayerMask::NameToLayer("Bubble"), groundLayer = LayerMask::NameToLayer("Ground");
  // Ball() and Block() use these two layers by default, so this pair decides whether they collide.
  Physics2D::IgnoreLayerCollision(bubble, groundLayer);
  auto* ground = Block("Ground", {0, 0}, {4, 1});
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  auto* ball = Ball("Ball", {0, 1.2f});
  RunFrames(40, STEP);
  EXPECT_LT(ball->transform().position().y, -1.0f) << "fell through";
  EXPECT_TRUE(groundLog->calls.empty());

  // Turning the pair back on while overlapping: the solver pushes them apart and they touch.
  ball->GetComponent<Rigidbody2D>()->SetPosition({0, 0.8f});
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  Physics2D::IgnoreLayerCollision(bubble, groundLayer, false);
  RunFrames(30, STEP);
  ASSERT_FALSE(groundLog->calls.empty());
  EXPECT_GT(ball->transform().position().y, 0.9f);
}

TEST_F(ContactTest, ChangingLayerTakesEffectOnTheNextStep) {
  Block("Ground", {0, 0}, {4, 1});
  auto* ball = Ball("Ball", {0, 1.0f});
  RunFrames(10, STEP);
  EXPECT_GT(ball->transform().position().y, 0.9f);
  int ghost = LayerMask::NameToLayer("Decoration");
  // The ball is still on its old layer here, so this alone changes nothing for it; the SetLayer
  // call below moves it into the ignored pair while it rests on the ground.
  Physics2D::IgnoreLayerCollision(ghost, LayerMask::NameToLayer("Ground"));
  ball->SetLayer(ghost);
  RunFrames(30, STEP);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

}  // namespace
