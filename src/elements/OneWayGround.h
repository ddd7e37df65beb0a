#pragma once
#include "engine/core/Behaviour.h"

// Marks ground that holds only from above (the object's up side); the object carries the tag
// "One-way Ground", which is what the bubble reads.
class OneWayGround : public engine::Behaviour {};
