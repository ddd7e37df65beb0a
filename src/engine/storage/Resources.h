#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Read-only packaged assets under Paths::AssetsDir(), addressed by '/'-separated paths without
// extension ("Blueprints/World000/worldInfo"). Missing assets give nullopt or an empty list and
// log nothing: callers report their own messages.
class Resources {
 public:
  // The file for an asset path: a file with exactly that name, else the file in that directory
  // whose name without extension matches, preferring `preferredExtensions` in order (".png" or
  // "png"), then extensions in byte order.
  static std::optional<std::filesystem::path> Find(
      const std::string& pathNoExt, std::initializer_list<std::string_view> preferredExtensions = {});
  static std::optional<std::string> LoadText(const std::string& pathNoExt);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& pathNoExt);
  static bool Exists(const std::string& pathNoExt);

  // Asset paths (without extension, relative to the assets dir) of the files directly in `dir`,
  // in byte order, each name once even when it comes with several extensions.
  static std::vector<std::string> List(const std::string& dir);
  // Names with their extensions ("Blueprint003.json.bak") of the files directly in `dir`, in
  // byte order; for readers that must tell "a.json" from "a.json.bak" or "a.txt".
  static std::vector<std::string> ListFileNames(const std::string& dir);
  // Names of the subdirectories of `dir`, in byte order.
  static std::vector<std::string> ListDirectories(const std::string& dir);
};

}  // namespace engine
