#pragma once
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Scene;

struct SpriteLoadOptions {
  float pixelsPerUnit = 100;  // image pixels (SVG: its own units) per world unit
  Vector2 pivot{0.5f, 0.5f};
  SpriteBorder border;  // in image pixels (SVG units)
  FilterMode filter = FilterMode::bilinear;
  float resolution = 0;  // SVG raster scale; 0: SpriteCache::resolutionFactor
};

// Sprites from the assets by path without extension ("Sprites/bubble"), PNG (or anything
// SDL_image reads) or SVG. An SVG is rasterised at pixelsPerUnit × resolution pixels per unit, so
// one file gives sharp pictures at any screen density while its world size stays the same.
// Entries are tagged with the scenes that asked for them and dropped when the last of those scenes
// is unloaded (sprites asked for outside any scene stay); everything goes on Engine::onReset.
// Sprites still held by renderers live on until those let go.
class SpriteCache {
 public:
  // Raster scale for SVG and generated shapes: 2 for high-density screens.
  static inline float resolutionFactor = 1;

  // Null (and an error logged) when the asset is missing or cannot be read. Tagged with the
  // active scene.
  static SpritePtr Load(const std::string& path, const SpriteLoadOptions& options = {});
  static SpritePtr Load(const std::string& path, const SpriteLoadOptions& options, const Scene* owner);
  static bool IsCached(const std::string& path, const SpriteLoadOptions& options = {});
  static size_t count();
  static void ReleaseScene(const std::string& sceneName);
  // Drops the sprites nothing outside the cache holds any more; returns how many went.
  static size_t ReleaseUnused();
  // Everything loaded so far stays past the scenes that loaded it and past ReleaseUnused, until
  // Clear: for a run through many scenes that draw the same pictures (the level tour).
  static void KeepLoaded();
  static void Clear();
};

}  // namespace engine
