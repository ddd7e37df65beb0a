/*
 * Holds the player's assist settings and moves them between stored settings, JSON and the running
 * game. Load and Store both end in Set, the one place here that makes settings current, passes
 * them to the text and tween scales and tells the listeners. ToJson and FromJson only convert and
 * leave the current settings alone.
 */
#include "play/Assists.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/storage/StoredSettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace {
bool ValidTextSize(int size) { return std::find(std::begin(Assists::TEXT_SIZES), std::end(Assists::TEXT_SIZES), size) != std::end(Assists::TEXT_SIZES); }
}  // namespace

void Assists::Set(const AssistSettings& settings) {
  _current = settings;
  // A size outside TEXT_SIZES becomes 100, which gives a scale of 1.0 below.
  if (!ValidTextSize(_current.textSize)) _current.textSize = 100;
  engine::ui::Text::sizeScale = static_cast<float>(_current.textSize) / 100.0f;
  engine::Tween::shakeScale = EffectFactor();
  // Raised last, so listeners find the new settings and scales in place.
  OnChanged.Raise();
}

void Assists::Load() {
  using engine::StoredSettings;
  AssistSettings s;
  // Only a stored 1 means on; a missing key or another number means off.
  s.slowMotion = StoredSettings::GetInt(SLOW_MOTION_KEY, 0) == 1;
  s.longPreview = StoredSettings::GetInt(LONG_PREVIEW_KEY, 0) == 1;
  s.calmEffects = StoredSettings::GetInt(CALM_EFFECTS_KEY, 0) == 1;
  s.textSize = StoredSettings::GetInt(TEXT_SIZE_KEY, 100);
  s.highContrast = StoredSettings::GetInt(HIGH_CONTRAST_KEY, 0) == 1;
  Set(s);
}

void Assists::Store(const AssistSettings& settings) {
  using engine::StoredSettings;
  StoredSettings::SetInt(SLOW_MOTION_KEY, settings.slowMotion ? 1 : 0);
  StoredSettings::SetInt(LONG_PREVIEW_KEY, settings.longPreview ? 1 : 0);
  StoredSettings::SetInt(CALM_EFFECTS_KEY, settings.calmEffects ? 1 : 0);
  StoredSettings::SetInt(TEXT_SIZE_KEY, settings.textSize);
  StoredSettings::SetInt(HIGH_CONTRAST_KEY, settings.highContrast ? 1 : 0);
  // The size is stored as given, but Load also passes through Set, so an unlisted one becomes 100
  // there too.
  Set(settings);
}

std::string Assists::ToJson(const AssistSettings& s) {
  nlohmann::ordered_json j = {{"slowMotion", s.slowMotion},
                              {"longPreview", s.longPreview},
                              {"calmEffects", s.calmEffects},
                              {"textSize", s.textSize},
                              {"highContrast", s.highContrast}};
  return j.dump();
}

// Stricter than Load: one value of the wrong type or an unlisted size rejects the whole text.
// {"slowMotion": 1} gives none, since 1 is not a boolean, while {} gives the defaults.
std::optional<AssistSettings> Assists::FromJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  AssistSettings s;
  // A missing key succeeds and leaves the default untouched; false means the key has a wrong type.
  auto flag = [&j](const char* key, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return false;
    out = j[key].get<bool>();
    return true;
  };
  if (!flag("slowMotion", s.slowMotion) || !flag("longPreview", s.longPreview) || !flag("calmEffects", s.calmEffects) ||
      !flag("highContrast", s.highContrast))
    return std::nullopt;
  if (j.contains("textSize")) {
    if (!j["textSize"].is_number_integer() || !ValidTextSize(j["textSize"].get<int>())) return std::nullopt;
    s.textSize = j["textSize"].get<int>();
  }
  return s;
}
