#pragma once
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {

// Base of the game's scripts. Owns its sequences: they stop when the object is deactivated or
// destroyed (disabling only the behaviour leaves them running).
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  SequenceHandle StartSequence(Sequence sequence) { return SequenceScheduler::Start(this, std::move(sequence)); }
  void StopSequence(const SequenceHandle& handle) { handle.Stop(); }
  void StopAllSequences() { SequenceScheduler::StopAll(this); }

 protected:
  void OnDeactivated() override { StopAllSequences(); }
};

}  // namespace engine
