/*
 * Switches a lock's body on or off, with isInverted swapping the two results.
 */
#include "elements/KeyBlock.h"

#include "engine/core/GameObject.h"

void KeyBlock::Appear() {
  if (engine::GameObject* body = objectToSetActive.Get()) body->SetActive(!isInverted);
}

void KeyBlock::Disappear() {
  if (engine::GameObject* body = objectToSetActive.Get()) body->SetActive(isInverted);
}
