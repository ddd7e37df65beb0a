#pragma once
#include "bubble/BubbleMaterial.h"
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
  static constexpr engine::Color TRAIL_OUTLINE_COLOR = engine::Color::FromRGB(0xFFFFFF, 0.35f);
  static constexpr float TRAIL_OUTLINE_EXTRA = 0.08f;  // the outline line is this much wider

  // The look (AnimateBubble, AnimateBubble2, BubbleTrail; the reasons are in docs/tuning.md, "Bubble").
  static constexpr engine::Color SLIME_COLOR_1 = engine::Color::FromRGB(0x9FE3FF);
  static constexpr engine::Color SLIME_COLOR_2 = engine::Color::FromRGB(0xC7B8FF);
  static constexpr engine::Color NO_JUMPS_COLOR = engine::Color::FromRGB(0xFF8A5C);  // warm: no jump left
  static constexpr float STICK_TO_WALLNESS = 0.06f;          // sinks this far into the wall it holds
  static constexpr float OUTLINE_STICK_TO_WALLNESS = -0.02f;
  static constexpr float AIR_STRETCH_X = -0.012f;  // per unit of speed: thinner...
  static constexpr float AIR_STRETCH_Y = 0.025f;   // ...and longer along the flight
  static constexpr float BREATHE_AMOUNT = 0.04f;
  static constexpr float BREATHE_FREQ = 3;  // radians per second
  static constexpr float BLINK_TIME = 0.3f;
  static constexpr float LAND_SQUASH_X = 0.025f;  // per unit of speed into the wall
  static constexpr float LAND_SQUASH_Y = -0.025f;
  static constexpr float LAND_SQUASH_DURATION = 0.35f;
  static constexpr float JUMP_SQUASH_X = -0.25f;
  static constexpr float JUMP_SQUASH_Y = 0.3f;
  static constexpr float JUMP_SQUASH_DURATION = 0.3f;
  static constexpr float BOUNCE_SQUASH_DURATION = 0.3f;
  static constexpr float TRAIL_STICK_TO_WALLNESS = 0.2f;
  static constexpr float TRAIL_FRONT_STICK_TO_WALLNESS = 0.1f;
  static constexpr engine::Color DRIP_COLOR = engine::Color::FromRGB(0xDFF4FF, 0.9f);

  static constexpr const char* ART_FOLDER = "Sprites/Looks/";
  // Shared by every bubble's look; the bubble's colour behaviour sets them each frame.
  static inline BubbleMaterial particleMaterial, trailMaterial, slimeMaterial;

  static const Prefab& Get();
  // A woken bubble (hidden until spawned), under parent or at the root of the active scene.
  static Bubble* Create(engine::Transform* parent = nullptr);
};
