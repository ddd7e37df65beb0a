#pragma once
#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class Bubble;
class Prefab;

// The bubble's template: body, collider, look and every tuning value of the bubble in one place
// (the reasons are in docs/tuning.md, "Bubble").
class BubbleTemplate {
 public:
  static constexpr float RADIUS = 0.3f;            // world units; a cell is 1
  static constexpr float MASS = 1;                 // so an impulse is the launch velocity
  static constexpr float GRAVITY_SCALE = 1;        // of the world's -9.81
  static constexpr float SLIDE_SPEED = -0.6f;      // slides down walls, slowly enough to aim from
  static constexpr float SLIDE_LERP_UP = 5;
  static constexpr float SLIDE_LERP_DOWN = 10;
  static constexpr float RUN_SPEED = 2;
  static constexpr float RUN_LERP = 10;
  static constexpr float OVER_EDGE_THRESHOLD = 1;
  static constexpr float SWIM_COOLDOWN = 0.5f;
  static constexpr float ENTER_WATER_DRAG = 0.5f;
  static constexpr int POSITION_HISTORY_COUNT = 4;
  static constexpr float AUDIO_JUMP_SPEED_FACTOR = 8;    // ~12 units/s flight -> ~100
  static constexpr float AUDIO_SLIDE_SPEED_FACTOR = 25;  // 4 units/s on ice -> 100
  static constexpr engine::Color WATER_SPLASH_COLOR = engine::Color::FromRGB(0x8FD3FF, 0.8f);
  static constexpr engine::Color BUBBLE_FILL = engine::Color::FromRGB(0xDFF4FF, 0.45f);
  static constexpr engine::Color BUBBLE_OUTLINE = engine::Color::FromRGB(0xFFFFFF, 0.95f);
  static constexpr engine::Color TRAIL_COLOR = engine::Color::FromRGB(0xBFE8FF, 0.7f);
  static constexpr float TRAIL_START_WIDTH = 0.45f;
  static constexpr float TRAIL_END_WIDTH = 0.05f;
  static constexpr int SORTING_ORDER = 20;

  static const Prefab& Get();
  // A woken bubble (hidden until spawned), under parent or at the root of the active scene.
  static Bubble* Create(engine::Transform* parent = nullptr);
};
