/*
 * Supplies the level number and total progress to localized texts, reading both through function
 * hooks. While a hook is unset its parameter counts as unknown.
 */
#include "platform/MyLocalizationManager.h"

#include <cmath>

#include "platform/LocalizationManager.h"

void MyLocalizationManager::Awake() {
  LocalizationManager::ConnectUi();
  LocalizationManager::AddParamsProvider(this);
  // Comes last, so the texts looked up now already have the translator and this provider.
  LocalizationManager::LocalizeAll();
}

void MyLocalizationManager::OnDestroy() {
  _relocalizeOn.clear();
  LocalizationManager::RemoveParamsProvider(this);
}

void MyLocalizationManager::Relocalize() { LocalizationManager::LocalizeAll(); }

std::string MyLocalizationManager::FormatProgress(float fraction) {
  float percent = fraction * 100.0f;
  // Negative, infinite and NaN values show as 0; 0.456 gives "46".
  if (!std::isfinite(percent) || percent < 0) percent = 0;
  return std::to_string(std::lround(percent));
}

std::optional<std::string> MyLocalizationManager::GetParameterValue(const std::string& paramName) {
  if (paramName == "LEVEL_NUM") {
    if (!currentLevelNum) return std::nullopt;
    return std::to_string(currentLevelNum() + 1);
  }
  if (paramName == "PROGRESS") {
    if (!totalPercentage) return std::nullopt;
    return FormatProgress(totalPercentage());
  }
  return std::nullopt;
}
