/*
 * Derives a water volume's push from its rotation, so turning the object turns the stream, and a
 * negative current reverses it.
 */
#include "bubble/Water.h"

#include "engine/core/Transform.h"

engine::Vector2 Water::GetCurrent() const { return transform().up() * current; }
