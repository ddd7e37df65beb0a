/*
 * Drives the scene loader through loading, backing out, replacing, failing and starting up, and
 * checks the tree of scene nodes after each operation. Most tests follow one pattern: add scenes,
 * build the root, load and finish, then compare the log taken from the fixture with the exact
 * lines expected. Those lines show the order in which screens hide and show and in which
 * completions are announced. The node states, the engine's own scene list and the build counts
 * then tell whether a scene is really gone, just hidden, or kept from before.
 */
#include <gtest/gtest.h>

#include "SceneTreeSupport.h"
#include "engine/core/Log.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

TEST_F(SceneTreeTest, TheLoaderMakesOneNodePerSceneInOrder) {
  Add("A");
  Add("B");
  SceneLoader* loader = BuildRoot();
  ASSERT_NE(loader, nullptr);
  const auto& nodes = loader->sceneBehaviours();
  // The root plus the two added scenes; the fixture puts the root in the list first.
  ASSERT_EQ(nodes.size(), 3u);
  const char* names[] = {"Root", "A", "B"};
  for (size_t i = 0; i < nodes.size(); ++i) {
    ASSERT_TRUE(nodes[i]);
    EXPECT_EQ(nodes[i]->gameObject().name(), names[i]);
    EXPECT_EQ(nodes[i]->transform().parent(), &loader->transform());
    EXPECT_EQ(SceneBehaviour::Find(names[i]), nodes[i].Get());
  }
  EXPECT_EQ(Current(), "Root");
  EXPECT_TRUE(Node(root.get())->isLoaded());
  // A node exists for a scene that has not been loaded yet, so having a node says nothing about
  // the scene being open.
  EXPECT_FALSE(Node(Scene("A"))->isLoaded());
  // A node that is switched off leaves the tree.
  nodes[2]->gameObject().SetActive(false);
  // The lookup no longer finds the node although the object still exists.
  EXPECT_EQ(SceneBehaviour::Find("B"), nullptr);
}

TEST_F(SceneTreeTest, LoadingASceneShowsItUnderTheCurrentOne) {
  const SceneSO* a = Add("A");
  BuildRoot();
  SceneLoader::instance->LoadScene(a, false);
  // The request returns while the work is still going on, so the results can be read only after
  // Finish.
  EXPECT_TRUE(SceneLoader::instance->isWorking());
  ASSERT_TRUE(Finish());
  // The completion is announced after the screen has shown itself.
  EXPECT_EQ(Take(), (Lines{"A show", "loadComplete A"}));
  EXPECT_EQ(Current(), "A");
  SceneBehaviour* node = Node(a);
  EXPECT_TRUE(node->isLoaded());
  EXPECT_FALSE(node->isLoading());
  EXPECT_EQ(node->superSceneBehaviour(), Node(root.get()));
  // Being active goes with being the current scene: the root stays loaded but is no longer active.
  EXPECT_FALSE(Node(root.get())->isActive());
  ASSERT_NE(node->myScene(), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), node->myScene());
  EXPECT_TRUE(SceneLoader::instance->IsLoaded(a));
  EXPECT_EQ(builds["A"], 1);
}

// The parent steps aside for its child only with the hide strategy, and comes back when the child goes.
class SubsceneStrategyTest : public SceneTreeTest, public ::testing::WithParamInterface<SubsceneStrategy> {};

TEST_P(SubsceneStrategyTest, TheParentHidesWhileTheChildIsOpen) {
  bool hides = GetParam() == SubsceneStrategy::hide;
  const SceneSO* p = Add("P", UnloadStrategy::unload, GetParam());
  const SceneSO* c = Add("C");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(p));
  Take();
  ASSERT_TRUE(LoadAndFinish(c));
  // P hides before C shows. With the other strategy P's controller is not called at all.
  EXPECT_EQ(Take(), (hides ? Lines{"P hide", "C show", "loadComplete C"} : Lines{"C show", "loadComplete C"}));
  // Holds for both strategies: the parent stops being active even where its screen stays visible.
  EXPECT_FALSE(Node(p)->isActive());
  SceneLoader::instance->Back(false);
  ASSERT_TRUE(Finish());
  // The parent is shown again before the unload is announced, so a listener to that event finds P
  // already back.
  EXPECT_EQ(Take(), (hides ? Lines{"C hide", "P show", "unloadComplete C"} : Lines{"C hide", "unloadComplete C"}));
  EXPECT_EQ(Current(), "P");
  EXPECT_TRUE(Node(p)->isActive());
  EXPECT_FALSE(Node(c)->isLoaded());
  EXPECT_EQ(SceneManager::GetSceneByName("C"), nullptr);
  // The engine's active scene has to follow the tree, because new objects are created in it.
  EXPECT_EQ(SceneManager::GetActiveScene(), Node(p)->myScene());
}

INSTANTIATE_TEST_SUITE_P(Strategies, SubsceneStrategyTest,
                         ::testing::Values(SubsceneStrategy::none, SubsceneStrategy::hide));

// A hidden scene stays in the engine and is only shown again; an unloaded one is built anew.
class UnloadStrategyTest : public SceneTreeTest, public ::testing::WithParamInterface<UnloadStrategy> {};

TEST_P(UnloadStrategyTest, BackingOutHidesOrUnloads) {
  bool keeps = GetParam() == UnloadStrategy::hide;
  const SceneSO* s = Add("S", GetParam());
  BuildRoot();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(LoadAndFinish(s));
    // A kept scene is built once for both rounds; an unloaded one counts 1 in round 0 and 2 in
    // round 1.
    EXPECT_EQ(builds["S"], keeps ? 1 : round + 1) << "round " << round;
    SceneLoader::instance->Back(false);
    ASSERT_TRUE(Finish());
    // The node reports not loaded even when the engine still holds the hidden scene; the next line
    // tells the two cases apart.
    EXPECT_FALSE(Node(s)->isLoaded());
    EXPECT_EQ(SceneManager::GetSceneByName("S") != nullptr, keeps);
  }
  // The log is the same for both strategies, so listeners to these events cannot tell hiding from
  // unloading.
  EXPECT_EQ(Take(), (Lines{"S show", "loadComplete S", "S hide", "unloadComplete S", "S show", "loadComplete S",
                         "S hide", "unloadComplete S"}));
}

INSTANTIATE_TEST_SUITE_P(Strategies, UnloadStrategyTest, ::testing::Values(UnloadStrategy::unload, UnloadStrategy::hide));

TEST_F(SceneTreeTest, LoadingASceneThatIsOpenBacksOutToIt) {
  const SceneSO* a = Add("A");
  const SceneSO* b = Add("B");
  const SceneSO* c = Add("C");
  BuildRoot();
  // Each scene opens under the one before it, which gives the chain Root, A, B, C.
  for (const SceneSO* s : {a, b, c}) ASSERT_TRUE(LoadAndFinish(s));
  Take();
  ASSERT_TRUE(LoadAndFinish(a));
  // The scenes close from the top down, and the one completion names B, the last to go. A has no
  // "show" line because it never stepped aside for its child.
  EXPECT_EQ(Take(), (Lines{"C hide", "B hide", "unloadComplete B"}));
  EXPECT_EQ(Current(), "A");
  // A was returned to and not built a second time.
  EXPECT_EQ(builds["A"], 1);
  EXPECT_FALSE(Node(b)->isLoaded());
  EXPECT_FALSE(Node(c)->isLoaded());
  EXPECT_TRUE(Node(a)->isActive());
  // Back out all the way to the root, which is in the tree from the start.
  ASSERT_TRUE(LoadAndFinish(root.get()));
  EXPECT_EQ(Take(), (Lines{"A hide", "unloadComplete A"}));
  EXPECT_EQ(Current(), "Root");
}

TEST_F(SceneTreeTest, AskingForTheCurrentSceneDoesNothingAndDoesNotHang) {
  const SceneSO* a = Add("A");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(a));
  Take();
  // Finish gives up after 600 frames, so a loader that stayed busy over this request would fail
  // here instead of hanging the run.
  ASSERT_TRUE(LoadAndFinish(a));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Current(), "A");
}

TEST_F(SceneTreeTest, ReplacingUnloadsTheCurrentSceneAndLoadsUnderItsParent) {
  const SceneSO* a = Add("A");
  const SceneSO* b = Add("B");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(a));
  Take();
  SceneLoader::instance->ReplaceScene(b);
  ASSERT_TRUE(Finish());
  // The old scene is gone completely before the new one shows.
  EXPECT_EQ(Take(), (Lines{"A hide", "unloadComplete A", "B show", "loadComplete B"}));
  EXPECT_EQ(Current(), "B");
  // The parent is the root and not A: the new scene takes the place of the old one instead of
  // opening on top of it.
  EXPECT_EQ(Node(b)->superSceneBehaviour(), Node(root.get()));
  EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
}

TEST_F(SceneTreeTest, TheRootCannotBeUnloaded) {
  const SceneSO* a = Add("A");
  BuildRoot();
  LogCapture capture;
  SceneLoader::instance->Back(false);
  // Ten frames are plenty, since a refused request has nothing to load or hide.
  ASSERT_TRUE(Finish(10));
  SceneLoader::instance->ReplaceScene(a);
  ASSERT_TRUE(Finish(10));
  // One error comes from Back and one from ReplaceScene. The count is taken before the direct call
  // to UnloadUntil below, so that call cannot change it.
  EXPECT_EQ(capture.Count(LogLevel::error), 2u);
  EXPECT_TRUE(capture.Contains(LogLevel::error, "Cannot unload root scene"));
  EXPECT_TRUE(Node(root.get())->UnloadUntil(a).IsRunning() == false);
  EXPECT_EQ(Current(), "Root");
  // When the unload is refused, the replacement is not loaded either.
  EXPECT_FALSE(Node(a)->isLoaded());
}

// A quick child under a parent that takes long to hide: the child's completion arrives before the
// handle the operation waits on, and still ends the operation.
TEST_F(SceneTreeTest, ACompletionBeforeTheHandleFinishesStillEndsTheOperation) {
  // The 30 frames make P slow both to show and to hide, while C needs none.
  const SceneSO* p = Add("P", UnloadStrategy::unload, SubsceneStrategy::hide, {.frames = 30});
  const SceneSO* c = Add("C");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(p, false));
  Take();
  SceneLoader::instance->LoadScene(c, false);
  ASSERT_TRUE(RunUntil([c] { return Node(c)->isLoaded(); }, 100));
  EXPECT_TRUE(SceneLoader::instance->isWorking());  // the parent is still hiding
  int frames = 0;
  // The limit turns an operation that never ends into a failed check below.
  while (SceneLoader::instance->isWorking() && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(SceneLoader::instance->isWorking());
  // "P hide" comes after "loadComplete C", which proves that the child had finished while its
  // parent was still hiding.
  EXPECT_EQ(Take(), (Lines{"P hiding", "C show", "loadComplete C", "P hide"}));
}

TEST_F(SceneTreeTest, ScenesWithoutAControllerLoadAndUnload) {
  // The builder still makes a root object, but puts no LoggingScreen on it.
  const SceneSO* bare = Add("Bare", UnloadStrategy::unload, SubsceneStrategy::none, {.controller = false});
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(bare));
  EXPECT_EQ(Current(), "Bare");
  EXPECT_EQ(Node(bare)->inScene(), nullptr);
  SceneLoader::instance->Back(false);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "Root");
  // With no controller to call, the log holds just the two completion events.
  EXPECT_EQ(Take(), (Lines{"loadComplete Bare", "unloadComplete Bare"}));
}

TEST_F(SceneTreeTest, ScenesThatCannotBeLoadedAreReportedAndTheLoaderCarriesOn) {
  const SceneSO* p = Add("P", UnloadStrategy::unload, SubsceneStrategy::hide);
  // Is in the scene list and so has a node, but no builder is registered under its name.
  const SceneSO* missing = Add("Missing", UnloadStrategy::unload, SubsceneStrategy::none, {.registerBuilder = false});
  // Described but never put in the settings, so the loader has no node for it.
  auto stranger = Describe("Stranger");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(p));
  Take();
  LogCapture capture;
  ASSERT_TRUE(LoadAndFinish(stranger.get()));
  EXPECT_TRUE(capture.Contains(LogLevel::error, "Scene Stranger is not in the scene tree"));
  ASSERT_TRUE(LoadAndFinish(missing));
  EXPECT_TRUE(capture.Contains(LogLevel::error, "Scene Missing couldn't be loaded"));
  EXPECT_EQ(Current(), "P");
  EXPECT_TRUE(Node(p)->isActive());
  // The parent hides and is shown again once over both attempts, so a failed load does not leave
  // the screen empty.
  EXPECT_EQ(Take(), (Lines{"P hide", "P show"}));
}

TEST_F(SceneTreeTest, GetSuperSceneWalksUpTheParents) {
  const SceneSO* a = Add("A");
  const SceneSO* b = Add("B");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(a));
  ASSERT_TRUE(LoadAndFinish(b));
  const struct {
    int level;
    const SceneSO* expected;
  } cases[] = {{0, b}, {1, a}, {2, root.get()}, {3, nullptr}, {7, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(Node(b)->GetSuperScene(c.level), c.expected) << "level " << c.level;
}

TEST_F(SceneTreeTest, LoadingWithATransitionCoversTheScreenFirstAndLeavesItCovered) {
  const SceneSO* a = Add("A");
  BuildRoot(true);
  TransitionCanvas* t = TransitionCanvas::instance;
  ASSERT_NE(t, nullptr);
  // Puts the cover into the same log as the scene lines, so their order can be compared.
  t->OnActivate += [this] { log.push_back("covered"); };
  ASSERT_TRUE(LoadAndFinish(a, true));
  EXPECT_EQ(Take(), (Lines{"covered", "A show", "loadComplete A"}));
  EXPECT_TRUE(t->isActive());
  // Backing out with a transition covers again only when the screen is not covered already.
  SceneLoader::instance->Back(true);
  ASSERT_TRUE(Finish());
  // There is no second "covered" line, because the cover was still up from the load.
  EXPECT_EQ(Take(), (Lines{"A hide", "unloadComplete A"}));
}

TEST_F(SceneTreeTest, DebugLinesNameTheScenes) {
  const SceneSO* a = Add("A");
  const SceneSO* b = Add("B");
  BuildRoot();
  ASSERT_TRUE(LoadAndFinish(a));
  ASSERT_TRUE(LoadAndFinish(b));
  SceneBehaviour::DEBUG = true;
  LogCapture capture;
  // A is already open under B, so this request takes the path that backs out and writes both debug
  // lines checked below.
  ASSERT_TRUE(LoadAndFinish(a));
  // The flag is static and would stay on for the tests that follow.
  SceneBehaviour::DEBUG = false;
  EXPECT_TRUE(capture.Contains(LogLevel::info, "Scene A already loaded"));
  EXPECT_TRUE(capture.Contains(LogLevel::info, "Unload until scene A from scene B"));
}

TEST_F(SceneTreeTest, StartUpLoadsTheInitialSceneWithATransition) {
  const SceneSO* first = Add("First");
  // Set before the root is built, so that the loader has it from the start.
  settings.initialScene = first;
  BuildRoot(true);
  std::vector<int> announced;
  // Subscribed before the start-up call, because the announcement is made during it.
  EventToken token = SceneLoader::OnBeforeOtherScenesLoaded.Subscribe([&](int n) {
    announced.push_back(n);
    log.push_back("before");
  });
  TransitionCanvas::instance->OnActivate += [this] { log.push_back("covered"); };
  SceneLoader::instance->LoadInitialIfNeeded();
  ASSERT_TRUE(Finish());
  SceneLoader::OnBeforeOtherScenesLoaded.Unsubscribe(token);
  // One announcement with the number 1: the root was the one scene open at that time.
  EXPECT_EQ(announced, std::vector<int>{1});
  // The announcement comes before the cover and before the first scene, so a listener can still
  // prepare things unseen by the new scene.
  EXPECT_EQ(Take(), (Lines{"before", "covered", "First show", "loadComplete First"}));
  EXPECT_EQ(Current(), "First");
}

TEST_F(SceneTreeTest, TheDeveloperCommandsLoadTheInitialAndTheDummyScene) {
  const SceneSO* first = Add("First");
  const SceneSO* dummy = Add("Dummy");
  settings.initialScene = first;
  buildSettingsEntry.sceneSettings = &settings;
  buildSettings.personalizedSetting = &buildSettingsEntry;
  // Written out here instead of using RegisterRoot, because the dummy scene too has to be set on
  // the loader while its object is still inactive.
  SceneManager::RegisterBuilder("Root", [this](engine::Scene&) {
    TransitionTemplates::BuildTransitionCanvas();
    auto* go = GameObject::Create("SceneLoader", nullptr, false);
    auto* loader = go->AddComponent<SceneLoader>();
    loader->currentBuildSettings = &buildSettings;
    loader->dummySceneSO = Scene("Dummy");
    go->SetActive(true);
  });
  SceneManager::LoadScene("Root");
  Frame();
  SceneLoader::instance->LoadDummy();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "Dummy");
  // The dummy scene opens without a cover, while the initial scene below leaves one up.
  EXPECT_FALSE(TransitionCanvas::instance->isActive());
  SceneLoader::instance->LoadInitial();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "First");
  // The initial scene opens under whatever is current, which is Dummy at this point, and does not
  // replace it.
  EXPECT_EQ(Node(first)->superSceneBehaviour(), Node(dummy));
  EXPECT_TRUE(TransitionCanvas::instance->isActive());
}

TEST_F(SceneTreeTest, StartUpAdoptsScenesOpenedWithTheRoot) {
  const SceneSO* first = Add("First");
  const SceneSO* a = Add("A");
  const SceneSO* b = Add("B");
  settings.initialScene = first;
  // A developer opened A and B together with the root.
  RegisterRoot();
  // The single mode starts from a clean set of scenes; B and the root are then added beside A. The
  // root comes last, so A and B are already there when the loader starts.
  SceneManager::LoadScene("A", LoadSceneMode::single);
  SceneManager::LoadScene("B", LoadSceneMode::additive);
  SceneManager::LoadScene("Root", LoadSceneMode::additive);
  Frames(2);
  int announced = -1;
  EventToken token = SceneLoader::OnBeforeOtherScenesLoaded.Subscribe([&](int n) { announced = n; });
  SceneLoader::instance->LoadInitialIfNeeded();
  Frames(5);
  SceneLoader::OnBeforeOtherScenesLoaded.Unsubscribe(token);
  // The root, A and B are counted.
  EXPECT_EQ(announced, 3);
  EXPECT_TRUE(Node(a)->isLoaded());
  EXPECT_TRUE(Node(b)->isLoaded());
  // Scenes opened beforehand take the place of the initial one, which is therefore not loaded.
  EXPECT_FALSE(Node(first)->isLoaded());
  EXPECT_EQ(Node(a)->superSceneBehaviour(), Node(root.get()));
  // B hangs under the root and not under A: adopted scenes become siblings, unlike scenes loaded
  // one after the other.
  EXPECT_EQ(Node(b)->superSceneBehaviour(), Node(root.get()));
  // Adopting uses the scene that is already there; a second build would count 2.
  EXPECT_EQ(builds["A"], 1);
  EXPECT_EQ(builds["B"], 1);
  EXPECT_EQ(Current(), "B");
}

}  // namespace

namespace {

// The root shows nothing: a way back that ends there goes on to the home screen, under the cover
// it put up; a screen whose parent did not step aside gets the cover lifted over that parent.
TEST_F(SceneTreeTest, WaysBackEndOnAShownScreen) {
  // Home steps aside for its children, while Level, with the default strategy, stays visible under
  // a scene opened over it.
  const SceneSO* home = Add("Home", UnloadStrategy::unload, SubsceneStrategy::hide);
  const SceneSO* level = Add("Level");
  const SceneSO* over = Add("Over");
  BuildRoot(true);
  SceneLoader::instance->homeSceneSO = home;

  // A level opened straight under the root, then backed out of: the home screen follows.
  ASSERT_TRUE(LoadAndFinish(level));
  // The cover goes up first, and Level's parent is the root, so the loader goes on to Home within
  // this same operation. Finish therefore returns when Home is open.
  SceneLoader::instance->Back(true);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(SceneBehaviour::current()->superSceneBehaviour(), SceneBehaviour::Find("Root"));
  EXPECT_TRUE(TransitionCanvas::instance->isActive()) << "the home screen's own controller lifts it";

  // Level under Home, a screen over the level with a cover for the way back: the level stays
  // shown under its screen, so the loader lifts the cover itself.
  TransitionCanvas::instance->ActivateTransition(false, false);
  // The cover left from the first half must be gone, or the way back below would find the screen
  // already covered.
  Frames(40);
  ASSERT_TRUE(LoadAndFinish(level));
  ASSERT_TRUE(LoadAndFinish(over));
  SceneLoader::instance->Back(true);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Current(), "Level");
  // Finish watches just the loader. The cover is still being lifted after that, so the canvas gets
  // its own wait.
  ASSERT_TRUE(RunUntil([] { return !TransitionCanvas::instance->isWorking(); }, 200));
  // Level was never hidden, so its controller gets no new call to show itself and could not lift
  // the cover.
  EXPECT_FALSE(TransitionCanvas::instance->isActive());
}

}  // namespace
