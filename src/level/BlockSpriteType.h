#pragma once

// The shapes of a ground block's sprite, by which of its sides are open.
enum class BlockSpriteType { side = 0, corner = 1, horseshoe = 2, twoSides = 3, fourSides = 4, none = 5, inside = 6 };
