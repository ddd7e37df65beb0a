#pragma once
#include "engine/core/Behaviour.h"

// A capture pad: a trigger tagged "StickySpecial" that stops the bubble at its centre and gives
// it this gravity scale for the next flight.
class StickySpecial : public engine::Behaviour {
 public:
  float gravity = 1;
};
