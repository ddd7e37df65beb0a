#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

class Traveler;

// The traveler's face: it looks the way its traveler goes and glances round at every turn.
class TravelerFace : public engine::Behaviour {
 public:
  float lookFactor = 0;
  float switchLookDirectionDuration = 0.2f;
  engine::Ref<Traveler> traveler;

  void Awake() override;

 private:
  BlockEventHook _onTurn, _onReset;
};
