#pragma once

// Quarter turns of a block sprite, counter-clockwise; also the index order of the side tests:
// up (0, +1), left (-1, 0), down (0, -1), right (+1, 0).
enum class BlockSpriteRotation { up = 0, left = 1, down = 2, right = 3 };
