#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class SpriteAtlas;
}

// Answers the engine's requests for sprite atlases while enabled: the standard set on portrait
// screens under 1920 pixels high (or when told to), the high-resolution set otherwise.
class SpriteAtlasLoader : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static constexpr const char* HD_FOLDER = "SpriteAtlases/";
  static constexpr const char* SD_FOLDER = "SpriteAtlases/SD/";
  static constexpr int HD_MIN_PORTRAIT_HEIGHT = 1920;

  bool forceLoadSd = false;

  // The resource path of the atlas with that tag for a screen of that size.
  static std::string AtlasPath(const std::string& tag, int screenWidth, int screenHeight, bool forceLoadSd);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void RequestAtlas(const std::string& tag, const std::function<void(std::shared_ptr<engine::SpriteAtlas>)>& callback);
  engine::Subscription _onRequest;
};
