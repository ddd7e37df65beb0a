#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "bubble/Trajectory.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/storage/StoredSettings.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

// Aiming tests on a real level: the harness's bubble, shot manager, preview and input.
class AimTest : public EngineTest {
 protected:
  // A tall, empty room: a floor, and walls far to the sides. '@' floats in open air.
  static std::vector<std::string> OpenRoom() {
    return {
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "#.......@........#",
        "#................#",
        "#................#",
        "#................#",
        "#................#",
        "##################",
    };
  }
  // A wall on the left with open air to its right; '@' is the cell beside the wall.
  static std::vector<std::string> WallRoom() {
    return {
        "#.............",
        "#.............",
        "#.............",
        "#.............",
        "#.............",
        "#.............",
        "#.............",
        "#@............",
        "#.............",
        "#.............",
        "#.............",
        "##############",
    };
  }

  void Build(std::vector<std::string> rows) {
    engine::StoredSettings::DeleteKey(ShotManager::INVERT_KEY);
    h = std::make_unique<PlayHarness>(std::move(rows));
    shot = h->shotManager();
    trajectory = h->trajectory();
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(trajectory, nullptr);
    shot->invert = 0;  // along the drag, unless a test decides otherwise
  }
  void TearDown() override {
    h.reset();
    ShotManager::currentSceneSO = nullptr;
    EngineTest::TearDown();
  }

  // Spawns the bubble at '@' and sticks it to the wall on its left, so that it sits on that wall.
  void StickToLeftWall() {
    engine::Vector2 at = h->Find('@');
    h->Spawn(at);
    engine::GameObject* wall = h->BlockAt({at.x - 1, at.y});
    ASSERT_NE(wall, nullptr);
    auto* col = wall->GetComponentInChildren<engine::Collider2D>();
    ASSERT_NE(col, nullptr);
    h->bubble().slideSpeed = 0;  // stay put while aiming
    h->bubble().HitWall(col, {at.x - 0.5f, at.y}, {1, 0});
    h->Frame();
    ASSERT_TRUE(h->bubble().isAttached());
    h->ClearRecords();
  }

  // A press at `from`, then one held frame per point, then (optionally) the release.
  void Aim(engine::Vector2 from, const std::vector<engine::Vector2>& held, bool release = true) {
    h->PointerDown(from);
    h->Frame();
    for (engine::Vector2 p : held) {
      h->PointerMove(p);
      h->Frame();
    }
    if (release) {
      h->PointerUp(held.empty() ? from : held.back());
      h->Frame();
    }
  }
  // A steady drag by `delta` pixels over `frames` held frames, then the release.
  void AimBy(engine::Vector2 delta, int frames = 6, bool release = true) {
    std::vector<engine::Vector2> held;
    for (int i = 1; i <= frames; ++i) held.push_back(START + delta * (static_cast<float>(i) / frames));
    Aim(START, held, release);
  }
  engine::Vector2 LastLaunchImpulse() const { return _lastImpulse; }

  void SetUp() override {
    EngineTest::SetUp();
    _onShot = engine::Subscription(Bubble::OnStartShot, [this](engine::Vector2 i) { _lastImpulse = i; });
  }

  static constexpr engine::Vector2 START{270, 400};  // lower half of the 540 x 960 screen
  std::unique_ptr<PlayHarness> h;
  ShotManager* shot = nullptr;
  Trajectory* trajectory = nullptr;

 private:
  engine::Vector2 _lastImpulse;
  engine::Subscription _onShot;
};
