/*
 * Loads and unloads small scenes made by registered builders, and checks which effects show at
 * once and which need a frame. The fixture registers three builders, each creating two named root
 * objects, so a scene's contents can be recognised by name. Scene counts change within the call,
 * while destroying objects and completing asynchronous operations wait for RunFrames.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SceneManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lambda copies the pointer n, not the text. That holds up because the names are string
    // literals, which outlive the loop and the test.
    for (const char* n : {"Main", "Menu", "Level"})
      SceneManager::RegisterBuilder(n, [n](Scene&) {
        GameObject::Create(std::string(n) + " root A");
        GameObject::Create(std::string(n) + " root B");
      });
  }
};

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndOrdersRoots) {
  Scene* main = SceneManager::LoadScene("Main");
  Scene* menu = SceneManager::LoadScene("Menu", LoadSceneMode::additive);
  EXPECT_EQ(SceneManager::GetActiveScene(), main);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  auto roots = menu->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Menu root A");
  EXPECT_EQ(roots[1]->scene(), menu);
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), menu);
}

TEST_F(SceneManagerTest, ChildBelongsToItsRootsScene) {
  SceneManager::LoadScene("Main");
  Scene* menu = SceneManager::LoadScene("Menu", LoadSceneMode::additive);
  GameObject* menuRoot = menu->GetRootGameObjects()[0];
  // Main is still the active scene here, so the child's scene must come from its parent.
  auto* child = GameObject::Create("child", &menuRoot->transform());
  EXPECT_EQ(child->scene(), menu);
}

TEST_F(SceneManagerTest, UnloadDestroysObjectsAndCompletesNextFrame) {
  SceneManager::LoadScene("Main");
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::additive);
  Ref<GameObject> obj(level->GetRootGameObjects()[0]);
  std::string unloaded;
  auto t = SceneManager::sceneUnloaded.Subscribe([&](const std::string& n) { unloaded = n; });
  // Unloading goes in stages: the scene leaves the count at once, its objects are gone and the
  // event is raised after one frame, and the operation is done after the second.
  auto op = SceneManager::UnloadSceneAsync(level);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_FALSE(op->isDone);
  RunFrames(1);
  EXPECT_FALSE(obj);
  EXPECT_EQ(unloaded, "Level");
  RunFrames(1);
  EXPECT_TRUE(op->isDone);
  // The handler writes to a local string, so it must not stay on the static event.
  SceneManager::sceneUnloaded.Unsubscribe(t);
}

TEST_F(SceneManagerTest, AsyncLoadBuildsInTheNextFrame) {
  SceneManager::LoadScene("Main");
  auto op = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::additive);
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
  bool completed = false;
  // Subscribed before the frame runs, since the load completes within it.
  op->completed += [&] { completed = true; };
  RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(completed);
  EXPECT_EQ(op->scene, SceneManager::GetSceneByName("Menu"));
}

TEST_F(SceneManagerTest, SingleLoadReplacesEverything) {
  SceneManager::LoadScene("Main");
  SceneManager::LoadScene("Menu", LoadSceneMode::additive);
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::single);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene(), level);
  // The old scenes are already out of the count, but their objects can be found until the frame
  // ends.
  RunFrames(1);
  EXPECT_EQ(GameObject::Find("Main root A"), nullptr);
  EXPECT_NE(GameObject::Find("Level root B"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedNotLoaded) {
  // Must exist before the load, so that it catches the error logged there.
  LogCapture capture;
  EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::error), 1u);
  EXPECT_EQ(SceneManager::sceneCount(), 0);
}

}  // namespace
