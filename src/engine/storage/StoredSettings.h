#pragma once
#include <string>

namespace engine {

// The persistent key-value store (PlayerPrefs): one JSON object in UserDataDir()/settings.json.
// Each value's JSON type says what it is: an integer is an int, a number written with a point or
// an exponent is a float, a string is a string; reading a key as another type gives the default.
// The file is read on first use and every change is written through at once, atomically, to the
// file it was read from. A damaged file (a bad byte, nesting too deep to write back) is copied
// aside as "settings.json.corrupt" before anything replaces it, and every key that can still be
// read from it is kept; when no copy can be made the file is never overwritten.
class StoredSettings {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes changes that an earlier write could not store; true when the file is up to date.
  static bool Save();
  // Forgets the in-memory copy; the next access reads the file of the then user data dir.
  static void Reload();
  // Every key and value as one compact JSON object (keys sorted), as the file would hold them.
  static std::string AllAsJson();

  static constexpr const char* FILE_NAME = "settings.json";
};

}  // namespace engine
