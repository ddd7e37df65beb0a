#pragma once
#include <filesystem>
#include <string>

#include "level/LevelInfo.h"

// Where the developer screenshots of the levels go: the stored setting "screenshotFolder", else the
// folder "Screenshots" in the user data directory.
class ScreenshotFolder {
 public:
  static constexpr const char* SETTING_KEY = "screenshotFolder";
  static constexpr const char* DEFAULT_FOLDER = "Screenshots";

  static std::filesystem::path Get();
  static void Set(const std::filesystem::path& folder);
  // The folder + world and level as three digits each: ".../001_004.png".
  static std::filesystem::path LevelScreenshotPath(LevelInfo level);
};
