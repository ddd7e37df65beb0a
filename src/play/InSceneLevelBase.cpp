/*
 * Spreads the switching of its objects over frames: the first entry changes at once, later ones a
 * frame apart, and vanished objects still take their frame.
 */
#include "play/InSceneLevelBase.h"

#include "engine/core/GameObject.h"

engine::SequenceHandle InSceneLevelBase::SetVisibility(bool setVisible) { return StartSequence(SetVisibilityCr(setVisible)); }

engine::Sequence InSceneLevelBase::SetVisibilityCr(bool setVisible) {
  bool first = true;
  for (engine::Ref<engine::GameObject>& entry : objectsToEnable) {
    if (!first) co_await engine::NextFrame{};
    first = false;
    if (engine::GameObject* o = entry.Get()) o->SetActive(setVisible);
  }
}
