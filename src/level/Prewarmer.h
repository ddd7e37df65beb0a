#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class Prefab;

// Fills the pools ahead of the first level, on its first frame, under its own object.
class Prewarmer : public engine::Behaviour {
 public:
  struct PrewarmThis {
    const Prefab* prefab = nullptr;
    int count = 0;
  };
  std::vector<PrewarmThis> prewarmThese;  // scene values, in order

  static Prewarmer* instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;

 private:
  static inline engine::Ref<Prewarmer> _instance;
};
