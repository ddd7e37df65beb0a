#pragma once
#include "scenes/InScene.h"

namespace engine {
class Scene;
}

// The completion scene over the level after a replay or challenge win. Showing and hiding do
// nothing: the panel slides in by itself and its buttons lead on.
class InSceneComplete : public InScene {
 public:
  static constexpr int SORTING_ORDER = 10;

  engine::SequenceHandle SetVisibility(bool) override { return {}; }

  // The dimmed level, the sliding panel with the run's stats, and replay, levels and next.
  static void Build(engine::Scene& scene);
};
