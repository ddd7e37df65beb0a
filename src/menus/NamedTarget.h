#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// A place other objects can follow by name (a page's picture that a layer outside the pages
// keeps up with). The first of a name keeps it.
class NamedTarget : public engine::Behaviour {
 public:
  std::string myName;
  bool isInWorldSpace = false;  // a world object, seen through the main camera

  static NamedTarget* Find(const std::string& name);
  static const std::map<std::string, engine::Ref<NamedTarget>>& namedTargets() { return _namedTargets; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline std::map<std::string, engine::Ref<NamedTarget>> _namedTargets;
};

// Keeps on its named target, after everything else has moved this frame.
class StayOnTarget : public engine::Behaviour {
 public:
  std::string targetName;
  void LateUpdate() override;
};
