#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/HazardParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "level/BlockType.h"
#include "level/LevelSection.h"
#include "level/SBlock.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

// Adds a block of any kind to a harness level the way the level editor does (the section spawns
// it, then tells it the section is ready and realigned), for kinds the blueprint legend lacks.
inline SBlock* AddBlock(PlayHarness& h, BlockType type, engine::Vector2 at, float rotation = 0) {
  LevelSection* section = h.section();
  if (!section) {
    ADD_FAILURE() << "no section";
    return nullptr;
  }
  SBlock* block = section->AddBlock(type, at, rotation);
  if (!block) {
    ADD_FAILURE() << "no block of kind " << static_cast<int>(type);
    return nullptr;
  }
  block->MarkReady();
  block->MarkReadyLate();
  section->RealignSection();
  return block;
}

inline engine::GameObject* ChildOf(SBlock* block, const char* path) {
  if (!block) return nullptr;
  engine::Transform* t = block->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

inline engine::Vector2 Pos2(const engine::Transform& t) { return {t.position().x, t.position().y}; }

// Every element test builds on the game's own templates with every part on them.
class HazardTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterHazardParts();
  }
};
