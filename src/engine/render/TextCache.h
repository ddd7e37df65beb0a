#pragma once
#include <memory>

#include "engine/render/TextStyle.h"
#include "engine/render/Typesetter.h"

namespace engine {

// Rasterised texts by content, look and pixel scale, so a text that stays the same is laid out
// once. Entries not drawn for a while go; everything goes on Engine::onReset.
class TextCache {
 public:
  static constexpr int KEEP_FRAMES = 120;
  static constexpr size_t MAX_ENTRIES = 1024;

  static std::shared_ptr<const TextImage> Get(const TextBlock& block, float pixelsPerPoint);
  // One rendered frame has passed.
  static void EndFrame();
  static void Clear();
  static size_t count();
};

}  // namespace engine
