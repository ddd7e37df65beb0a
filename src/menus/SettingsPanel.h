#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Toggle;
}  // namespace engine::ui

// The player's settings: music and effects volumes with their mute buttons, inverted aiming,
// vibration and the on-screen timers, the save slots, the language and the privacy policy.
// Every enabling shows the stored values again; every change is stored at once and takes effect
// at once (the volumes on the mixer's buses, the aiming on the running shot input, the language
// on every visible text).
class SettingsPanel : public engine::Behaviour {
 public:
  static constexpr float DEFAULT_VOLUME = 100;
  static constexpr float UNMUTE_VOLUME = 80;  // what unmuting restores when nothing was remembered
  static constexpr float WIDTH = 860;
  static constexpr float HEIGHT = 1250;
  static constexpr const char* MUSIC_RTPC = "rtpc_options_vol_music";
  static constexpr const char* EFFECTS_RTPC = "rtpc_options_vol_sfx";

  engine::Ref<engine::ui::Slider> musicSlider;
  engine::Ref<engine::ui::Slider> effectsSlider;
  engine::Ref<engine::ui::Button> musicButton;
  engine::Ref<engine::ui::Button> effectsButton;
  engine::Ref<engine::ui::Toggle> invertToggle;
  engine::Ref<engine::ui::Toggle> hapticToggle;
  engine::Ref<engine::ui::Toggle> timerToggle;  // may be absent
  engine::Ref<engine::ui::Button> backButton;   // may be absent
  engine::Ref<engine::ui::Button> playButton;   // may be absent: takes the focus
  // The icons on the mute buttons, showing whether the volume is off.
  engine::Ref<engine::ui::Image> musicIcon;
  engine::Ref<engine::ui::Image> effectsIcon;

  float savedMusicValue() const { return _savedMusicValue; }
  float savedEffectsValue() const { return _savedEffectsValue; }

  // Builds the whole panel (WIDTH × HEIGHT canvas units, its top at the parent's top centre)
  // into `parent`; the pause screen and the main menu's settings page both use it.
  static SettingsPanel* Build(engine::ui::RectTransform* parent);

  static void SetInvert(bool on);
  static void SetHaptics(bool on);
  // Developer buttons.
  static void ResetProgress();
  static void UnlockAll();

  void HandleMusicSlider(float value);
  void HandleEffectsSlider(float value);
  void HandleMusicButton();
  void HandleEffectsButton();
  void HandleInvertToggle(bool on);
  void HandleHapticToggle(bool on);
  void HandleTimerToggle(bool on);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowStoredValues();
  void Mute(engine::ui::Slider* slider, float& saved);
  void ShowMuteIcons();

  float _savedMusicValue = UNMUTE_VOLUME;
  float _savedEffectsValue = UNMUTE_VOLUME;
  std::vector<engine::Subscription> _subscriptions;
};
