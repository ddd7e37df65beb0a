#pragma once

namespace engine {
class Scene;
}

// The splash screen: the game's name over its bubble, shown for a moment before the menu.
class SplashScene {
 public:
  static constexpr float SPLASH_TIME = 2;
  static void Build(engine::Scene&);
};
