#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class Image;
}

// Partner logos shown before the game when the build asks for them: Branding/splash1, splash2, ...
// of the packaged assets (".png", else ".jpg"), 2 s each, until the first number that has neither.
// The object goes once it is done (or at once, when there is nothing to show).
class ExtraSplash : public engine::Behaviour {
 public:
  static constexpr int MAX_SPLASH_SCREENS = 10;
  static constexpr float SPLASH_TIME = 2;  // game time

  static inline ExtraSplash* instance = nullptr;

  engine::Ref<engine::ui::Image> splashImage;

  engine::Sequence DisplaySplashScreensIfNecessary();
  int shownCount() const { return _shownCount; }
  // "file:///<assets>/Branding/splash<n><extension>"
  static std::string SplashAddress(int n, const std::string& extension);

  void Awake() override;
  void OnDestroy() override;

 private:
  int _shownCount = 0;
};
