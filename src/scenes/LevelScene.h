#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "level/BlockType.h"
#include "level/LevelInfo.h"
#include "play/InSceneLevel.h"
#include "play/PlayType.h"
#include "scenes/MaskMaterial.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Canvas;
}
class MaskingCamera;

// The level scene: level play shows, hides and moves it on; this adds the scene's own parts: the
// bubble with its aiming rig, the spawner and stats, the level's screen (back, pause, timers), and
// it frames each new section and puts the iris on its start.
class LevelScene : public InSceneLevel {
 public:
  static constexpr float AREA_MARGIN = 0.25f;  // world units of backdrop shown around a level
  static constexpr float RESPAWN_TIME = 0.6f;  // game seconds between a death and the next spit
  static constexpr const char* LEVEL_MASK_TEXTURE = "LevelMask";

  // The material the level's snapshot goes to, under LEVEL_MASK_TEXTURE.
  static inline MaskMaterialPtr levelMask = std::make_shared<MaskMaterial>();

  // What the scene plays when it is started on its own (`mulloop --level`).
  static inline LevelInfo levelWhenAlone{1, 0};
  static inline PlayType playTypeWhenAlone = PlayType::story;
  // The developers' screenshot tour of every level (started alone only).
  static inline bool screenshotTour = false;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<MaskingCamera> maskingCamera;

  bool isShown() const { return instance == this; }
  // The world position of the first block of that type in the current section.
  std::optional<engine::Vector2> TilePosition(BlockType type) const;

  static void Build(engine::Scene&);
  static void BuildBase(engine::Scene&);

  void Awake() override;

 private:
  // The share of the screen's height the level's top controls take.
  float TopInsetShare() const;
  void FrameCamera();
  void MeasureArea();

  engine::Rect _area;  // the current section's cells, in world units

  engine::Subscription _onNewSection;
  engine::Subscription _onVisible;
  engine::Subscription _onInvisible;
};
