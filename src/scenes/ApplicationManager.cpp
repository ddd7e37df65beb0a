#include "scenes/ApplicationManager.h"

#include "engine/input/AppSettings.h"
#include "engine/input/Screen.h"
#include "platform/AndroidTvChecker.h"
#include "scenes/ExtraSplash.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void ApplicationManager::Awake() {
  AppSettings::targetFrameRate = TARGET_FRAME_RATE;
  if (AndroidTvChecker::IsAndroidOrFireTv()) Screen::SetOrientation(ScreenOrientation::landscapeLeft);
}

void ApplicationManager::Start() { StartSequence(StartupCr()); }

Sequence ApplicationManager::StartupCr() {
  if (ExtraSplash* splash = ExtraSplash::instance) {
    Sequence splashes = splash->DisplaySplashScreensIfNecessary();
    co_await splashes;
  }
  if (SceneLoader::instance) SceneLoader::instance->LoadInitialIfNeeded();
  _startupDone = true;
}
