#pragma once
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

// The turn of a wall piece: which way points away from the ground it sits on. Looks up, left,
// down, right in turn; a wall found there makes the opposite the answer, and the search stops
// unless the cell across from the wall holds another aligned piece (then the piece keeps looking
// and ends with the last wall found). Up when there is no wall around.
engine::Vector2 AwayFromWall(engine::Vector2 position, engine::LayerMask groundLayer, engine::LayerMask otherAlignedLayer);
