/*
 * Filters haptic cues by the player's setting and by time, then hands accepted ones to
 * HapticsLibrary. Afterwards some kinds also set a rumble on the controller of player 0, provided
 * that player exists and has a joystick.
 */
#include "platform/HapticsManager.h"

#include "engine/core/Time.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/storage/StoredSettings.h"
#include "platform/HapticsLibrary.h"

void HapticsManager::Awake() {
  instance = this;
  enableHaptics = engine::StoredSettings::GetInt("haptics", 0);
}

void HapticsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void HapticsManager::Haptic(MyHapticTypes hapticType) {
  if (enableHaptics != 1) return;
  float now = engine::Time::unscaledTime;
  // With 0.1 s, a Selection 0.05 s after an accepted Selection is dropped, while another kind
  // passes. Dropped cues do not move lastHapticTime, so a steady stream still plays at intervals.
  if (hapticType == lastHapticType && now - lastHapticTime < ignoreTime) return;
  lastHapticType = hapticType;
  lastHapticTime = now;
  HapticsLibrary::Play(hapticType, false);

  // A pad in the player's hands gets its own short rumble for the light and medium knocks.
  if (engine::InputMap::playerCount() < 1) return;
  engine::InputPlayer* player = engine::InputMap::GetPlayer(0);
  if (!player || player->joystickCount() < 1) return;
  engine::ControllerPtr controller = player->lastActiveController();
  if (!controller || controller->type() != engine::ControllerType::joystick) return;
  switch (hapticType) {
    case MyHapticTypes::MediumImpact:
      // Ends a rumble that Play may just have started on this same controller before setting the
      // new one.
      controller->StopVibration();
      controller->SetVibrationBothMotors(0.5f, 0.2f);
      break;
    case MyHapticTypes::LightImpact:
    case MyHapticTypes::Selection:
      controller->StopVibration();
      controller->SetVibrationBothMotors(0.1f, 0.1f);
      break;
    default: break;
  }
}
