/*
 * Looks up a colour by key and world number in fixed tables. GetCurrent takes the world from the
 * current level and leaves the search to Get, which compares the keys one table after another.
 */
#include "scenes/WorldColors.h"

#include <algorithm>
#include <vector>

#include "play/CurrentLevel.h"
#include "scenes/TransitionTemplates.h"

using engine::Color;

namespace {

// The list needs at least one colour, because Get clamps to its last index and an empty list would
// make that -1.
struct Table {
  const char* key;
  std::vector<Color> colors;  // by world number
};

// World 0 is the developers' world; 1 to 5 the story, 6 its ending.
const std::vector<Table>& Tables() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const std::vector<Table> tables = {
      {TransitionTemplates::OUTSIDE_COLOR_KEY,
       {Color::FromRGB(0x2EC4B6), Color::FromRGB(0x2EC4B6), Color::FromRGB(0x7B5CD6), Color::FromRGB(0x3FA7D6),
        Color::FromRGB(0xF25F5C), Color::FromRGB(0x4CAF7A), Color::FromRGB(0xFF7A59)}},
      {TransitionTemplates::BLOB_COLOR_1_KEY,
       {Color::FromRGB(0xFF7A59), Color::FromRGB(0xFF7A59), Color::FromRGB(0xFFD166), Color::FromRGB(0xFF9F80),
        Color::FromRGB(0xFFD166), Color::FromRGB(0xFFB5A7), Color::FromRGB(0xFFD166)}},
      {TransitionTemplates::BLOB_COLOR_2_KEY,
       {Color::FromRGB(0xFFD166), Color::FromRGB(0xFFD166), Color::FromRGB(0x9ED8FF), Color::FromRGB(0x2EC4B6),
        Color::FromRGB(0x9ED8FF), Color::FromRGB(0xFFF1C9), Color::FromRGB(0x9ED8FF)}},
      {"backup",
       {Color::FromRGB(0xFFF8F0), Color::FromRGB(0xFFF8F0), Color::FromRGB(0xE9E1FF), Color::FromRGB(0xDDF3FF),
        Color::FromRGB(0xFFE6E5), Color::FromRGB(0xE3F7EA), Color::FromRGB(0xFFF8F0)}},
  };
  return tables;
}

}  // namespace

std::optional<Color> WorldColors::Get(const std::string& key, int worldNum) {
  for (const Table& t : Tables()) {
    if (key != t.key) continue;
    // With seven colours last is 6: world 9 gives index 6 and world -1 gives index 0.
    int last = static_cast<int>(t.colors.size()) - 1;
    return t.colors[static_cast<size_t>(std::clamp(worldNum, 0, last))];
  }
  return std::nullopt;
}

std::optional<Color> WorldColors::GetCurrent(const std::string& key) { return Get(key, CurrentLevel::levelInfo().worldNum); }
