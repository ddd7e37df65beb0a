/*
 * Wraps the sound middleware in static calls: callers name an event, switch, state or parameter,
 * and it is forwarded to the audio engine. Forms without an emitter use the object of the live
 * Audio and do nothing while there is none; forms that take an emitter, and State, go through
 * regardless. Awake registers the instance and sends the stored volumes. The static entry points
 * first make sure the reset hook is installed, since any of them may be the first call.
 */
#include "platform/Audio.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace {

// %g drops trailing zeros, so a volume of 100 logs as "100" rather than "100.000000".
std::string FormatFloat(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

}  // namespace

void Audio::EnsureResetHook() {
  // The music memory is static: a fresh run of the engine starts with the music off.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::onReset.Subscribe([] {
    _instance = nullptr;
    _isMusicPlaying = false;
  });
}

void Audio::Awake() {
  EnsureResetHook();
  // Must precede the Rtpc calls below, which return early while _instance is null and would lose
  // the stored volumes.
  _instance = this;
  engine::AudioEngine::SetDefaultEmitter(&gameObject());
  Rtpc("rtpc_options_vol_music", engine::StoredSettings::GetFloat("music", 100));
  Rtpc("rtpc_options_vol_sfx", engine::StoredSettings::GetFloat("effects", 100));
}

void Audio::OnDestroy() {
  // Only the registered object clears the pointer; a newer Audio that has already taken over stays
  // registered.
  if (_instance == this) _instance = nullptr;
}

void Audio::Event(std::string_view eventName) {
  EnsureResetHook();
  if (!_instance) return;
  if (DEBUG_EVENTS) engine::Log("Event " + std::string(eventName), &_instance->gameObject());
  engine::AudioEngine::PostEvent(eventName, &_instance->gameObject());
}

void Audio::Event(std::string_view eventName, engine::GameObject* emitter) {
  EnsureResetHook();
  if (DEBUG_EVENTS) engine::Log("Event " + std::string(eventName), emitter);
  engine::AudioEngine::PostEvent(eventName, emitter);
}

void Audio::Switch(const std::string& switchGroup, const std::string& switchState) {
  EnsureResetHook();
  if (!_instance) return;
  if (DEBUG_SWITCH) engine::Log("Switch " + switchGroup + " = " + switchState);
  engine::AudioEngine::SetSwitch(switchGroup, switchState, &_instance->gameObject());
}

void Audio::Switch(const std::string& switchGroup, const std::string& switchState, engine::GameObject* emitter) {
  EnsureResetHook();
  if (DEBUG_SWITCH) engine::Log("Switch " + switchGroup + " = " + switchState);
  engine::AudioEngine::SetSwitch(switchGroup, switchState, emitter);
}

void Audio::State(const std::string& stateGroup, const std::string& state) {
  EnsureResetHook();
  if (DEBUG_STATE) engine::Log("State " + stateGroup + " = " + state);
  engine::AudioEngine::SetState(stateGroup, state);
}

void Audio::Rtpc(const std::string& rtpcName, float rtpcValue) {
  EnsureResetHook();
  if (!_instance) return;
  if (DEBUG_RTPC) engine::Log("RTPC " + rtpcName + " = " + FormatFloat(rtpcValue));
  engine::AudioEngine::SetRtpc(rtpcName, rtpcValue, &_instance->gameObject());
}

void Audio::SetMusic(bool turnOn) {
  EnsureResetHook();
  if (turnOn == _isMusicPlaying) return;
  Event(turnOn ? "ms_start" : "ms_stop");
  _isMusicPlaying = turnOn;
}
