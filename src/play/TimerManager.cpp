/*
 * Keeps two stopwatches as static state and works out a reading from the clock whenever one is
 * asked for, so nothing is counted per frame. The level timer starts again from zero at each
 * start, while the global timer adds up its runs across pauses. The stored switch is read at first
 * use and does not gate the stopwatches, which run whether it is on or off. The formatters touch
 * no timer state.
 */
#include "play/TimerManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "play/SettingsKeys.h"

namespace {

// Beyond this the hundredths no longer fit an int; no real play time comes near it (115 days).
constexpr float LONGEST_TIME = 10000000.0f;

// Negative, NaN and absurd values would print as garbage; show them as the nearest sane time.
float Displayable(float t) {
  // Written as a negation because comparisons with NaN are false, so NaN takes this branch too.
  if (!(t > 0)) return 0;
  return t < LONGEST_TIME ? t : LONGEST_TIME;
}

}  // namespace

float TimerManager::Now() { return engine::Time::unscaledTime; }

void TimerManager::Init() {
  _initialised = true;
  _enableTimer =
      engine::StoredSettings::GetInt(SettingsKeys::TIMER, SettingsKeys::TIMER_DEFAULT) == 1;
}

bool TimerManager::enableTimer() {
  if (!_initialised) Init();
  return _enableTimer;
}

void TimerManager::SetEnabled(bool setOn) {
  // Counts as read, so a first enableTimer() after this keeps the value set here instead of
  // running Init.
  _initialised = true;
  _enableTimer = setOn;
  engine::StoredSettings::SetInt(SettingsKeys::TIMER, setOn ? 1 : 0);
  if (setOn) {
    // Only the stopped values: a running level timer keeps counting from its start.
    _savedLevelTime = 0;
    // A running global timer keeps its current run: 30 s accumulated plus 5 s running drops from
    // 35 to 5, not to 0.
    _accumulatedGlobalTime = 0;
  }
  // Raised last, so a handler that asks for the switch or the times gets the new state.
  OnChangeEnabled.Raise(setOn);
}

void TimerManager::StartLevelTimer() {
  _levelStartTime = Now();
  _levelTimerPaused = false;
}

void TimerManager::StopLevelTimer() {
  _savedLevelTime = Now() - _levelStartTime;
  _levelTimerPaused = true;
}

void TimerManager::RestartTimer() {
  _savedLevelTime = 0;
  _levelStartTime = Now();
  _levelTimerPaused = true;
  _lastGlobalStartTime = Now();
  _accumulatedGlobalTime = 0;
  _globalTimerPaused = true;
}

void TimerManager::PauseGlobalTimer() {
  // Without this a second pause would add the same run again: started at 10, paused at 15 adds 5,
  // and another pause at 20 would add 10 more.
  if (_globalTimerPaused) return;
  _accumulatedGlobalTime += Now() - _lastGlobalStartTime;
  _globalTimerPaused = true;
}

void TimerManager::UnpauseGlobalTimer() {
  // A second unpause would move the start forward and lose the run so far.
  if (!_globalTimerPaused) return;
  _lastGlobalStartTime = Now();
  _globalTimerPaused = false;
}

float TimerManager::globalTimer() {
  return _globalTimerPaused ? _accumulatedGlobalTime
                            : _accumulatedGlobalTime + Now() - _lastGlobalStartTime;
}

float TimerManager::levelTimer() {
  return _levelTimerPaused ? _savedLevelTime : Now() - _levelStartTime;
}

std::string TimerManager::TimeToStringShort(float t) {
  t = Displayable(t);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d", static_cast<int>(t),
                static_cast<int>(t * 100.0f) % 100);
  return text;
}

std::string TimerManager::TimeToStringLong(float t) {
  t = Displayable(t);
  char text[40];
  // Minutes do not roll over into hours: 3725.25 s gives 62, 5 and 25, so "62:05.25".
  std::snprintf(text, sizeof text, "%02d:%02d.%02d", static_cast<int>(t / 60.0f),
                static_cast<int>(t) % 60, static_cast<int>(t * 100.0f) % 100);
  return text;
}

void TimerManager::Reset() {
  _initialised = false;
  _enableTimer = false;
  _levelStartTime = 0;
  _savedLevelTime = 0;
  _levelTimerPaused = true;
  _lastGlobalStartTime = 0;
  _accumulatedGlobalTime = 0;
  _globalTimerPaused = true;
}
