#include "scenes/ApplicationManager.h"

#include "engine/input/AppSettings.h"
#include "engine/input/Screen.h"
#include "platform/AndroidTvChecker.h"
#include "scenes/ExtraSplash.h"
#include "scenes/InSceneSplash.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneSO.h"
#include "scenes/TransitionCanvas.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void ApplicationManager::Awake() {
  AppSettings::targetFrameRate = TARGET_FRAME_RATE;
  if (AndroidTvChecker::IsAndroidOrFireTv()) Screen::SetOrientation(ScreenOrientation::landscapeLeft);
}

void ApplicationManager::Start() { StartSequence(StartupCr()); }

void ApplicationManager::Update() {
  if (_opened) return;
  SceneBehaviour* current = SceneBehaviour::current();
  if (current && !current->mySceneSO()->isRootScene) {
    _opened = true;  // from here the splash (or whatever came first) hears its own input
    return;
  }
  if (InSceneSplash::SkipPressed()) InSceneSplash::skipRequested = true;
  // Nobody waits for the opening's cover to fade in over a screen that shows nothing yet.
  if (InSceneSplash::skipRequested && TransitionCanvas::instance) TransitionCanvas::instance->Hurry();
}

Sequence ApplicationManager::StartupCr() {
  if (ExtraSplash* splash = ExtraSplash::instance) {
    Sequence splashes = splash->DisplaySplashScreensIfNecessary();
    co_await splashes;
  }
  if (SceneLoader::instance) SceneLoader::instance->LoadInitialIfNeeded();
  _startupDone = true;
}
