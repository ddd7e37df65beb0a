/*
 * Answers whether the device counts as a television, asking once and keeping the result in isTv. A
 * query that throws is logged and stored as false, so it is not tried again until ForgetAnswer
 * clears the result.
 */
#include "platform/AndroidTvChecker.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"

bool AndroidTvChecker::QueryPlatform() {
  ++_platformQueries;
  // Desktop builds have no package manager to ask; a tester can still pose as a television.
  if (pretendTv) return true;
  const char* pretend = std::getenv("MULLOOP_PRETEND_TV");
  if (!pretend || !*pretend) return false;
  std::string value = pretend;
  if (value == "1" || value == "true") return true;
  if (value == "0" || value == "false") return false;
  // Caught in IsAndroidOrFireTv, so a value such as "yes" ends as a logged error and the answer
  // false.
  throw std::invalid_argument("MULLOOP_PRETEND_TV must be 0 or 1, not \"" + value + "\"");
}

bool AndroidTvChecker::IsAndroidOrFireTv() {
  // Tests for a stored answer, not for its value: a stored false also skips the query.
  if (isTv.has_value()) return *isTv;
  try {
    isTv = QueryPlatform();
  } catch (const std::exception& e) {
    engine::LogError(std::string("Couldn't Retrieve IsAndroidOrFireTv ") + e.what());
    isTv = false;
  }
  return *isTv;
}

void AndroidTvChecker::ForgetAnswer() {
  isTv.reset();
  _platformQueries = 0;
}
