#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks an object whose colliders below without a Rigidbody2D of their own (static ones) share
// one static Box2D body at this object, as fixtures, instead of a body each: Box2D steps one body
// of many fixtures far faster than many bodies. Nothing else about them changes.
class StaticBodyGroup2D : public Component {};

}  // namespace engine
