/*
 * Works out the screenshot paths from the stored setting on each call, so a changed folder counts
 * from the next path on.
 */
#include "scenes/ScreenshotFolder.h"

#include <cstdio>

#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"

using namespace engine;

std::filesystem::path ScreenshotFolder::Get() {
  std::string folder = StoredSettings::GetString(SETTING_KEY);
  if (!folder.empty()) return folder;
  return Paths::UserDataDir() / DEFAULT_FOLDER;
}

// Storing an empty path brings the default folder back, because Get treats an empty string as
// unset.
void ScreenshotFolder::Set(const std::filesystem::path& folder) { StoredSettings::SetString(SETTING_KEY, folder.string()); }

std::filesystem::path ScreenshotFolder::LevelScreenshotPath(LevelInfo level) {
  char name[32];
  // Three digits are a minimum, not a limit: level 1000 is written in full, and two 11-character
  // numbers still fit the buffer.
  std::snprintf(name, sizeof name, "%03d_%03d.png", static_cast<int>(level.worldNum), static_cast<int>(level.levelNum));
  return Get() / name;
}
