/*
 * Builds a scene tree for tests out of scene descriptions, builders registered by name and a root
 * scene that holds the loader. A test adds its scenes first, then builds the root, then loads
 * scenes and runs frames until the loader is idle. The logging controllers and the two completion
 * events write to one shared log, so a test can compare the order of all these steps as one list
 * of lines. Taking the log empties it, which lets a test look at one operation at a time.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/InScene.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionTemplates.h"

// A scene controller that writes "<scene> show" / "<scene> hide" to a shared log, taking
// `frames` frames to do it (0: immediate, no handle).
class LoggingScreen : public InScene {
 public:
  std::string sceneName;
  int frames = 0;
  std::vector<std::string>* log = nullptr;

  // With frames at 0 the line is written before the call returns, and the empty handle leaves
  // nothing to wait for. With frames at 30 a hide writes "P hiding" at its start and "P hide" 30
  // frames later, and the handle runs for that time.
  engine::SequenceHandle SetVisibility(bool visible) override {
    if (frames <= 0) {
      Write(visible ? " show" : " hide");
      return {};
    }
    return StartSequence(Slow(visible));
  }

 private:
  void Write(const char* what) {
    if (log) log->push_back(sceneName + what);
  }
  engine::Sequence Slow(bool visible) {
    Write(visible ? " showing" : " hiding");
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    Write(visible ? " show" : " hide");
  }
};

// A root scene "Root" with a loader over the scenes the test describes. Scene builders put a
// LoggingScreen on their first root object (unless told not to) and count how often they ran.
struct ScreenOptions {
  int frames = 0;
  bool controller = true;
  bool registerBuilder = true;
};

class SceneTreeTest : public SceneTest {
 protected:
  using Options = ScreenOptions;

  void SetUp() override {
    SceneTest::SetUp();
    root = Describe("Root");
    root->isRootScene = true;
    settings.allScenes.push_back(root.get());
    // The handlers capture the fixture while the events are static, so the tokens are kept and
    // given back in TearDown.
    _unloadToken = SceneBehaviour::OnUnloadComplete.Subscribe([this](const SceneSO* s) {
      log.push_back("unloadComplete " + s->buildName);
    });
    _loadToken = SceneBehaviour::OnLoadComplete.Subscribe([this](const SceneSO* s) {
      log.push_back("loadComplete " + s->buildName);
    });
  }
  void TearDown() override {
    // Comes before the base teardown, so that nothing it does can still reach the log.
    SceneBehaviour::OnUnloadComplete.Unsubscribe(_unloadToken);
    SceneBehaviour::OnLoadComplete.Unsubscribe(_loadToken);
    SceneTest::TearDown();
  }

  std::shared_ptr<SceneSO> Describe(const std::string& name) {
    auto so = std::make_shared<SceneSO>();
    so->buildName = name;
    return so;
  }

  // A scene of the tree.
  const SceneSO* Add(const std::string& name, UnloadStrategy unload = UnloadStrategy::unload,
                     SubsceneStrategy sub = SubsceneStrategy::none, Options o = {}) {
    auto so = Describe(name);
    so->unloadStrategy = unload;
    so->subsceneStrategy = sub;
    // The map owns the description and the settings hold a plain pointer to it. Names must
    // therefore be unique within a test: a second Add with the same name would free the first
    // description.
    _scenes[name] = so;
    settings.allScenes.push_back(so.get());
    if (o.registerBuilder) RegisterScreen(name, o);
    return so.get();
  }
  void RegisterScreen(const std::string& name, Options o) {
    // Runs on each build of the scene, not at registration, so builds[name] tells a rebuilt scene
    // from one that was kept.
    engine::SceneManager::RegisterBuilder(name, [this, name, o](engine::Scene&) {
      ++builds[name];
      auto* go = engine::GameObject::Create(name + "Root");
      if (!o.controller) return;
      auto* screen = go->AddComponent<LoggingScreen>();
      screen->sceneName = name;
      screen->frames = o.frames;
      screen->log = &log;
    });
  }

  // Registers the root scene (with a transition overlay when asked) and its loader.
  void RegisterRoot(bool withTransition = false) {
    // The loader reaches the scene list through this chain: current build settings, personalized
    // entry, scene settings.
    buildSettingsEntry.sceneSettings = &settings;
    buildSettings.personalizedSetting = &buildSettingsEntry;
    engine::SceneManager::RegisterBuilder("Root", [this, withTransition](engine::Scene&) {
      if (withTransition) TransitionTemplates::BuildTransitionCanvas();
      // Created inactive and switched on last, so that the settings are in place before the loader
      // starts.
      auto* go = engine::GameObject::Create("SceneLoader", nullptr, false);
      auto* loader = go->AddComponent<SceneLoader>();
      loader->currentBuildSettings = &buildSettings;
      go->SetActive(true);
    });
  }
  SceneLoader* BuildRoot(bool withTransition = false) {
    RegisterRoot(withTransition);
    engine::SceneManager::LoadScene("Root");
    Frame();
    return SceneLoader::instance;
  }

  // Runs a loader operation to its end; false if it never ended.
  bool Finish(int maxFrames = 600) {
    // The condition is checked before the first frame, so a request that ends at once costs no
    // frame.
    return RunUntil([] { return !SceneLoader::instance->isWorking(); }, maxFrames);
  }
  bool LoadAndFinish(const SceneSO* scene, bool transition = false) {
    SceneLoader::instance->LoadScene(scene, transition);
    return Finish();
  }

  static std::string Current() {
    SceneBehaviour* c = SceneBehaviour::current();
    return c ? c->mySceneSO()->buildName : "";
  }
  static SceneBehaviour* Node(const SceneSO* s) { return SceneBehaviour::Find(s); }
  // Knows the scenes made by Add; the root is not in the map, and an unknown name throws.
  const SceneSO* Scene(const std::string& name) { return _scenes.at(name).get(); }
  std::vector<std::string> Take() {
    auto out = std::move(log);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    log.clear();
    return out;
  }

  std::shared_ptr<SceneSO> root;
  SceneSettingsSO settings;
  PersonalizedBuildSettingSO buildSettingsEntry;
  CurrentBuildSettingsSO buildSettings;
  std::vector<std::string> log;
  std::map<std::string, int> builds;

 private:
  std::map<std::string, std::shared_ptr<SceneSO>> _scenes;
  engine::EventToken _unloadToken = 0, _loadToken = 0;
};
