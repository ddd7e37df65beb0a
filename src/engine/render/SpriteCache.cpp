#include "engine/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

struct Entry {
  SpritePtr sprite;
  std::set<std::string> scenes;  // "" for sprites asked for outside any scene
  bool kept = false;             // KeepLoaded
};

struct Cache {
  std::map<std::string, Entry> entries;
  Cache() {
    SceneManager::sceneUnloaded.Subscribe([](const std::string& name) { SpriteCache::ReleaseScene(name); });
    Engine::onReset.Subscribe([this] { entries.clear(); });
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

float Resolution(const SpriteLoadOptions& o) { return o.resolution > 0 ? o.resolution : SpriteCache::resolutionFactor; }

std::string Key(const std::string& path, const SpriteLoadOptions& o) {
  std::ostringstream k;
  k << path << '|' << o.pixelsPerUnit << '|' << o.pivot.x << ',' << o.pivot.y << '|' << o.border.left << ','
    << o.border.bottom << ',' << o.border.right << ',' << o.border.top << '|' << int(o.filter) << '|' << Resolution(o);
  return k.str();
}

bool IsSvg(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

// The SVG at its own size first, to learn it, then at the wanted scale.
SDL_Surface* LoadSvg(const std::string& file, float scale, int& naturalWidth) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* natural = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (natural) naturalWidth = natural->w;
  if (!natural || std::fabs(scale - 1.0f) < 1e-4f) return natural;
  int w = std::max(1, static_cast<int>(std::lround(natural->w * scale)));
  int h = std::max(1, static_cast<int>(std::lround(natural->h * scale)));
  SDL_FreeSurface(natural);
  rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return sized;
}

SpritePtr Decode(const std::string& path, const SpriteLoadOptions& o) {
  auto file = Resources::Find(path, {"svg", "png"});
  if (!file) {
    LogError("Sprite '" + path + "' couldn't be found in the assets");
    return nullptr;
  }
  bool svg = IsSvg(*file);
  float scale = svg ? Resolution(o) : 1.0f;
  int naturalWidth = 0;
  SDL_Surface* surface = svg ? LoadSvg(file->string(), scale, naturalWidth) : IMG_Load(file->string().c_str());
  auto img = Image::FromSurface(surface);
  if (surface) SDL_FreeSurface(surface);
  if (!img) {
    LogError("Sprite '" + path + "' couldn't be read");
    return nullptr;
  }
  // The raster may be a pixel off the exact scale; the world size follows the SVG's own size.
  if (svg && naturalWidth > 0) scale = static_cast<float>(img->width()) / naturalWidth;
  img->BleedIntoTransparent();
  auto texture = Texture::Create(std::move(*img), o.filter, path);
  SpriteBorder b{o.border.left * scale, o.border.bottom * scale, o.border.right * scale, o.border.top * scale};
  return Sprite::Create(texture, {}, o.pivot, o.pixelsPerUnit * scale, b, path);
}

}  // namespace

SpritePtr SpriteCache::Load(const std::string& path, const SpriteLoadOptions& options) {
  return Load(path, options, SceneManager::GetActiveScene());
}

SpritePtr SpriteCache::Load(const std::string& path, const SpriteLoadOptions& options, const Scene* owner) {
  Cache& c = TheCache();
  std::string key = Key(path, options);
  std::string tag = owner ? owner->name() : "";
  if (auto it = c.entries.find(key); it != c.entries.end()) {
    it->second.scenes.insert(tag);
    return it->second.sprite;
  }
  SpritePtr sprite = Decode(path, options);
  if (sprite) c.entries[key] = {sprite, {tag}};
  return sprite;
}

bool SpriteCache::IsCached(const std::string& path, const SpriteLoadOptions& options) {
  return TheCache().entries.count(Key(path, options)) > 0;
}

size_t SpriteCache::count() { return TheCache().entries.size(); }

void SpriteCache::ReleaseScene(const std::string& sceneName) {
  if (sceneName.empty()) return;
  auto& entries = TheCache().entries;
  for (auto it = entries.begin(); it != entries.end();) {
    it->second.scenes.erase(sceneName);
    if (it->second.scenes.empty())
      it = entries.erase(it);
    else
      ++it;
  }
}

size_t SpriteCache::ReleaseUnused() {
  return std::erase_if(TheCache().entries,
                       [](const auto& e) { return !e.second.kept && e.second.sprite.use_count() == 1; });
}

void SpriteCache::KeepLoaded() {
  // The empty scene name is never released.
  for (auto& [key, entry] : TheCache().entries) {
    entry.scenes.insert("");
    entry.kept = true;
  }
}

void SpriteCache::Clear() { TheCache().entries.clear(); }

}  // namespace engine
