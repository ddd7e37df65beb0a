#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

// Each test starts from an empty engine and leaves one behind.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  static constexpr float FRAME = 1.0f / 60.0f;
  void RunFrames(int n, float dt = FRAME) {
    for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
  }
};
