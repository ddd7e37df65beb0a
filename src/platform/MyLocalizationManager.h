#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/LocalizationParamsProvider.h"

// The game's parameters in localized texts: "LEVEL_NUM" (the current level, counted from 1) and
// "PROGRESS" (the total progress as a whole percentage, without a sign).
class MyLocalizationManager : public engine::Behaviour, public LocalizationParamsProvider {
 public:
  // Where the values come from; the level flow and the progress store set these.
  static inline std::function<int()> currentLevelNum;      // 0-based
  static inline std::function<float()> totalPercentage;    // a fraction, 0 .. 1.1

  void Awake() override;
  void OnDestroy() override;
  std::optional<std::string> GetParameterValue(const std::string& paramName) override;

  static std::string FormatProgress(float fraction);
};
