/*
 * Ends the comic on the first Update that finds the local z below 0, preferring the current
 * scene's InSceneComic over the shared instance.
 */
#include "comics/PageToNext.h"

#include "comics/InSceneComic.h"
#include "engine/core/Transform.h"
#include "scenes/SceneBehaviour.h"

void PageToNext::Update() {
  if (_isTriggered || transform().localPosition().z >= 0) return;
  _isTriggered = true;
  SceneBehaviour* current = SceneBehaviour::current();
  if (auto* comic = current ? dynamic_cast<InSceneComic*>(current->inScene()) : nullptr)
    comic->ExitComic();
  else if (InSceneComic::instance)
    InSceneComic::instance->ExitComic();
}
