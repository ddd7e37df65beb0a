#pragma once
#include "engine/core/Event.h"

// Where the characters meet the level flow that plugs in once it exists: the level scene raises
// OnStartNewLevel when a level has been revealed and its first spawn scheduled (the shooter then
// shows its speech bubble).
struct CharacterHooks {
  static inline engine::Event<> OnStartNewLevel;
};
