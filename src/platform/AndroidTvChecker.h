#pragma once
#include <optional>
#include <string>

// Whether the device is an Android television box (which makes the game landscape). Asked of the
// platform once per run. Off Android there is no such box, unless a tester asks to pretend:
// pretendTv, or the environment variable MULLOOP_PRETEND_TV=1.
class AndroidTvChecker {
 public:
  static inline std::optional<bool> isTv;
  static inline bool pretendTv = false;

  static bool IsAndroidOrFireTv();

  // How many times the platform itself was asked (once per run, by design).
  static int platformQueries() { return _platformQueries; }
  // Forgets the answer, for tests that pose as another device.
  static void ForgetAnswer();

 private:
  static bool QueryPlatform();
  static inline int _platformQueries = 0;
};
