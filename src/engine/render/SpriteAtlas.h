#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"

namespace engine {

// Many sprites packed into one texture: a PNG and a JSON list of the sprites' rectangles, both
// named after the atlas ("SpriteAtlases/Worlds.png" and "SpriteAtlases/Worlds.json"). A sprite is
// found by its entry's name; its own name is the entry's "frame" when it has one.
class SpriteAtlas {
 public:
  // Reads the pair at a resource path without extension; null when either is missing or unreadable
  // (the caller reports it).
  static std::shared_ptr<SpriteAtlas> Load(const std::string& path);

  const std::string& tag() const { return _tag; }
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  size_t spriteCount() const { return _sprites.size(); }
  // Null for a name the atlas does not hold.
  SpritePtr GetSprite(const std::string& name) const;
  const TexturePtr& texture() const { return _texture; }

 private:
  std::string _tag;
  float _pixelsPerUnit = 100;
  TexturePtr _texture;
  std::map<std::string, SpritePtr> _sprites;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

// Sprites that live in atlases are asked for by atlas tag and sprite name. The first ask for a tag
// goes out as a request that the game answers (it knows which resolution to load); the answer is
// kept until the engine resets. Without anyone answering, the tag has no sprites.
class SpriteAtlasManager {
 public:
  using Callback = std::function<void(SpriteAtlasPtr)>;
  static inline Event<const std::string&, const Callback&> atlasRequested;

  static SpriteAtlasPtr GetAtlas(const std::string& tag);
  static SpritePtr GetSprite(const std::string& tag, const std::string& name);
  // Forgets the atlases, so that the next ask requests them again.
  static void Clear();
};

}  // namespace engine
