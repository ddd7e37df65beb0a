#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}
class StatsCard;
class StatsScroll;

// The statistics page: one card per tracked world of the current slice whose every level is
// completed, in the registry's order, and the lock card while there is none. Redrawn whenever the
// main menu is shown (its scene stays loaded, hidden, while a level is played), whenever it is
// enabled and, while enabled, whenever the save slot changes.
class StatsSpawner : public engine::Behaviour {
 public:
  static constexpr float CARD_SPACING = 40;

  std::function<StatsCard*(engine::ui::RectTransform* parent)> cardTemplate;
  engine::Ref<engine::ui::RectTransform> cardsParent;
  engine::Ref<engine::GameObject> lockCard;
  engine::Ref<StatsScroll> scroll;

  const std::vector<engine::Ref<StatsCard>>& statsCards() const { return _statsCards; }
  void Draw();

  // The whole page (the overall progress, the scrolling cards, the lock card) built into
  // `parent`, filling it; the main menu's statistics page places it.
  static StatsSpawner* Build(engine::ui::RectTransform* parent);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _onMenuVisible;
  std::vector<engine::Ref<StatsCard>> _statsCards;
  engine::Subscription _onChangeSaveFile;
};
