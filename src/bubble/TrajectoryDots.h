#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {
class LineRenderer;
}

// Draws the preview line of the same object as a row of round dots, evenly spaced along its
// length, sized by the line's width and tinted by its colours. The dots creep forward along the
// path (in unscaled time, so they keep moving in slow motion), which shows the direction of flight.
class TrajectoryDots : public engine::Renderer {
 public:
  float spacing = 0.3f;      // world units between dots
  float dotScale = 1.6f;     // dot diameter over the line's width
  float creepSpeed = 0.6f;   // world units per second
  engine::SpritePtr sprite;  // null: a round dot made at first use

  // How many dots the shown line has (before the creep), for tests and tools.
  int DotCount() const;

  void Awake() override;

 protected:
  void Draw(engine::DrawList& list) override;

 private:
  engine::LineRenderer* _line = nullptr;
};
