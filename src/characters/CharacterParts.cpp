/*
 * Gives the start and end blocks a character controller by adding a part to each one's prefab,
 * which finds the named holder under the root it is given and skips a root without one.
 */
#include "characters/CharacterParts.h"

#include "characters/CharacterTemplates.h"
#include "engine/core/GameObject.h"
#include "level/BlockPrefabDictionary.h"
#include "level/Prefab.h"
#include "level/SBlock.h"

namespace {

void Rig(BlockType type, const char* holderName, bool isStartKisser) {
  const auto& prefabs = BlockPrefabDictionary::Default().blockPrefabs;
  Prefab* prefab = prefabs[static_cast<size_t>(type)].get();
  if (!prefab) return;
  // The stored part keeps holderName as a bare pointer, so it has to be a literal or live as long
  // as the prefab.
  prefab->AddPart([holderName, isStartKisser](engine::GameObject& root) {
    engine::Transform* holder = root.transform().Find(holderName);
    if (!holder) return;
    CharacterTemplates::BuildController(holder->gameObject(), root.GetComponent<SBlock>(), isStartKisser);
  });
}

}  // namespace

void CharacterParts::Install() {
  static bool installed = false;
  if (installed) return;
  // A second run would add the parts twice. A prefab missing at the first call is passed over and
  // not tried again.
  installed = true;
  Rig(BlockType::start, "Shooter", true);
  Rig(BlockType::end, "Receiver", false);
}
