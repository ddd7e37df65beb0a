#pragma once
#include <chrono>
#include <cstdint>

// Timestamps as stored in level files: 100 ns ticks since 00:00:00 on 1 January of year 1, UTC.
class Ticks {
 public:
  static constexpr std::int64_t PER_SECOND = 10'000'000;
  // 1 January 1970 in ticks.
  static constexpr std::int64_t UNIX_EPOCH = 621'355'968'000'000'000;

  static std::int64_t Now() {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, PER_SECOND>>;
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UNIX_EPOCH + std::chrono::duration_cast<Tick>(sinceEpoch).count();
  }
};
