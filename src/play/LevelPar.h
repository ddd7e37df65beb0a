#pragma once
#include <filesystem>
#include <optional>

#include "level/LevelInfo.h"

// A story level's par: the fewest shots the shot solver found, shipped beside the level's
// solutions as Solutions/WorldNNN/LevelNNN.par.json. Levels without one (custom levels, the
// development world) have no par.
namespace LevelPar {
std::filesystem::path File(LevelInfo level);
// The par's shots, or nothing when the file is missing, unreadable or holds no positive count.
std::optional<int> Shots(LevelInfo level);
}  // namespace LevelPar
