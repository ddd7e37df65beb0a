#pragma once
#include "level/LevelInfo.h"

namespace engine {
class Scene;
}

// A stand-in for the level scene until the game's scenes exist: builds one level with the level
// generator and frames it with the camera. The level is the one set before the scene is loaded.
constexpr const char* LEVEL_PREVIEW_SCENE = "LevelPreview";

class LevelPreviewScene {
 public:
  static inline LevelInfo level{0, 0};
  static void Build(engine::Scene& scene);
};
