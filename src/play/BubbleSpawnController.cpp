#include "play/BubbleSpawnController.h"

#include "characters/MullooperController.h"
#include "engine/core/Log.h"

void BubbleSpawnController::Awake() {
  instance = this;
  // Kept from creation to destruction: the shooter registers while the level builds, which can
  // happen while this object is inactive.
  _onStartPositionReady = engine::Subscription(MullooperController::OnStartPositionReady,
                                               [this](MullooperController* shooter) { SetStartPosition(shooter); });
}

void BubbleSpawnController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BubbleSpawnController::ScheduleRespawn() { StartSequence(RespawnCr()); }

engine::Sequence BubbleSpawnController::RespawnCr() {
  co_await engine::WaitSeconds{respawnTime};
  Spawn();
}

void BubbleSpawnController::Spawn() {
  if (MullooperController* shooter = _currentStartPosition.Get()) {
    shooter->SpitWhenDoneWithAnimation();
    return;
  }
  engine::LogError("Missing start position for spawn", this);
}
