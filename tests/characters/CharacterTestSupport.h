/*
 * Gives the character tests short ways from a level's blocks to their characters and from the
 * loaded scenes to the speech bubbles, and a fixture with a small room and a spawner. The lookups
 * return null or an empty string when something is absent, so a test should assert on a pointer
 * before using it.
 */
#pragma once
#include <string>
#include <vector>

#include "characters/EmojiContainer.h"
#include "characters/MullooperAnimationController.h"
#include "characters/MullooperController.h"
#include "elements/GoalTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "play/BubbleSpawnController.h"
#include "play/CurrentLevel.h"

// Null stands both for no block and for a block without a controller beneath it.
inline MullooperController* ControllerOf(SBlock* block) {
  return block ? block->GetComponentInChildren<MullooperController>() : nullptr;
}

inline bool Shown(const engine::Ref<MullooperAnimationController>& doll) {
  return doll && doll->gameObject().activeInHierarchy();
}

inline std::string State(MullooperAnimationController* doll) {
  return doll && doll->animator ? doll->animator->GetCurrentStateInfo().name : "";
}

// The speech bubbles in the scene, live ones only.
inline std::vector<EmojiContainer*> SpeechBubbles() {
  std::vector<EmojiContainer*> out;
  // A root waiting to be destroyed is still listed by its scene, so it is skipped here; otherwise
  // a bubble that has just gone would be counted.
  for (engine::Scene* scene : engine::SceneManager::loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      if (!root->isDestroyPending())
        for (EmojiContainer* c : root->GetComponentsInChildren<EmojiContainer>()) out.push_back(c);
  return out;
}

// With several bubbles of one positioning, the first in scene order wins.
inline EmojiContainer* SpeechBubble(EmojiPositioning positioning) {
  for (EmojiContainer* c : SpeechBubbles())
    if (c->positioning() == positioning) return c;
  return nullptr;
}

// A level with a shooter and a receiver and a spawner, as the level scene has them.
class CharacterTest : public GoalTest {
 protected:
  static constexpr float RESPAWN_TIME = 0.5f;

  static std::vector<std::string> Room() {
    return {
        "#..........#",
        "#..........#",
        "#.A.....G..#",
        "############",
    };
  }

  void MakeSpawner() {
    engine::GameObject* go = engine::GameObject::Create("BubbleSpawnController");
    spawner = go->AddComponent<BubbleSpawnController>();
    spawner->respawnTime = RESPAWN_TIME;
  }

  MullooperController* Shooter(GoalPlay& p) { return ControllerOf(p.level.Block('A')); }
  MullooperController* Receiver(GoalPlay& p) { return ControllerOf(p.level.Block('G')); }

  // Null until MakeSpawner has run.
  BubbleSpawnController* spawner = nullptr;
};
