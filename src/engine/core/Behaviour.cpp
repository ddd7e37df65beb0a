/*
 * Stops whatever sequences a behaviour still has when it is destroyed.
 */
#include "engine/core/Behaviour.h"

namespace engine {

Behaviour::~Behaviour() { SequenceScheduler::StopAll(this); }

}  // namespace engine
