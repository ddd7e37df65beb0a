#pragma once
#include "engine/core/Event.h"

namespace engine {
class Scene;
}

// The root scene, loaded for the whole run: the main camera, the feature switches, the sound and
// haptics facades, the controller tracking, analytics, the localization parameters, the event
// system, the transition overlay, the extra splash screens, the first level's choice, the
// application manager and the scene loader with the tree.
class MainScene {
 public:
  static constexpr float CAMERA_SIZE_WIDTH = 5.75f;  // a level is 11 cells wide, plus a margin
  static constexpr float CAMERA_MIN_HEIGHT = 9;      // and up to 17 high
  static constexpr int EXTRA_SPLASH_SORTING_ORDER = 2000;

  // Raised while the root scene is built, for other parts' long-lived objects (the first level's
  // choice, the timers...); they are created in the root scene.
  static inline engine::Event<engine::Scene&> OnBuild;

  static void Build(engine::Scene& scene);
};
