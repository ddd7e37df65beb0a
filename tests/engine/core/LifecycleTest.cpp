/*
 * Records each lifecycle hook as text in one global list and compares that list with the expected
 * calls after every action. Recorder components write the entries, and Take hands them over and
 * empties the list, so each check sees what happened since the one before. Some hooks run inside
 * the call that causes them, others wait for RunFrames, and the place of Take between the two
 * tells them apart. Many tests set a one-second physics step to keep FixedUpdate out of the lists.
 */
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Global because the recorders are made by AddComponent and have no link to the fixture.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
 public:
  // The id tells recorders apart when a test uses several; with one, the default gives entries
  // such as "r.Awake".
  explicit Recorder(std::string id = "r") : _id(std::move(id)) {}
  void Awake() override { g_calls.push_back(_id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(_id + ".OnEnable"); }
  void Start() override { g_calls.push_back(_id + ".Start"); }
  void Update() override { g_calls.push_back(_id + ".Update"); }
  void FixedUpdate() override { g_calls.push_back(_id + ".FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back(_id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(_id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(_id + ".OnDestroy"); }

 private:
  std::string _id;
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared after the base set-up, so nothing recorded up to then reaches the test.
    g_calls.clear();
  }
  // The exchange leaves an empty list behind, so no call is reported twice.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AddToActiveObjectWakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  Time::fixedDeltaTime = 1.0f;  // no physics steps in these frames
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
  RunFrames(1);
  // Start waits for the first frame and comes just before Update. The second frame below shows
  // that it is not repeated.
  EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
  RunFrames(1);
  EXPECT_EQ(Take(), (Calls{"r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, HooksPerEvent) {
  Time::fixedDeltaTime = 1.0f;
  struct Case {
    const char* name;
    // The calls are taken straight after act, with no frame in between, so the table lists the
    // hooks that run within the call itself. Destroy therefore expects none.
    std::function<void(GameObject*, Recorder*)> act;
    Calls expected;
  };
  std::vector<Case> cases = {
      {"disable behaviour", [](GameObject*, Recorder* r) { r->SetEnabled(false); }, {"r.OnDisable"}},
      {"deactivate object", [](GameObject* g, Recorder*) { g->SetActive(false); }, {"r.OnDisable"}},
      {"deactivate twice", [](GameObject* g, Recorder*) { g->SetActive(false); g->SetActive(false); }, {"r.OnDisable"}},
      {"toggle object", [](GameObject* g, Recorder*) { g->SetActive(false); g->SetActive(true); },
       {"r.OnDisable", "r.OnEnable"}},
      {"disabled behaviour, object toggled",
       [](GameObject* g, Recorder* r) { r->SetEnabled(false); g->SetActive(false); g->SetActive(true); },
       {"r.OnDisable"}},
      {"destroy is deferred", [](GameObject* g, Recorder*) { Destroy(g); }, {}},
  };
  for (auto& c : cases) {
    Engine::Reset();
    auto* g = GameObject::Create("A");
    auto* r = g->AddComponent<Recorder>();
    RunFrames(1);
    // Drops the calls from waking and from the first frame, leaving only what act causes.
    Take();
    c.act(g, r);
    EXPECT_EQ(Take(), c.expected) << c.name;
  }
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  Time::fixedDeltaTime = 1.0f;
  // The last argument creates the object inactive, so adding a component does not wake it.
  auto* g = GameObject::Create("A", nullptr, false);
  g->AddComponent<Recorder>();
  RunFrames(1);
  EXPECT_TRUE(Take().empty());
  g->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisablingParentDisablesChildrenAndBack) {
  Time::fixedDeltaTime = 1.0f;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", &parent->transform());
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  RunFrames(1);
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays set; only its state in the hierarchy follows the parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
  RunFrames(1);
  EXPECT_TRUE(Take().empty());
  // The child is already off through its parent, so this changes its own flag without a second
  // OnDisable. That flag then keeps it off when the parent returns.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p.OnEnable"}));
  child->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  auto* off = GameObject::Create("Off", nullptr, false);
  auto* g = GameObject::Create("G");
  g->AddComponent<Recorder>();
  Take();
  g->transform().SetParent(&off->transform());
  EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
  EXPECT_FALSE(g->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyRunsAtEndOfFrameChildrenFirst) {
  Time::fixedDeltaTime = 1.0f;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", &parent->transform());
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  RunFrames(1);
  Take();
  // A Ref tests false once its object is gone, which a raw pointer could not tell.
  Ref<GameObject> childRef(child);
  Destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the frame ends
  RunFrames(1);
  // Destroyed objects stop acting at once and go at the end of the frame.
  EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
  EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto* g = GameObject::Create("G");
  auto* r = g->AddComponent<Recorder>();
  Destroy(r);
  // Lookups stop finding the component at once, though its OnDisable and OnDestroy are complete
  // only after the next frame. Destroyed before its first frame, it gets neither Start nor Update.
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  RunFrames(1);
  EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_TRUE(g->components().empty());
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
  auto* g = GameObject::Create("G", nullptr, false);
  g->AddComponent<Recorder>();
  Destroy(g);
  RunFrames(1);
  // OnDestroy is paired with Awake: a component that never woke has nothing to undo.
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentLookups) {
  auto* root = GameObject::Create("Root");
  auto* mid = GameObject::Create("Mid", &root->transform());
  auto* leaf = GameObject::Create("Leaf", &mid->transform());
  auto* a = mid->AddComponent<Recorder>("a");
  auto* b = leaf->AddComponent<Recorder>("b");
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), a);
  // The search begins at the object itself, so the leaf finds its own b before a on its parent.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), b);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{a, b}));
  mid->SetActive(false);
  // Switching off mid also hides the leaf below it. Passing true brings inactive objects back into
  // the search, and the path lookup by name finds them as well.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(root->transform().Find("Mid/Leaf"), &leaf->transform());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Time::fixedDeltaTime = 1.0f;
  struct Spawner : Behaviour {
    bool done = false;
    void Update() override {
      // Without this guard each later frame would spawn another recorder and spoil the second
      // list.
      if (done) return;
      done = true;
      GameObject::Create("New")->AddComponent<Recorder>("n");
    }
  };
  GameObject::Create("S")->AddComponent<Spawner>();
  RunFrames(1);
  // The new component wakes at once but is left out of the rest of this frame, LateUpdate
  // included.
  EXPECT_EQ(Take(), (Calls{"n.Awake", "n.OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(Take(), (Calls{"n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, HooksDeclaredInABaseClassAreCalledOnDerivedComponents) {
  Time::fixedDeltaTime = 1.0f;
  struct Base : Behaviour {
    void Update() override { g_calls.push_back("base.Update"); }
  };
  // Overrides LateUpdate alone, so Update is called only if inherited overrides count as well.
  struct Derived : Base {
    void LateUpdate() override { g_calls.push_back("derived.LateUpdate"); }
  };
  GameObject::Create("D")->AddComponent<Derived>();
  RunFrames(1);
  EXPECT_EQ(Take(), (Calls{"base.Update", "derived.LateUpdate"}));
}

}  // namespace
