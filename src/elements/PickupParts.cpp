/*
 * Adds behaviours, extra sprites and tuning values to block templates that already have their
 * basic child objects. Install registers one builder function for each block kind through AddPart,
 * and each builder finds the named child it needs, attaches components and links them to one
 * another. The child names "Power", "Gem", "Glyph" and "Body" are therefore a contract with the
 * templates: where one is absent, the builder leaves out what depends on it.
 */
#include "elements/PickupParts.h"

#include "bubble/RegisterTrajectory.h"
#include "effects/RegisterReaction.h"
#include "elements/Gem.h"
#include "elements/Key.h"
#include "elements/KeyBlock.h"
#include "elements/LockCircle.h"
#include "elements/PowerItem.h"
#include "elements/Wobble.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockArt.h"
#include "level/BlockLayers.h"
#include "level/BlockPrefabDictionary.h"
#include "level/Prefab.h"
#include "level/SBlock.h"

using engine::GameObject;

namespace {

// The block type's numeric value is the index into the dictionary, and a kind without a template
// is skipped silently.
void AddPart(BlockType type, Prefab::Builder part) {
  const auto& prefabs = BlockPrefabDictionary::Default().blockPrefabs;
  if (Prefab* p = prefabs[static_cast<size_t>(type)].get()) p->AddPart(std::move(part));
}

engine::SpritePtr Art(const std::string& name) {
  engine::SpriteLoadOptions options;
  options.pixelsPerUnit = BlockArt::PIXELS_PER_UNIT;
  return engine::SpriteCache::Load(std::string(PickupParts::FOLDER) + name, options);
}

GameObject* ChildNamed(GameObject& parent, const char* name) {
  engine::Transform* t = parent.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// The path preview lights a ring around things it passes through.
void RegisterHighlight(GameObject& target, int order) {
  target.AddComponent<RegisterTrajectory>();
  engine::SpriteRenderer* ring = BlockArt::AddSprite(target, "RegisterHighlight", Art("register_ring"), order);
  ring->gameObject().AddComponent<RegisterReaction>()->spriteRenderer = ring;
}

void PowerPart(BlockType type, float gravity, engine::Color particles, const char* flash) {
  // Captures by value, since the builder is stored and may run after PowerPart has returned. Only
  // the pointer of flash is copied, so the text must outlive the builder; the string literals
  // passed by Install do.
  AddPart(type, [=](GameObject& root) {
    GameObject* item = ChildNamed(root, "Power");
    if (!item) return;
    auto* power = item->AddComponent<PowerItem>();
    power->respawnTime = PickupParts::POWER_RESPAWN_TIME;
    power->gravityScale = gravity;
    power->particleColor = particles;
    // Drawn one step above the item and left disabled; PowerItem shows it briefly when the item
    // comes back.
    engine::SpriteRenderer* highlight = BlockArt::AddSprite(*item, "Highlight", Art(flash), BlockArt::ORDER_PICKUP + 1);
    highlight->SetEnabled(false);
    power->highlightRenderer = highlight;
    // One step below the item, so the ring shows around it and does not cover it.
    RegisterHighlight(*item, BlockArt::ORDER_PICKUP - 1);
  });
}

void GemPart(GameObject& root) {
  GameObject* gem = ChildNamed(root, "Gem");
  if (!gem) return;
  // The trigger goes on the shown gem, so that a hidden gem (story play, or taken) cannot be
  // touched; the block's own body brings its contacts to the Gem on the root.
  if (auto* trigger = root.GetComponent<engine::CircleCollider2D>()) trigger->SetEnabled(false);
  // Lets the root receive the trigger contacts of its child collider, while a kinematic body stays
  // unmoved by gravity and collisions.
  root.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::kinematicBody);
  gem->AddComponent<engine::CircleCollider2D>(PickupParts::GEM_RADIUS)->SetTrigger(true);
  auto* g = root.AddComponent<Gem>();
  g->theGem = gem;
  g->collectedColor = PickupParts::GEM_COLLECTED_COLOR;
  g->collectedScale = PickupParts::GEM_COLLECTED_SCALE;
  g->particleColor = PickupParts::GEM_PARTICLES;
  // Gem recolours through this list, so a sprite added to the gem after this point would not be in
  // it.
  for (engine::SpriteRenderer* r : gem->GetComponentsInChildren<engine::SpriteRenderer>(true)) g->renderersToColor.emplace_back(r);
}

void KeyPart(GameObject& root) {
  auto* key = root.AddComponent<Key>();
  key->particleFreq = PickupParts::KEY_PARTICLE_FREQ;
  key->particleColor = PickupParts::KEY_PARTICLES;
  key->emissionDiameter = PickupParts::KEY_EMISSION_DIAMETER;
  key->disabledColor = PickupParts::KEY_DISABLED_COLOR;
  if (GameObject* glyph = ChildNamed(root, "Glyph")) {
    key->childRenderer = glyph->GetComponent<engine::SpriteRenderer>();
    auto* wobble = glyph->AddComponent<Wobble>();
    wobble->amplitude = PickupParts::KEY_WOBBLE_ANGLE;
    wobble->period = PickupParts::KEY_WOBBLE_PERIOD;
    // Being on this list makes the wobble stop when the key is used and start again in Reappear.
    key->componentsToDisable.emplace_back(wobble);
  }
}

void LockPart(GameObject& root, bool inverted) {
  GameObject* body = ChildNamed(root, "Body");
  // Added before the check for a body, so a template without one still counts as a lock for the
  // keys; its Appear and Disappear then do nothing.
  auto* lock = root.AddComponent<KeyBlock>();
  lock->isInverted = inverted;
  lock->objectToSetActive = body;
  if (!body) return;
  // The glyph wanders about the padlock: its parent marks the middle.
  GameObject* centre = GameObject::Create("LockCentre", &body->transform());
  // LockCircle wanders about its own local origin, so the offset belongs on this parent. Set on
  // the glyph itself, it would be lost as Update steers back to (0, 0). Being under the body, both
  // also vanish when the lock opens.
  centre->transform().SetLocalPosition(PickupParts::LOCK_GLYPH_CENTRE);
  engine::SpriteRenderer* glyph = BlockArt::AddSprite(*centre, "LockCircle", Art("lock_circle"), BlockArt::ORDER_GROUND + 2);
  auto* circle = glyph->gameObject().AddComponent<LockCircle>();
  circle->startSpeed = PickupParts::LOCK_GLYPH_SPEED;
  circle->angleChange = PickupParts::LOCK_GLYPH_ANGLE_CHANGE;
  circle->moveRadius = PickupParts::LOCK_GLYPH_RADIUS;
  circle->particleFreq = PickupParts::LOCK_GLYPH_PARTICLE_FREQ;
  circle->emissionDiameter = PickupParts::LOCK_GLYPH_EMISSION_DIAMETER;
  circle->spriteRenderer = glyph;
  // The block sits on the root, above the glyph, so it is handed over here for LockCircle to hook
  // its section event.
  circle->sBlock = root.GetComponent<SBlock>();
}

}  // namespace

void PickupParts::Install() {
  // Parts are added to shared templates, so a second run would put a second set of components on
  // every block.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The two power kinds share one builder and differ in particle colour and in the gravity handed
  // to the bubble: 1 for the plain item, 0 for the other.
  PowerPart(BlockType::power, POWER_GRAVITY, POWER_PARTICLES, "power_flash");
  PowerPart(BlockType::powerNograv, POWER_NOGRAV_GRAVITY, POWER_NOGRAV_PARTICLES, "power_flash");
  AddPart(BlockType::valuable, GemPart);
  AddPart(BlockType::key, KeyPart);
  AddPart(BlockType::keyBlock, [](GameObject& root) { LockPart(root, false); });
  AddPart(BlockType::inverseLock, [](GameObject& root) { LockPart(root, true); });
}
