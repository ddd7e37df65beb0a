#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"

// Help for players who need it, all off by default and kept in the stored settings: stronger
// slow motion while aiming, a longer path preview, calmer shakes and flashes, larger UI texts,
// outlined hazards.
// None touches the physics: the slow motion only stretches game time (the
// physics step stays the one slow motion always uses), the preview only draws further.
// A recorded level keeps the assists it was played with and replays with them.
struct AssistSettings {
  bool slowMotion = false;
  bool longPreview = false;
  bool calmEffects = false;
  int textSize = 100;  // percent, one of Assists::TEXT_SIZES
  bool highContrast = false;  // hazards outlined

  bool anyOn() const { return *this != AssistSettings{}; }
  bool operator==(const AssistSettings&) const = default;
};

class Assists {
 public:
  // Stored settings: ints, 1 for on; textSize in percent.
  static constexpr const char* SLOW_MOTION_KEY = "assistSlowMotion";
  static constexpr const char* LONG_PREVIEW_KEY = "assistLongPreview";
  static constexpr const char* CALM_EFFECTS_KEY = "assistCalmEffects";
  static constexpr const char* TEXT_SIZE_KEY = "textSize";
  static constexpr const char* HIGH_CONTRAST_KEY = "assistHighContrast";

  // The aiming slow motion's time scale is multiplied by this (0.25 becomes 0.1).
  static constexpr float SLOW_MOTION_FACTOR = 0.4f;
  // The preview's length is multiplied by this.
  static constexpr float PREVIEW_FACTOR = 2.0f;
  // Shake amplitudes and flash brightness are multiplied by this.
  static constexpr float CALM_FACTOR = 0.25f;
  static constexpr int TEXT_SIZES[] = {100, 125, 150};

  static const AssistSettings& current() { return _current; }
  // Puts the assists in force (UI text size, shakes) and tells whoever shows them.
  static void Set(const AssistSettings& settings);
  // Reads them from the stored settings; out-of-range values read as off.
  static void Load();
  // Stores and sets them.
  static void Store(const AssistSettings& settings);

  static float AimTimeScaleFactor() { return _current.slowMotion ? SLOW_MOTION_FACTOR : 1.0f; }
  static float PreviewFactor() { return _current.longPreview ? PREVIEW_FACTOR : 1.0f; }
  static float EffectFactor() { return _current.calmEffects ? CALM_FACTOR : 1.0f; }

  // The compact form a replay keeps ({"slowMotion":true,...}); nothing for a bad one.
  static std::string ToJson(const AssistSettings& settings);
  static std::optional<AssistSettings> FromJson(const std::string& text);

  static inline engine::Event<> OnChanged;

 private:
  static inline AssistSettings _current;
};
