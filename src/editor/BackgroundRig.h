#pragma once

namespace engine {
class GameObject;
}
class Background;
class LevelGenerator;

// The background of a level scene: the world's colour plate and its decorations, built and
// cleared with the generator's levels; `defaultBackground` is shown when there are none.
class BackgroundRig {
 public:
  static Background* Create(LevelGenerator& generator, engine::GameObject* defaultBackground);
};
