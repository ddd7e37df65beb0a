#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A loaded scene: a name and its root objects in order. Objects belong to the scene of their root.
class Scene {
 public:
  const std::string& name() const { return _name; }
  int handle() const { return _handle; }
  bool isLoaded() const { return _loaded; }
  int rootCount() const { return static_cast<int>(_roots.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}

  std::string _name;
  int _handle;
  bool _loaded = true;
  bool _unloadPending = false;
  std::vector<Transform*> _roots;
};

}  // namespace engine
