/*
 * Checks the object pool: when it clones a template, when it hands out a returned object, and what
 * it does with destroyed, foreign or twice returned ones. Each test spawns from two small
 * templates and then compares object identity, clone names and the pool's counters. WakeProbe, a
 * component of both templates, counts wake-ups in statics, which tells a new clone from a reused
 * one. The last tests cover filling the pool ahead of use and its end together with the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/Prefab.h"
#include "level/Prewarmer.h"
#include "level/SimplePool.h"
#include "support/EngineTest.h"

using engine::GameObject;

namespace {

// Counts wake-ups and sees its child, to show clones wake up whole.
class WakeProbe : public engine::Behaviour {
 public:
  static inline int awakes = 0;
  // Holds the value seen by the latest probe to wake. -1 means that none has woken yet, which
  // differs from waking without children.
  static inline int childrenSeenAtAwake = -1;
  void Awake() override {
    ++awakes;
    childrenSeenAtAwake = transform().childCount();
  }
};

class SimplePoolTest : public EngineTest {
 protected:
  engine::LogCapture log;
  // The probe is added before the lid, so it can see one child in Awake only if waking waits until
  // the whole object has been built.
  Prefab crate{"Crate", [](GameObject& root) {
                 root.AddComponent<WakeProbe>();
                 GameObject::Create("Lid", &root.transform());
               },
               30.0f};
  Prefab barrel{"Barrel", [](GameObject& root) { root.AddComponent<WakeProbe>(); }};
  void SetUp() override {
    EngineTest::SetUp();
    // Statics keep their values between tests, so both are set back here.
    WakeProbe::awakes = 0;
    WakeProbe::childrenSeenAtAwake = -1;
  }
};

TEST_F(SimplePoolTest, NewClonesAreNumberedPerTemplateAndWakeWhole) {
  GameObject* a = SimplePool::Spawn(crate, {1, 2, 0}, 45);
  // Has to be checked before the next spawns, since each wake-up overwrites the value and the
  // barrel has no child.
  EXPECT_EQ(WakeProbe::childrenSeenAtAwake, 1);  // built whole, then woken
  GameObject* b = SimplePool::Spawn(crate, {}, 0);
  GameObject* c = SimplePool::Spawn(barrel, {}, 0);
  EXPECT_EQ(a->name(), "Crate (1)");
  EXPECT_EQ(b->name(), "Crate (2)");
  EXPECT_EQ(c->name(), "Barrel (1)");
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(engine::Vector2(a->transform().position()), (engine::Vector2{1, 2}));
  // The requested turn replaces the template's own 30 instead of adding to it, which would give
  // 75.
  EXPECT_FLOAT_EQ(a->transform().rotation(), 45);
  EXPECT_EQ(WakeProbe::awakes, 3);
  EXPECT_EQ(SimplePool::CloneCount(crate), 2);
  EXPECT_EQ(SimplePool::totalCloneCount(), 3);
}

TEST_F(SimplePoolTest, TheLastReturnedInstanceComesBackFirstAndKeepsItsParent) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* a = SimplePool::Spawn(crate, {}, 0);
  GameObject* b = SimplePool::Spawn(crate, {}, 0);
  // Only b gets a parent, so the check further down can tell that returning and reusing an object
  // leaves it where it was in the hierarchy.
  b->transform().SetParent(&holder->transform());
  SimplePool::Despawn(a);
  SimplePool::Despawn(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(SimplePool::AvailableCount(crate), 2);

  GameObject* first = SimplePool::Spawn(crate, {5, 5, 0}, 90);
  GameObject* second = SimplePool::Spawn(crate, {}, 0);
  // b was returned last and so comes out first; a follows. Both requests are met from the pool,
  // and the clone count stays at 2.
  EXPECT_EQ(first, b);
  EXPECT_EQ(second, a);
  EXPECT_EQ(first->transform().parent(), &holder->transform());
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(engine::Vector2(first->transform().position()), (engine::Vector2{5, 5}));
  EXPECT_FLOAT_EQ(first->transform().rotation(), 90);
  EXPECT_EQ(SimplePool::CloneCount(crate), 2);
  EXPECT_EQ(WakeProbe::awakes, 2);  // reuse does not wake again
}

TEST_F(SimplePoolTest, InstancesDestroyedWhileReturnedAreSkipped) {
  GameObject* a = SimplePool::Spawn(crate, {}, 0);
  GameObject* b = SimplePool::Spawn(crate, {}, 0);
  SimplePool::Despawn(a);
  SimplePool::Despawn(b);
  // Destruction takes effect at the end of the frame. Until then b still exists and is the pool's
  // most recent entry, so the next spawn has to pass over it to reach a.
  engine::Destroy(b);
  EXPECT_EQ(SimplePool::Spawn(crate, {}, 0), a);  // b is going at the end of the frame
  RunFrames(1);
  SimplePool::Despawn(a);
  engine::Destroy(a);
  RunFrames(1);
  GameObject* fresh = SimplePool::Spawn(crate, {}, 0);
  // Both earlier clones are gone, yet the new one is number 3: numbers follow the clones ever made
  // from the template, not those still alive.
  EXPECT_EQ(fresh->name(), "Crate (3)");
}

TEST_F(SimplePoolTest, ObjectsFromNoPoolAreDestroyedWithAMessage) {
  GameObject* loose = GameObject::Create("Loose");
  SimplePool::Despawn(loose);
  EXPECT_TRUE(log.Contains(engine::LogLevel::info, "Object 'Loose' wasn't spawned from a pool. Destroying it instead."));
  // Despawn only marks the object; it is gone once the frame has run.
  EXPECT_TRUE(loose->isDestroyPending());
  RunFrames(1);
  EXPECT_EQ(GameObject::Find("Loose"), nullptr);
}

TEST_F(SimplePoolTest, ReturningTwiceDoesNotHandTheObjectOutTwice) {
  GameObject* a = SimplePool::Spawn(crate, {}, 0);
  SimplePool::Despawn(a);
  SimplePool::Despawn(a);
  EXPECT_EQ(SimplePool::AvailableCount(crate), 1);
  EXPECT_EQ(SimplePool::Spawn(crate, {}, 0), a);
  // The single pooled entry went to the line above, so this request needs a new clone. Had the
  // second return added an entry, two users would now hold the same object.
  EXPECT_NE(SimplePool::Spawn(crate, {}, 0), a);
}

TEST_F(SimplePoolTest, PreloadMakesInactiveInstancesUnderTheParent) {
  GameObject* parent = GameObject::Create("Warm");
  SimplePool::Preload(crate, &parent->transform(), 3);
  EXPECT_EQ(SimplePool::CloneCount(crate), 3);
  EXPECT_EQ(SimplePool::AvailableCount(crate), 3);
  ASSERT_EQ(parent->transform().childCount(), 3);
  for (engine::Transform* t : parent->transform().children()) {
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(t->rotation(), 30);  // the template's own turn
  }
  // The instances end up inactive but have already woken, so a later spawn costs no wake-up.
  EXPECT_EQ(WakeProbe::awakes, 3);
  // Taken from the three preloaded instances, so the clone count does not move.
  SimplePool::Spawn(crate, {}, 0);
  EXPECT_EQ(SimplePool::CloneCount(crate), 3);
}

TEST_F(SimplePoolTest, APoolDiesWithTheEngineAndWithItsTemplate) {
  GameObject* a = SimplePool::Spawn(barrel, {}, 0);
  {
    // A template may come without a build function. This one goes out of scope while its returned
    // instance still exists, so the engine reset below runs after the template is gone.
    Prefab temporary("Temporary", nullptr);
    GameObject* t = SimplePool::Spawn(temporary, {}, 0);
    SimplePool::Despawn(t);
    EXPECT_EQ(SimplePool::AvailableCount(temporary), 1);
  }
  SimplePool::Despawn(a);
  // `a` must not be used after this. The template `barrel` belongs to the fixture and lives on,
  // but its pool starts over, so the next clone is number 1 again.
  engine::Engine::Reset();
  EXPECT_EQ(SimplePool::AvailableCount(barrel), 0);
  EXPECT_EQ(SimplePool::CloneCount(barrel), 0);
  EXPECT_EQ(SimplePool::Spawn(barrel, {}, 0)->name(), "Barrel (1)");
}

TEST_F(SimplePoolTest, PrewarmerFillsThePoolsOnItsFirstFrameInOrder) {
  // Created inactive so that the list can be filled in before the component wakes; SetActive then
  // starts it.
  auto* go = GameObject::Create("Prewarmer", nullptr, false);
  auto* prewarmer = go->AddComponent<Prewarmer>();
  prewarmer->prewarmThese = {{&crate, 2}, {&barrel, 1}};
  go->SetActive(true);
  EXPECT_EQ(Prewarmer::instance(), prewarmer);
  // Activation registers the instance but makes no clones; those come with the first frame.
  EXPECT_EQ(SimplePool::totalCloneCount(), 0);
  RunFrames(1);
  EXPECT_EQ(SimplePool::AvailableCount(crate), 2);
  EXPECT_EQ(SimplePool::AvailableCount(barrel), 1);
  ASSERT_EQ(go->transform().childCount(), 3);
  // The clones become children of the prewarmer in list order: two crates at 0 and 1, then the
  // barrel at 2.
  EXPECT_EQ(go->transform().GetChild(0)->gameObject().name(), "Crate (1)");
  EXPECT_EQ(go->transform().GetChild(2)->gameObject().name(), "Barrel (1)");
}

}  // namespace
