#include "engine/render/TextCache.h"

#include <cmath>
#include <sstream>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

struct Entry {
  std::shared_ptr<const TextImage> image;
  long long lastUsed = 0;
};

struct Cache {
  std::unordered_map<std::string, Entry> entries;
  long long frame = 0;
  Cache() {
    Engine::onReset.Subscribe([this] {
      entries.clear();
      FontLibrary::Clear();
    });
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Pixel scales that differ by less than this draw the same.
float Quantize(float v) { return std::round(v * 1024.0f) / 1024.0f; }

}  // namespace

std::shared_ptr<const TextImage> TextCache::Get(const TextBlock& block, float pixelsPerPoint) {
  Cache& c = TheCache();
  float ppp = Quantize(pixelsPerPoint);
  if (!(ppp > 0)) return nullptr;
  float boxW = std::round(block.boxSize.x * block.pointsPerUnit * ppp);
  float boxH = std::round(block.boxSize.y * block.pointsPerUnit * ppp);
  const TextStyle& s = block.style;
  Color32 rgb = Color32::From(s.color);
  std::ostringstream key;
  key << s.font << '|' << s.fontSize << '|' << s.bold << '|' << int(rgb.r) << ',' << int(rgb.g) << ',' << int(rgb.b)
      << '|' << int(s.horizontal) << int(s.vertical) << s.wrap << s.richText << '|' << s.lineSpacing << '|' << ppp
      << '|' << boxW << 'x' << boxH << '|' << block.text;
  std::string k = key.str();
  auto it = c.entries.find(k);
  if (it != c.entries.end()) {
    it->second.lastUsed = c.frame;
    return it->second.image;
  }
  // Alpha is applied when drawing, so fading text reuses its picture.
  TextStyle opaque = s;
  opaque.color.a = 1;
  auto image = std::make_shared<TextImage>(Typesetter::Render(block.text, opaque, ppp, boxW, boxH));
  if (c.entries.size() >= MAX_ENTRIES) {
    auto oldest = c.entries.begin();
    for (auto e = c.entries.begin(); e != c.entries.end(); ++e)
      if (e->second.lastUsed < oldest->second.lastUsed) oldest = e;
    c.entries.erase(oldest);
  }
  c.entries[k] = {image, c.frame};
  return image;
}

void TextCache::EndFrame() {
  Cache& c = TheCache();
  ++c.frame;
  std::erase_if(c.entries, [&](const auto& e) { return c.frame - e.second.lastUsed > KEEP_FRAMES; });
}

void TextCache::Clear() { TheCache().entries.clear(); }

size_t TextCache::count() { return TheCache().entries.size(); }

}  // namespace engine
