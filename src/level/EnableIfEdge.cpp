/*
 * Passes each edge check result of the referenced block on to an object's active state; an unset
 * reference makes it do nothing.
 */
#include "level/EnableIfEdge.h"

#include "engine/core/GameObject.h"
#include "level/IsEdgeBlock.h"

void EnableIfEdge::Awake() {
  if (IsEdgeBlock* edge = isEdgeBlock.Get())
    _onCheckEdge = BlockEventHook(*edge, edge->OnCheckEdge, [this](bool isEdge) { HandleEdgeCheck(isEdge); });
}

void EnableIfEdge::HandleEdgeCheck(bool isEdge) {
  if (engine::GameObject* shown = enableOnEdge.Get()) shown->SetActive(isEdge);
}
