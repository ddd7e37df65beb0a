/*
 * Makes the background object and plugs it into the generator's generate and clear callbacks,
 * which from then on drive it.
 */
#include "editor/BackgroundRig.h"

#include "editor/Background.h"
#include "engine/core/GameObject.h"
#include "level/Blueprint.h"
#include "level/LevelGenerator.h"

using namespace engine;

Background* BackgroundRig::Create(LevelGenerator& generator, GameObject* defaultBackground) {
  GameObject* o = GameObject::Create("Background", nullptr, false);
  auto* background = o->AddComponent<Background>();
  background->backgroundSets = Background::DefaultSets();
  background->defaultBackground = defaultBackground;
  // Activated after its sets and default backdrop are assigned, so that it wakes with them in
  // place.
  o->SetActive(true);
  Ref<Background> bg(background);
  generator.generateBackground = [bg](Blueprint& blueprint) {
    if (bg) bg->GenerateBackground(blueprint.shared_from_this());
  };
  generator.clearBackground = [bg] {
    if (bg) bg->Clear();
  };
  return background;
}
