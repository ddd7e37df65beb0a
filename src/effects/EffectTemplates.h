#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Prefab;

// The level scene's particle emitters and the pooled juice effects, with their looks in one place
// (the reasons are in docs/tuning.md, "Aiming").
class EffectTemplates {
 public:
  // Juice: a ring at launch, a squash on landing, a bigger ring on a super-bounce.
  static constexpr float JUMP_RING_TIME = 0.3f;
  static constexpr float JUMP_RING_START_SCALE = 0.25f;
  static constexpr float JUMP_RING_END_SCALE = 0.9f;
  static constexpr float JUMP_RING_WIDTH = 0.12f;
  static constexpr float BOUNCE_RING_TIME = 0.4f;
  static constexpr float BOUNCE_RING_START_SCALE = 0.3f;
  static constexpr float BOUNCE_RING_END_SCALE = 1.6f;
  static constexpr float BOUNCE_RING_WIDTH = 0.18f;
  static constexpr int RING_POINTS = 32;
  static constexpr float BLINK_RING_TIME = 0.25f;
  static constexpr float BLINK_RING_START_SCALE = 0.3f;
  static constexpr float BLINK_RING_END_SCALE = 0.6f;
  static constexpr float BLINK_RING_WIDTH = 0.08f;
  static constexpr float LAND_SQUASH_TIME = 0.25f;
  static constexpr engine::Color JUICE_COLOR = engine::Color::FromRGB(0xFFFFFF, 0.8f);
  static constexpr int SORTING_ORDER = 15;

  static const Prefab& JumpJuice();
  static const Prefab& LandJuice();
  static const Prefab& BounceJuice();
  // A quick ring round the bubble when time slows for aiming.
  static const Prefab& BlinkJuice();

  // One object per emitter (the general effect, bubble, smoke, sparkle, water, splash, bounce, key,
  // lock, loneliness, pop, love, foreground), each woken, under parent.
  static engine::GameObject* CreateEmitters(engine::Transform* parent = nullptr);
};
