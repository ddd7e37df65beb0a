#pragma once

namespace engine {
class Scene;
}

// Builds the main menu scene: the pages (comics, progress, play, settings, credits), the strip of
// tiles below them, the pager and the menu's keys.
class MenuScene {
 public:
  static constexpr int PLAY_PAGE = 2;
  // The play page's big bubble, which the menu's particles follow.
  static constexpr const char* PLAY_BUBBLE_TARGET = "PlayBubble";
  static void Build(engine::Scene& scene);
};
