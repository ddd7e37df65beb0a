#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

// The one door to the sound middleware: events, parameters, switches, states and the music
// switch. Lives on a persistent object, which is the default emitter.
class Audio : public engine::Behaviour {
 public:
  // Diagnostic lines per kind of call; off in the shipped game (tests turn them on).
  static inline bool DEBUG_EVENTS = false;
  static inline bool DEBUG_RTPC = false;
  static inline bool DEBUG_SWITCH = false;
  static inline bool DEBUG_STATE = false;

  // Dropped when no Audio exists.
  static void Event(std::string_view eventName);
  // Works without an Audio: the object carries its own sound position.
  static void Event(std::string_view eventName, engine::GameObject* emitter);
  static void Switch(const std::string& switchGroup, const std::string& switchState);
  static void Switch(const std::string& switchGroup, const std::string& switchState, engine::GameObject* emitter);
  static void State(const std::string& stateGroup, const std::string& state);
  static void Rtpc(const std::string& rtpcName, float rtpcValue);
  // Posts "ms_start"/"ms_stop" only when the wish changes.
  static void SetMusic(bool turnOn);

  static Audio* instance() { return _instance; }
  static bool isMusicPlaying() { return _isMusicPlaying; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static void EnsureResetHook();

  static inline Audio* _instance = nullptr;
  static inline bool _isMusicPlaying = false;
};
