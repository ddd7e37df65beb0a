#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

class MullooperController;

// Brings the bubble into play: after a delay it asks the shooter character of the level to spit.
// One per level scene.
class BubbleSpawnController : public engine::Behaviour {
 public:
  static inline BubbleSpawnController* instance = nullptr;

  float respawnTime = 0;  // seconds of game time between a request and the spit

  MullooperController* currentStartPosition() const { return _currentStartPosition.Get(); }
  // The shooter registers itself when its section is ready.
  void SetStartPosition(MullooperController* controller) { _currentStartPosition = controller; }

  // One more spawn after respawnTime; pending ones are not cancelled.
  void ScheduleRespawn();
  // Asks the shooter to spit now.
  void Spawn();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence RespawnCr();
  engine::Subscription _onStartPositionReady;
  engine::Ref<MullooperController> _currentStartPosition;
};
