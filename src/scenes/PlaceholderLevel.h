#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/BlockType.h"
#include "level/LevelInfo.h"
#include "scenes/InScene.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Canvas;
}
class Hole;
class LevelGenerator;
struct SceneSO;

// Stands in for the level scene until level play exists: builds the current level with the level
// generator, frames it, uncovers the screen and opens the iris on the start block. "Finish" closes
// the iris on the goal and opens the completion screen. It loads the level's base scene under
// itself, as the level scene does.
class PlaceholderLevel : public InScene {
 public:
  engine::Ref<LevelGenerator> levelGenerator;
  engine::Ref<Hole> hole;
  engine::Ref<engine::ui::Canvas> canvas;
  const SceneSO* baseScene = nullptr;
  const SceneSO* completeLevelScene = nullptr;

  bool isShown() const { return _shown; }
  bool isFinishing() const { return _finishing; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Finish();
  // The world position of the first block of that type in the current section.
  std::optional<engine::Vector2> TilePosition(BlockType type) const;

  static void Build(engine::Scene&);
  static void BuildBase(engine::Scene&);

  void Awake() override;

 private:
  engine::Sequence ShowCr();
  engine::Sequence HideCr();
  engine::Sequence FinishCr();
  void FrameCamera();

  bool _shown = false;
  bool _finishing = false;
};
