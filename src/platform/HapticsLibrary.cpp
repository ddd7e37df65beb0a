/*
 * Turns a haptic cue into a rumble of fixed strength and length on the last active controller.
 * Play validates the kind, records it, looks up its pulse and sends that to both motors if the
 * controller is a joystick that can vibrate. The records return to their start values on an engine
 * reset.
 */
#include "platform/HapticsLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputMap.h"

void HapticsLibrary::EnsureResetHook() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::onReset.Subscribe([] {
    _cuesReceived = 0;
    _lastCue = MyHapticTypes::None;
  });
}

HapticsLibrary::Pulse HapticsLibrary::PulseFor(MyHapticTypes kind) {
  switch (kind) {
    case MyHapticTypes::Selection: return {0.08f, 0.04f};
    case MyHapticTypes::Success: return {0.3f, 0.15f};
    case MyHapticTypes::Warning: return {0.4f, 0.18f};
    case MyHapticTypes::Failure: return {0.6f, 0.3f};
    case MyHapticTypes::LightImpact: return {0.15f, 0.06f};
    case MyHapticTypes::MediumImpact: return {0.4f, 0.12f};
    case MyHapticTypes::HeavyImpact: return {0.8f, 0.2f};
    case MyHapticTypes::None: break;
  }
  return {0, 0};
}

void HapticsLibrary::Play(MyHapticTypes kind, bool allowFallback) {
  (void)allowFallback;  // a controller's rumble is all there is; nothing plainer to fall back to
  EnsureResetHook();
  if (!IsValidHapticType(kind)) {
    engine::LogError("Haptic kind out of range");
    return;
  }
  // Recorded before the pulse and controller checks, so cues count even when nothing can rumble,
  // None included.
  ++_cuesReceived;
  _lastCue = kind;
  Pulse pulse = PulseFor(kind);
  if (pulse.level <= 0) return;
  engine::ControllerPtr c = engine::InputMap::lastActiveController();
  if (!c || c->type() != engine::ControllerType::joystick || !c->supportsVibration()) return;
  c->SetVibrationBothMotors(pulse.level, pulse.seconds);
}
