#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { single, additive };

// Completes in a later frame, like an engine's asynchronous scene operation.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
  Scene* scene = nullptr;  // the loaded scene, once done
  Event<> completed;
};

// Scenes are built by registered builders; loading one builds it into a fresh scene.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static void RegisterBuilder(const std::string& name, Builder builder);
  static bool HasBuilder(const std::string& name);

  static Scene* CreateScene(const std::string& name);
  // Builds now. Single mode unloads every other scene (at the end of the frame).
  static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::single);
  // Builds at the start of the next frame; done then.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::additive);
  // Objects go at the end of this frame; the operation is done in the next frame.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(const std::string& name);
  static std::vector<Scene*> loadedScenes();

  static inline Event<Scene*, LoadSceneMode> sceneLoaded;
  static inline Event<const std::string&> sceneUnloaded;
};

}  // namespace engine
