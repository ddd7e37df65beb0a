#pragma once

namespace engine {
class Scene;
}

// Builds the level selection scene: the world pages with their level buttons, the arrows, the
// selected level's panel and the way back.
class LevelSelectScene {
 public:
  static void Build(engine::Scene& scene);
};
