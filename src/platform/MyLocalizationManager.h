#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "platform/LocalizationParamsProvider.h"

// The game's parameters in localized texts: "LEVEL_NUM" (the current level, counted from 1) and
// "PROGRESS" (the total progress as a whole percentage, without a sign). Lives in the root scene;
// it also lends the translations to the UI, and has every text looked up again on the events it
// is told of (the current level, the progress, the save slot), so no text shows an old value.
class MyLocalizationManager : public engine::Behaviour, public LocalizationParamsProvider {
 public:
  // Where the values come from; the root scene points them at the current level and the progress.
  static inline std::function<int()> currentLevelNum;      // 0-based
  static inline std::function<float()> totalPercentage;    // a fraction, 0 .. 1.1

  void Awake() override;
  void OnDestroy() override;
  std::optional<std::string> GetParameterValue(const std::string& paramName) override;

  static std::string FormatProgress(float fraction);

  // Every localized text is looked up again whenever the event is raised, while this lives.
  template <typename... Args>
  void RelocalizeOn(engine::Event<Args...>& e) {
    _relocalizeOn.emplace_back(e, [](Args...) { Relocalize(); });
  }

 private:
  static void Relocalize();
  std::vector<engine::Subscription> _relocalizeOn;
};
