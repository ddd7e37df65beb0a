#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class Water;

// The stream particles of a water block with a current: now and then one particle leaves the
// block's upstream side along the flow. Still water (a current weaker than 1 either way) has none.
class WaterStream : public engine::Behaviour {
 public:
  static constexpr float STREAM_ARC = 20;  // degrees: a narrow jet along the flow

  void Awake() override;
  void Update() override;

  float particleTimer() const { return _particleTimer; }

 private:
  engine::Ref<Water> _water;
  float _particleTimer = 0;
};
