#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"

class Blueprint;

// The three level file formats: compact JSON, keys in field order, every key written, 32-bit
// floats in their shortest round-trip form. Readers ignore unknown keys, give missing keys (and
// nulls) their zero values and refuse values of the wrong type.
class LevelJson {
 public:
  // Limits that keep a broken or hostile file from taking the game down with it.
  static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
  static constexpr std::size_t MAX_TILES = 20000;
  static constexpr std::size_t MAX_BACKGROUND_ELEMENTS = 10000;
  static constexpr std::size_t MAX_BLOCKED_DIRECTIONS = 64;
  // Positions further out than this (world units) are taken as corrupt.
  static constexpr float MAX_COORDINATE = 1'000'000.0f;

  // Shortest text that reads back as the same float, with ".0" on whole numbers ("0.0", "3.5",
  // "-4.5", "0.1", "1e+20"). Nullopt for NaN and infinities, which JSON cannot carry.
  static std::optional<std::string> FormatFloat(float value);
  // Text of at least three digits, zero-padded after the sign ("007", "123", "1234", "-007").
  static std::string ThreeDigits(long long value);

  // Nullopt, with `error` set, when the record holds a value that JSON cannot carry.
  static std::optional<std::string> Write(const Blueprint& blueprint, std::string* error = nullptr);
  static std::string Write(const WorldInfo& worldInfo);
  static std::string Write(const WorldPackInfo& worldPackInfo);

  // Null/nullopt with `error` set when the text is not a record of that kind. Tiles whose block
  // kind is out of range are kept with that number (and written back with it), each with a line
  // in `warnings`; play builds nothing for them.
  static std::shared_ptr<Blueprint> ReadBlueprint(std::string_view text, std::string* error = nullptr,
                                                  std::vector<std::string>* warnings = nullptr);
  static std::optional<WorldInfo> ReadWorldInfo(std::string_view text, std::string* error = nullptr);
  static std::optional<WorldPackInfo> ReadWorldPackInfo(std::string_view text,
                                                        std::string* error = nullptr);
};
