#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "play/ProgressInfo.h"

// The progress document's text: compact JSON, keys in field order, every key written, floats in
// their shortest round-trip form with ".0" on whole numbers. The reader ignores unknown keys and
// gives missing keys (and nulls) their fresh values. Text that is not a progress document at all
// is refused; otherwise it is read record by record: a record holding a value of the wrong type
// is left out whole (never half read) and named, and every good record is kept.
class ProgressJson {
 public:
  // A document larger than this is taken as damaged (a full game is a few tens of kilobytes).
  static constexpr std::size_t MAX_DOCUMENT_BYTES = 16u << 20;
  static constexpr std::size_t MAX_RECORDS = 100000;
  // A document is four levels deep; far deeper nesting is damage, refused before parsing.
  static constexpr int MAX_DEPTH = 16;

  static std::string Write(const ProgressInfo& progress);
  // Nullopt, with `error` saying what is wrong, when the text is not a progress document. Records
  // left out and a level that appears twice (kept once, holding the best of both) are told in
  // `warnings`, one line each; `leftOut` counts the values lost (records and the current level).
  static std::optional<ProgressInfo> Read(std::string_view text, std::string* error = nullptr,
                                          std::string* warnings = nullptr,
                                          std::size_t* leftOut = nullptr);
};
