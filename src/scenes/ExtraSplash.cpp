/*
 * Shows numbered logo pictures one after another and then removes its own object.
 * ApplicationManager awaits the sequence before it lets the loader open the first scene, so the
 * time spent here delays the opening. The skip flag is shared with InSceneSplash: a press noted by
 * either class ends the logos, and the flag stays set afterwards.
 */
#include "scenes/ExtraSplash.h"

#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Image.h"
#include "platform/FeaturesManager.h"
#include "scenes/InSceneSplash.h"

using namespace engine;

namespace {
constexpr const char* FILE_SCHEME = "file:///";
const char* const EXTENSIONS[] = {".png", ".jpg"};
}  // namespace

void ExtraSplash::Awake() {
  instance = this;
  // The flag is static, so a press left from an earlier opening would otherwise skip these
  // screens.
  InSceneSplash::skipRequested = false;
  if (ui::Image* img = splashImage.Get()) img->gameObject().SetActive(false);
}

void ExtraSplash::OnDestroy() {
  // Another instance may have taken the place meanwhile; only its own entry is cleared.
  if (instance == this) instance = nullptr;
}

std::string ExtraSplash::SplashAddress(int n, const std::string& extension) {
  std::error_code ec;
  std::string folder = std::filesystem::absolute(Paths::AssetsDir(), ec).generic_string();
  while (!folder.empty() && folder.front() == '/') folder.erase(folder.begin());
  return FILE_SCHEME + folder + "/Branding/splash" + std::to_string(n) + extension;
}

Sequence ExtraSplash::DisplaySplashScreensIfNecessary() {
  FeaturesManager* features = FeaturesManager::instance();
  if (SceneManager::sceneCount() != 1 || !features || !features->showExtraSplashScreens) {
    Destroy(&gameObject());
    co_return;
  }
  for (int n = 1; n <= MAX_SPLASH_SCREENS; ++n) {
    SpritePtr sprite;
    for (const char* extension : EXTENSIONS) {
      std::string address = SplashAddress(n, extension);
      // Turns the address back into a path: drops the eight characters of the scheme and restores
      // the slash SplashAddress removed.
      std::string path = "/" + address.substr(std::string(FILE_SCHEME).size());
      if (auto image = engine::Image::Load(path)) {
        sprite = Sprite::Create(Texture::Create(std::move(*image)), {}, {0.5f, 0.5f}, 100, {}, address);
        break;
      }
      Log("Cannot read the file\n" + address, this);
    }
    if (!sprite) break;
    if (ui::Image* img = splashImage.Get()) {
      img->sprite = sprite;
      img->gameObject().SetActive(true);
    }
    ++_shownCount;
    float until = Time::time + SPLASH_TIME;
    // Input is polled inside the condition, so a press ends the wait without the rest of the 2 s
    // running out.
    co_await WaitUntil{[until] {
      if (InSceneSplash::SkipPressed()) InSceneSplash::skipRequested = true;
      return InSceneSplash::skipRequested || Time::time >= until;
    }};
    if (ui::Image* img = splashImage.Get()) img->gameObject().SetActive(false);
    if (InSceneSplash::skipRequested) break;  // the splash scene passes straight on to the menu
  }
  Destroy(&gameObject());
}
