#include "engine/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {
std::map<std::string, SpriteAtlasPtr>& Atlases() {
  static std::map<std::string, SpriteAtlasPtr> atlases;
  static Subscription clear(Engine::onReset, [] { atlases.clear(); });
  return atlases;
}
}  // namespace

SpriteAtlasPtr SpriteAtlas::Load(const std::string& path) {
  auto text = Resources::LoadText(path);
  auto picture = Resources::Find(path, {"png"});
  if (!text || !picture) return nullptr;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j["sprites"].is_array()) return nullptr;
  SDL_Surface* surface = IMG_Load(picture->string().c_str());
  auto img = Image::FromSurface(surface);
  if (surface) SDL_FreeSurface(surface);
  if (!img) return nullptr;
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->_tag = j.value("tag", std::string());
  atlas->_pixelsPerUnit = j.value("pixelsPerUnit", 100.0f);
  if (atlas->_pixelsPerUnit <= 0) return nullptr;
  atlas->_texture = Texture::Create(std::move(*img), FilterMode::bilinear, path);
  for (const auto& s : j["sprites"]) {
    if (!s.is_object() || !s["name"].is_string()) continue;
    Rect rect{s.value("x", 0.0f), s.value("y", 0.0f), s.value("width", 0.0f), s.value("height", 0.0f)};
    if (rect.width <= 0 || rect.height <= 0) continue;
    Vector2 pivot{s.value("pivotX", 0.5f), s.value("pivotY", 0.5f)};
    std::string name = s["name"].get<std::string>();
    // A picture that stands in for a frame drawn elsewhere goes by that frame's name.
    std::string spriteName = s.contains("frame") && s["frame"].is_string() ? s["frame"].get<std::string>() : name;
    atlas->_sprites[name] = Sprite::Create(atlas->_texture, rect, pivot, atlas->_pixelsPerUnit, {}, spriteName);
  }
  return atlas;
}

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = _sprites.find(name);
  return it == _sprites.end() ? nullptr : it->second;
}

SpriteAtlasPtr SpriteAtlasManager::GetAtlas(const std::string& tag) {
  auto& atlases = Atlases();
  auto it = atlases.find(tag);
  if (it != atlases.end() && it->second) return it->second;
  SpriteAtlasPtr answer;
  atlasRequested.Raise(tag, [&answer](SpriteAtlasPtr atlas) {
    if (atlas && !answer) answer = std::move(atlas);
  });
  if (answer) atlases[tag] = answer;
  return answer;
}

SpritePtr SpriteAtlasManager::GetSprite(const std::string& tag, const std::string& name) {
  SpriteAtlasPtr atlas = GetAtlas(tag);
  return atlas ? atlas->GetSprite(name) : nullptr;
}

void SpriteAtlasManager::Clear() { Atlases().clear(); }

}  // namespace engine
