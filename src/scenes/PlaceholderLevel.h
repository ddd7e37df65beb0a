#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/BlockType.h"
#include "level/LevelInfo.h"
#include "play/InSceneLevel.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Canvas;
}
class Hole;
class LevelGenerator;
struct SceneSO;

// The level scene: level play shows, hides and moves it on; on top of that it frames the built
// level and offers "Finish", which stands in for reaching the goal until levels can be played
// through: it closes the iris on the goal and opens the completion screen.
class PlaceholderLevel : public InSceneLevel {
 public:
  engine::Ref<engine::ui::Canvas> canvas;

  bool isShown() const { return instance == this; }
  bool isFinishing() const { return _finishing; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Finish();
  // The world position of the first block of that type in the current section.
  std::optional<engine::Vector2> TilePosition(BlockType type) const;

  static void Build(engine::Scene&);
  static void BuildBase(engine::Scene&);

  void Awake() override;

 private:
  engine::Sequence FinishCr();
  void FrameCamera();

  bool _finishing = false;
  engine::Subscription _onNewSection;
  engine::Subscription _onVisible;
  engine::Subscription _onInvisible;
};
