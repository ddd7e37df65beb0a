/*
 * Finds a level's par file by its world and level numbers and takes one checked count from it,
 * with each failure giving an empty result.
 */
#include "play/LevelPar.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Paths.h"
#include "level/LevelJson.h"

namespace LevelPar {

std::filesystem::path File(LevelInfo level) {
  return engine::Paths::AssetsDir() / "Solutions" / ("World" + LevelJson::ThreeDigits(level.worldNum)) /
         ("Level" + LevelJson::ThreeDigits(level.levelNum) + ".par.json");
}

std::optional<int> Shots(LevelInfo level) {
  if (level.worldNum < 0 || level.levelNum < 0) return std::nullopt;
  std::ifstream in(File(level), std::ios::binary);
  if (!in) return std::nullopt;
  // With exceptions off, broken text gives a discarded value, which is not an object and so ends
  // at the next check.
  nlohmann::json par = nlohmann::json::parse(in, nullptr, false);
  if (!par.is_object()) return std::nullopt;
  auto shots = par.find("shots");
  if (shots == par.end() || !shots->is_number_integer()) return std::nullopt;
  long long n = shots->get<long long>();
  if (n < 1 || n > 1000) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace LevelPar
