#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "play/ProgressInfo.h"

// The progress document's text: compact JSON, keys in field order, every key written, floats in
// their shortest round-trip form with ".0" on whole numbers. The reader ignores unknown keys,
// gives missing keys (and nulls) their fresh values and refuses the whole document when a value
// has the wrong type, so a damaged document is never half read.
class ProgressJson {
 public:
  // A document larger than this is taken as damaged (a full game is a few tens of kilobytes).
  static constexpr std::size_t MAX_DOCUMENT_BYTES = 16u << 20;
  static constexpr std::size_t MAX_RECORDS = 100000;

  static std::string Write(const ProgressInfo& progress);
  // Nullopt, with `error` saying what is wrong, when the text is not a progress document.
  // A level that appears twice keeps one record holding the best of both (`warnings` tells).
  static std::optional<ProgressInfo> Read(std::string_view text, std::string* error = nullptr,
                                          std::string* warnings = nullptr);
};
