#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayers.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "scenes/SceneHooks.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

// A portrait phone screen, a fresh user data dir, a sound recorder, and the scene hooks unset.
class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Paths::SetUserDataDir(_data.path());
    engine::StoredSettings::Reload();
    engine::SortingLayers::ResetToDefaults();
    engine::Graphics::SetBackend(nullptr);
    SetScreen(540, 960);
    ClearHooks();
  }
  void TearDown() override {
    engine::Time::timeScale = 1;
    engine::Screen::ResetToDefaults();
    engine::Graphics::SetOutputSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    EngineTest::TearDown();
    ClearHooks();
  }

  static void ClearHooks() {
    SceneHooks::currentColor = nullptr;
    SceneHooks::goalPosition = nullptr;
    SceneHooks::startPosition = nullptr;
    SceneHooks::emojiSprite = nullptr;
    SceneHooks::levelArea = nullptr;
    SceneHooks::levelTopInset = nullptr;
    SceneHooks::releaseUnusedAssets = nullptr;
    SceneHooks::OnBackgroundChange.Clear();
  }

  static void SetScreen(int w, int h) {
    engine::Screen::SetSize(w, h);
    engine::Graphics::SetOutputSize(w, h);
  }

  // One frame as the application runs it.
  void Frame(float dt = FRAME) {
    engine::Input::NewFrame();
    engine::Engine::Frame(dt);
  }
  void Frames(int n, float dt = FRAME) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Frames until the condition holds; false if it never did within maxFrames.
  template <typename F>
  bool RunUntil(F&& condition, int maxFrames = 1000, float dt = FRAME) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Frame(dt);
    }
    return condition();
  }

  // With MULLOOP_SCENE_SHOTS=<dir>, writes what the screen shows now there, for looking at.
  static void MaybeSaveShot(const std::string& name) {
    const char* dir = std::getenv("MULLOOP_SCENE_SHOTS");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    engine::Graphics::SaveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
  }

  PathsGuard _guard;
  TempDir _data{"scenes"};
  engine::AudioRecorder _audio;
};
