#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class RectTransform;
}
class LevelButtonSpawner;
class SwipeWorlds;

// The row of world pages of the level selection: which worlds get a page, and rebuilding them
// all (a few pages per frame) every time the selection is shown.
class WorldButtonSpawner : public engine::Behaviour {
 public:
  static inline engine::Event<> OnDidRedraw;

  // Builds one world page under the row (the page template).
  std::function<LevelButtonSpawner*(engine::ui::RectTransform* row)> worldButtonPrefab;
  engine::Ref<SwipeWorlds> swipeWorlds;
  int spawnRate = 5;

  engine::SequenceHandle Redraw();
  LevelButtonSpawner* GetLevelButtonSpawner(int worldNum) const;
  // The page's place in the row, -1 when the world has no page.
  int PageIndexOf(int worldNum) const;
  int pageCount() const { return static_cast<int>(_levelButtonSpawners.size()); }
  const std::vector<engine::Ref<LevelButtonSpawner>>& pages() const { return _levelButtonSpawners; }
  // The worlds that get a page, in slice order.
  static std::vector<int> WorldsToShow();

  void LateUpdate() override;

 private:
  engine::Sequence RedrawCr();
  void Layout();

  std::vector<engine::Ref<LevelButtonSpawner>> _levelButtonSpawners;
  std::vector<engine::Ref<engine::GameObject>> _pageObjects;
};
