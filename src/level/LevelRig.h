#pragma once

class LevelGenerator;
namespace engine {
class GameObject;
}

// What every scene that shows levels needs: warm pools and a level generator with its section
// generator. The generator's object is returned inactive, so callers can add to it before it wakes.
struct LevelRig {
  static constexpr int PREWARM_SECTIONS = 2;
  static constexpr int PREWARM_GROUND = 96;
  static constexpr int PREWARM_DECORATIONS = 16;  // they come by chance, so the pool holds a good many

  engine::GameObject* generatorObject;
  LevelGenerator* generator;

  static LevelRig Create();
};
