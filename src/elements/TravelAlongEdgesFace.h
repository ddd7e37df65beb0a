#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSequence.h"

class TravelAlongEdges;

// The crawler's face: upright whatever the body does, glancing ahead along the body's right axis,
// and breathing with a slow squash.
class TravelAlongEdgesFace : public engine::Behaviour {
 public:
  static constexpr engine::Vector3 SQUASH_SCALE{0.9f, 1.1f, 1};
  static constexpr float SQUASH_TIME = 0.4f;
  static constexpr float RELEASE_TIME = 0.2f;

  float lookFactor = 0;
  engine::Ref<TravelAlongEdges> travelAlongEdges;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::TweenSequence _sequence;
};
