#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenSequence.h"

// An endless squash and stretch of its own scale, started on its first frame.
class BunnyBouncer : public engine::Behaviour {
 public:
  static constexpr engine::Vector3 SQUASH_SCALE{0.9f, 1.1f, 1};
  static constexpr float SQUASH_TIME = 0.4f;
  static constexpr float RELEASE_TIME = 0.2f;

  void Start() override;
  void OnDestroy() override;

  const engine::TweenSequence& sequence() const { return _sequence; }

 private:
  engine::TweenSequence _sequence;
};
