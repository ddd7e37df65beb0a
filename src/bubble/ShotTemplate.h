#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Prefab;
class ShotManager;
class Trajectory;

// The aiming rig of the level scene: the full-screen touch surface, the shot manager and the path
// preview with its ghost bubble, with every tuning value of aiming in one place (the reasons are
// in docs/tuning.md, "Aiming").
class ShotTemplate {
 public:
  // Shot input.
  static constexpr float MAGNITUDE = 11;              // launch speed (the bubble's mass is 1)
  static constexpr float PRECISION_FACTOR = 0.15f;     // of the screen width: about the longest drag
  static constexpr int TOTAL_NORMAL_JUMPS = 1;
  static constexpr float AUDIO_DRAG_SPEED_FACTOR = 2;  // 50 pixels per frame -> 100
  static constexpr float MAX_DISTANCE = 0.5f;          // inches
  static constexpr int IGNORE_RENDER_FRAMES = 3;
  static constexpr float MIN_SHOT_TIME = 0.25f;        // seconds
  static constexpr float CONTROLLER_DEAD_ZONE = 0.25f;

  // Path preview.
  static constexpr int VERTEX_COUNT = 100;
  static constexpr float TIME_SCALE = 0.03f;           // flight seconds between points: ~0.33 units
  static constexpr float MAX_LENGTH = 24;
  static constexpr float WATER_MAX_LENGTH = 3;
  static constexpr float MINIMUM_LEGAL_LENGTH_WHILE_ATTACHED = 0.3f;
  static constexpr float START_WIDTH = 0.14f;
  static constexpr float MINIMUM_END_WIDTH = 0.08f;
  static constexpr float MINIMUM_SHOT = 0.1f;
  static constexpr float SHOW_TRAJECTORY_COOLDOWN = 0.35f;
  static constexpr float DOT_SPACING = 0.3f;           // world units between preview dots
  static constexpr engine::Color ACTIVE_COLOR = engine::Color::FromRGB(0xFFFFFF, 0.95f);
  static constexpr engine::Color INACTIVE_COLOR = engine::Color::FromRGB(0x9AA3B5, 0.55f);
  static constexpr engine::Color DANGER_COLOR = engine::Color::FromRGB(0xFF5A4E, 0.95f);
  static constexpr engine::Color SHADOW_COLOR = engine::Color::FromRGB(0xFFFFFF, 0.35f);
  static constexpr int SORTING_ORDER = 10;

  static const Prefab& Get();
  // A woken rig under parent (or at the root of the active scene).
  static engine::GameObject* Create(engine::Transform* parent = nullptr);
};
