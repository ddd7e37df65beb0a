#pragma once
#include "characters/Pupil.h"

// Hair that rises and falls with the pointer: local position = (0, pointer world y x 20). Put it
// under a holder whose scale makes the twenty fit the head.
class Hair : public PointerFollower {
 public:
  static constexpr float AMOUNT = 20;
  void Update() override;
};
