#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSequence.h"
#include "level/BlockEventHook.h"

class Traveler;

// The traveler's spotted body: squashes along the travel at every turn and springs back.
class TravelerSpots : public engine::Behaviour {
 public:
  float squishAmount = 0.2f;
  float squishDuration = 0.1f, unSquishDuration = 0.2f;
  engine::Ref<Traveler> traveler;

  // The scale of the squash for a turn to direction d.
  engine::Vector3 SquishScale(engine::Vector2 d) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  BlockEventHook _onTurn;
  engine::TweenSequence _sequence;
};
