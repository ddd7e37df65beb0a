/*
 * Subscribes to atlas requests while enabled; each request is turned into a path for the current
 * screen, loaded and handed to the callback.
 */
#include "level/SpriteAtlasLoader.h"

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/SpriteAtlas.h"

// A 1080 by 1800 screen gets the SD folder and 1080 by 1920 the HD one. Landscape and square
// screens get HD at any size unless forceLoadSd is set.
std::string SpriteAtlasLoader::AtlasPath(const std::string& tag, int screenWidth, int screenHeight, bool forceLoadSd) {
  bool smallPortrait = screenWidth < screenHeight && screenHeight < HD_MIN_PORTRAIT_HEIGHT;
  return std::string(forceLoadSd || smallPortrait ? SD_FOLDER : HD_FOLDER) + tag;
}

void SpriteAtlasLoader::OnEnable() {
  _onRequest = engine::Subscription(engine::SpriteAtlasManager::atlasRequested,
                                    [this](const std::string& tag, const engine::SpriteAtlasManager::Callback& callback) {
                                      RequestAtlas(tag, callback);
                                    });
}

void SpriteAtlasLoader::OnDisable() { _onRequest.Reset(); }

void SpriteAtlasLoader::RequestAtlas(const std::string& tag,
                                     const std::function<void(std::shared_ptr<engine::SpriteAtlas>)>& callback) {
  std::string path = AtlasPath(tag, engine::Screen::width(), engine::Screen::height(), forceLoadSd);
  engine::SpriteAtlasPtr atlas = engine::SpriteAtlas::Load(path);
  // On failure the callback is not called, so the log line is the only result.
  if (!atlas) {
    engine::LogError("Failed to load Sprite Atlas " + path, this);
    return;
  }
  callback(atlas);
  if (DEBUG) engine::Log("Loaded Sprite Atlas " + path, this);
}
