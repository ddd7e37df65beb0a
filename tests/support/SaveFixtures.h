#pragma once
#include <nlohmann/json.hpp>

// Stored settings of a player past the first level, so that Play opens the level selection
// instead of sending them straight into (1, 0).
inline nlohmann::json PastTheFirstLevel() {
  nlohmann::json won = {{"isCompleted", true}, {"time", 5.0}, {"realtime", 6.0},
                        {"jumps", 2},          {"gems", {true, false, false}}, {"superGem", false}};
  nlohmann::json doc = {{"progresses", {{{"levelInfo", {{"worldNum", 1}, {"levelNum", 0}}}, {"levelStats", won}, {"levelStatsChallenge", won}}}},
                        {"currentLevel", {{"worldNum", 1}, {"levelNum", 1}}}};
  return {{"Progress", doc.dump()}};
}
