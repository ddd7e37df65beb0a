#pragma once
#include "engine/core/Behaviour.h"

// Sparkles now and then somewhere within sparkleRadius of the object.
class SparkleHere : public engine::Behaviour {
 public:
  float sparkleRadius = 0;  // world units
  float sparkleTime = 1;    // seconds between sparkles

  float lastSparkleTime() const { return _lastSparkleTime; }

  void OnEnable() override;
  void Update() override;

 private:
  float _lastSparkleTime = 0;
};
