/*
 * Keeps one shared, ordered list of layer names and finds a layer's position by linear search.
 * Configure replaces the whole list, so indices obtained earlier may then point at other layers.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
const std::vector<std::string> DEFAULT_LAYERS = {"Background", "Default", "Foreground", "UI"};
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers = DEFAULT_LAYERS;
  return layers;
}
std::set<std::string>& Warned() {
  static std::set<std::string> warned;
  return warned;
}
}  // namespace

const std::vector<std::string>& SortingLayers::names() { return Layers(); }

void SortingLayers::Configure(const std::vector<std::string>& names) {
  std::vector<std::string> list;
  for (auto& n : names)
    if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
  // Lets defaultIndex rely on finding a match: {"A", "B", "A"} becomes A, B, Default, with default
  // index 2.
  if (std::find(list.begin(), list.end(), "Default") == list.end()) list.push_back("Default");
  Layers() = std::move(list);
  // Forgets past warnings, so a name still unknown under the new list is reported once more.
  Warned().clear();
}

void SortingLayers::ResetToDefaults() { Configure(DEFAULT_LAYERS); }

int SortingLayers::IndexOf(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  // insert() reports true only for a new name, so repeated lookups log once.
  if (Warned().insert(name).second) LogWarning("Unknown sorting layer '" + name + "'; drawing it in Default");
  return defaultIndex();
}

bool SortingLayers::Exists(const std::string& name) {
  auto& l = Layers();
  return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayers::defaultIndex() {
  auto& l = Layers();
  return static_cast<int>(std::find(l.begin(), l.end(), "Default") - l.begin());
}

}  // namespace engine
