#pragma once
#include <string>
#include <vector>

namespace engine {

// The named sorting layers, drawn in list order (first at the back). "Default" is always there.
class SortingLayers {
 public:
  static const std::vector<std::string>& names();
  // Replaces the list; "Default" is appended when missing. Duplicates keep their first place.
  static void Configure(const std::vector<std::string>& names);
  // Back to Background, Default, Foreground, UI.
  static void ResetToDefaults();
  // Position of a layer in the drawing order; unknown names count as "Default" (with one warning).
  static int IndexOf(const std::string& name);
  static bool Exists(const std::string& name);
  static int defaultIndex();
};

}  // namespace engine
