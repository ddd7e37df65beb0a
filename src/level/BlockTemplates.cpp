#include "level/BlockTemplates.h"

#include <cctype>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockArt.h"
#include "level/WorldDependentColor.h"
#include "level/WorldPalette.h"
#include "level/BlockLayers.h"
#include "level/BlockSpriteHandler.h"
#include "level/DisableColliderOnSmall.h"
#include "level/FourSlice.h"
#include "level/HazardContrast.h"
#include "level/IsEdgeBlock.h"
#include "level/SBlock.h"
#include "level/SimpleBlockPlacer.h"
#include "level/WaterSpriteDecider.h"
#include "level/AlignToWall.h"
#include "level/AlwaysUpRotated.h"
#include "level/BonePlacer.h"
#include "level/ForegroundObject.h"
#include "level/RandomizeSprite.h"
#include "level/SpikeAlign.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Tuning values of the templates.
constexpr float PICKUP_RADIUS = 0.35f;
constexpr float PAD_RADIUS = 0.4f;
constexpr float CHARACTER_RADIUS = 0.4f;
constexpr float CRAWLER_RADIUS = 0.4f;
constexpr float GHOST_RADIUS = 0.35f;
constexpr float TURRET_RADIUS = 0.44f;
constexpr Vector2 CANNON_BASE_SIZE{1.0f, 0.7f};
constexpr Vector2 CANNON_BASE_OFFSET{0.0f, -0.15f};
constexpr float PLANK_HEIGHT = 0.26f;
constexpr float SPIKE_TOP = 0.1f;    // spikes stand on the bottom edge and reach this high (local y)
constexpr float EXPANDER_SPIKE_HEIGHT = 0.96f;
constexpr float CLOSED_ARROW_ALPHA = 0;
constexpr float FOREGROUND_RADIUS = 0.08f;  // how far a decoration strays from its spot
constexpr engine::Color SHINE_COLOR = engine::Color::FromRGB(0xFFFFFF, 0.55f);

SBlock* MakeBlock(GameObject& root, int layer, const char* tag = "Untagged") {
  root.SetLayer(layer);
  root.SetTag(tag);
  return root.AddComponent<SBlock>();
}

GameObject* Child(GameObject& parent, const char* name, int layer, Vector2 localPosition = {}, const char* tag = nullptr) {
  GameObject* child = GameObject::Create(name, &parent.transform());
  child->SetLayer(layer);
  if (tag) child->SetTag(tag);
  child->transform().SetLocalPosition(localPosition);
  return child;
}

engine::BoxCollider2D* FullBox(GameObject& object) { return object.AddComponent<engine::BoxCollider2D>(Vector2{1, 1}); }

engine::CircleCollider2D* Trigger(GameObject& object, float radius) {
  auto* circle = object.AddComponent<engine::CircleCollider2D>(radius);
  circle->SetTrigger(true);
  return circle;
}

void Kinematic(GameObject& object) { object.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::kinematicBody); }

engine::SpriteRenderer* Look(GameObject& root, const char* sprite, int order = BlockArt::ORDER_GROUND,
                             const char* objectName = "Sprite") {
  return BlockArt::AddSprite(root, objectName, BlockArt::Load(sprite), order);
}

// A solid square on the ground layer: what the bubble sticks to and what shapes count as ground.
SBlock* GroundBlock(GameObject& root) {
  SBlock* block = MakeBlock(root, BlockLayers::Ground(), BlockLayers::GROUND_TAG);
  FullBox(root);
  return block;
}

// Rounded four-slice look over the block's own axes, with an occasional decoration.
void FourSliceLook(GameObject& root, const std::string& prefix, const Prefab* deco) {
  auto* slice = root.AddComponent<FourSlice>();
  slice->checkLayer = BlockLayers::GroundMask();
  slice->cornerSprite = BlockArt::Load(prefix + "_corner");
  slice->regularSprite = BlockArt::Load(prefix + "_regular");
  slice->decoPrefab = deco;
  auto quarter = [&](const char* name, Vector2 at, float turn) {
    return BlockArt::AddSprite(root, name, slice->cornerSprite, BlockArt::ORDER_GROUND, at, turn);
  };
  slice->upperRightSpriteRenderer = quarter("UpperRight", {0.25f, 0.25f}, 0);
  slice->upperLeftSpriteRenderer = quarter("UpperLeft", {-0.25f, 0.25f}, 90);
  slice->lowerLeftSpriteRenderer = quarter("LowerLeft", {-0.25f, -0.25f}, 180);
  slice->lowerRightSpriteRenderer = quarter("LowerRight", {0.25f, -0.25f}, -90);
  slice->fullSpriteRenderer = Look(root, (prefix + "_full").c_str(), BlockArt::ORDER_GROUND, "Full");
  slice->SetFull(false);
}

// A goo bump or an ice crystal: each one shown takes the next of its four pictures.
void Deco(GameObject& root, const std::string& sprite) {
  root.SetLayer(BlockLayers::Decoration());
  auto* foreground = root.AddComponent<ForegroundObject>();
  foreground->spriteRenderer = Look(root, sprite.c_str(), BlockArt::ORDER_DECORATION);
  foreground->randomSprites = {BlockArt::Load(sprite), BlockArt::Load(sprite + "_2"), BlockArt::Load(sprite + "_3"),
                               BlockArt::Load(sprite + "_4")};
  foreground->randomRadius = FOREGROUND_RADIUS;
}

void PickupBlock(GameObject& root, const char* childName, const char* sprite) {
  MakeBlock(root, BlockLayers::Pickup());
  // The item's behaviour goes on this child, which sits on the block's centre.
  GameObject* item = Child(root, childName, BlockLayers::Pickup());
  Trigger(*item, PICKUP_RADIUS);
  Look(*item, sprite, BlockArt::ORDER_PICKUP);
}

void StickyPad(GameObject& root, const char* sprite) {
  // The pad's StickySpecial (with its gravity) goes on the root, beside the trigger.
  MakeBlock(root, BlockLayers::Pickup(), BlockLayers::STICKY_SPECIAL_TAG);
  Trigger(root, PAD_RADIUS);
  Look(root, sprite, BlockArt::ORDER_PICKUP);
}

void LockBlock(GameObject& root, bool inverted) {
  // KeyBlock goes on the root; "Body" is its objectToSetActive (shown while the lock is closed, or
  // for the inverse lock while it is open).
  MakeBlock(root, BlockLayers::Ground(), BlockLayers::GROUND_TAG);
  if (inverted) Look(root, "inverse_lock", BlockArt::ORDER_GROUND, "Outline");
  GameObject* body = Child(root, "Body", BlockLayers::Ground(), {}, BlockLayers::GROUND_TAG);
  FullBox(*body);
  Look(*body, "lock_block", BlockArt::ORDER_GROUND + 1);
  body->SetActive(!inverted);
}

void WaterBlock(GameObject& root) {
  // Water sits on the water layer as a trigger; Water (with its current) goes on the root.
  MakeBlock(root, BlockLayers::Water(), BlockLayers::WATER_TAG);
  FullBox(root)->SetTrigger(true);
  auto* decider = root.AddComponent<WaterSpriteDecider>();
  decider->checkLayer = BlockLayers::WaterMask();
  decider->fullSpriteRenderer = Look(root, "water", BlockArt::ORDER_WATER);
}

}  // namespace

std::string BlockTemplates::PrefabName(BlockType type) {
  std::string name = BlockTypes::Name(type);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

Prefab::Builder BlockTemplates::Builder(BlockType type) {
  static const std::vector<Prefab::Builder> builders = {
      Regular,     Deadly,        Start,         End,          Power,        Valuable,    Pinwheel,
      DeadlyTravel, Key,          KeyBlock,      VanishBlock,  UpBlock,      SpikeEdges,  EnemyNormal,
      Cannon,      ExpanderSpike, SuperBouncy,   StickyBlock,  RotatingBlock, AimingCannon, StickySpecial,
      StickyReverse, StickyNormal, OneWay,       InverseLock,  PowerNograv,  MovingBlock, Ice,
      Water,       Current,
  };
  return builders.at(static_cast<size_t>(type));
}

// --- ground ------------------------------------------------------------------------------------

void BlockTemplates::Regular(GameObject& root) {
  GroundBlock(root);
  // The sprite turns on its own child, never the block.
  auto* handler = root.AddComponent<BlockSpriteHandler>();
  handler->groundLayer = BlockLayers::GroundMask();
  handler->spriteSide = BlockArt::Load("ground_side");
  handler->spriteCorner = BlockArt::Load("ground_corner");
  handler->spriteHorseshoe = BlockArt::Load("ground_horseshoe");
  handler->spriteTwoSides = BlockArt::Load("ground_twosides");
  handler->spriteFourSides = BlockArt::Load("ground_foursides");
  handler->spriteNone = BlockArt::Load("ground_none");
  handler->spriteInside = BlockArt::Load("ground_inside");
  handler->spriteRenderer = BlockArt::AddSprite(root, "Sprite", handler->spriteFourSides, BlockArt::ORDER_GROUND);
  // The ground sprites are grey; each world tints them its own colour.
  root.AddComponent<WorldDependentColor>()->colors = WorldPalette::Table("ground").worldColors;
  // Decorations that follow the walls read the open sides from here.
  root.AddComponent<IsEdgeBlock>()->groundLayer = BlockLayers::GroundMask();
}

void BlockTemplates::StickyBlock(GameObject& root) {
  GroundBlock(root)->isSticky = true;
  FourSliceLook(root, "sticky", &StickyDeco());
}

void BlockTemplates::Ice(GameObject& root) {
  GroundBlock(root)->isSlippery = true;
  FourSliceLook(root, "ice", &IceDeco());
}

void BlockTemplates::SuperBouncy(GameObject& root) {
  // SuperBounce goes on the root; "Highlight" is its white flash.
  GroundBlock(root);
  FourSliceLook(root, "bouncy", nullptr);
  Look(root, "bouncy_spring", BlockArt::ORDER_GLYPH, "Spring");
  auto* flash = BlockArt::AddSprite(root, "Highlight", BlockArt::Load("bouncy_full"), BlockArt::ORDER_GLYPH + 1);
  flash->color = engine::Color::white().WithAlpha(0.9f);
  flash->SetEnabled(false);
}

void BlockTemplates::VanishBlock(GameObject& root) {
  GroundBlock(root);
  Look(root, "vanish_block");
}

void BlockTemplates::UpBlock(GameObject& root) {
  GroundBlock(root)->acceptEditorRotation = true;
  Look(root, "up_block");
}

void BlockTemplates::RotatingBlock(GameObject& root) {
  // RotatingBlock goes on the root; the block turns, so it has a body of its own.
  GroundBlock(root)->acceptEditorRotation = true;
  Kinematic(root);
  Look(root, "rotating_block");
}

void BlockTemplates::MovingBlock(GameObject& root) {
  // MovingBlock goes on the root: "Arrow" turns after each slide, "ActiveArrow" lights up meanwhile.
  GroundBlock(root)->acceptEditorRotation = true;
  Kinematic(root);
  Look(root, "moving_block");
  engine::SpriteRenderer* arrow = Look(root, "moving_arrow", BlockArt::ORDER_GLYPH, "Arrow");
  auto* lit = BlockArt::AddSprite(arrow->gameObject(), "ActiveArrow", BlockArt::Load("moving_arrow_lit"),
                                  BlockArt::ORDER_GLYPH + 1);
  lit->color = engine::Color::white().WithAlpha(CLOSED_ARROW_ALPHA);
}

void BlockTemplates::OneWay(GameObject& root) {
  // OneWayGround goes on the root. The plank is the top of the cell; it holds from above only.
  SBlock* block = MakeBlock(root, BlockLayers::OneWay(), BlockLayers::ONE_WAY_TAG);
  block->acceptEditorRotation = true;
  auto* plank = root.AddComponent<engine::BoxCollider2D>(Vector2{1, PLANK_HEIGHT}, Vector2{0, 0.5f - PLANK_HEIGHT / 2});
  plank->SetOneWay(true);
  BlockArt::AddSprite(root, "Sprite", BlockArt::Load("oneway_plank", {0.5f, 1.0f}), BlockArt::ORDER_GROUND,
                      {0, 0.5f});
  BlockArt::AddSprite(root, "Arrows", BlockArt::Load("oneway_arrows", {0.5f, 1.0f}), BlockArt::ORDER_DECORATION,
                      {0, 0.5f - PLANK_HEIGHT});
}

void BlockTemplates::KeyBlock(GameObject& root) { LockBlock(root, false); }
void BlockTemplates::InverseLock(GameObject& root) { LockBlock(root, true); }

// --- hazards -----------------------------------------------------------------------------------

void BlockTemplates::Deadly(GameObject& root) {
  // A thorny mass: edge blocks show a thorn ball, interior ones only the dark core.
  MakeBlock(root, BlockLayers::Deadly(), BlockLayers::DEADLY_TAG);
  auto* box = FullBox(root);
  auto* edge = root.AddComponent<IsEdgeBlock>();
  edge->groundLayer = BlockLayers::DeadlyMask();
  auto* placer = root.AddComponent<SimpleBlockPlacer>();
  placer->singleSprites = {BlockArt::Load("deadly_thorn_1"), BlockArt::Load("deadly_thorn_2"),
                           BlockArt::Load("deadly_thorn_3")};
  placer->blobRenderer = Look(root, "deadly_blob", BlockArt::ORDER_HAZARD_OUTLINE - 1, "Blob");
  placer->outlineRenderer = Look(root, "deadly_outline", BlockArt::ORDER_HAZARD_OUTLINE, "Outline");
  placer->spriteRenderer = BlockArt::AddSprite(root, "Thorns", placer->singleSprites[0], BlockArt::ORDER_HAZARD);
  HazardContrast::Add(*placer->spriteRenderer);
  placer->disableCollider = box;
  placer->blobRenderer->SetEnabled(false);
  // A thorny vine runs along each straight run of the mass's edge, through its thorn balls.
  auto* bones = root.AddComponent<BonePlacer>();
  bones->blobRenderer = placer->blobRenderer;
  bones->spriteRenderer = BlockArt::AddSprite(root, "Vine", BlockArt::LoadLook("bone_single_1"),
                                              BlockArt::ORDER_HAZARD + 1);
  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    bones->topSprite.push_back(BlockArt::LoadLook("bone_top_" + n));
    bones->midSprite.push_back(BlockArt::LoadLook("bone_mid_" + n));
    bones->singleSprite.push_back(BlockArt::LoadLook("bone_single_" + n));
  }
  bones->spriteRenderer->SetEnabled(false);
  edge->bonePlacer = bones;
}

void BlockTemplates::SpikeEdges(GameObject& root) {
  // The wall-aligning behaviours go on the root and turn it to point away from the wall.
  SBlock* block = MakeBlock(root, BlockLayers::Deadly(), BlockLayers::DEADLY_TAG);
  block->acceptEditorRotation = true;
  root.AddComponent<engine::PolygonCollider2D>(
      std::vector<Vector2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.35f, SPIKE_TOP}, {-0.35f, SPIKE_TOP}});
  auto* align = root.AddComponent<SpikeAlign>();
  align->outlineSpriteRenderer = Look(root, "spikes_normal_outline", BlockArt::ORDER_HAZARD_OUTLINE, "Outline");
  align->spriteRenderer = Look(root, "spikes_normal_1", BlockArt::ORDER_HAZARD);
  HazardContrast::Add(*align->spriteRenderer);
  align->normalSprites = {BlockArt::Load("spikes_normal_1"), BlockArt::Load("spikes_normal_2")};
  align->cornerSprites = {BlockArt::Load("spikes_corner")};
  align->normalOutlineSprite = BlockArt::Load("spikes_normal_outline");
  align->cornerOutlineSprite = BlockArt::Load("spikes_corner_outline");
  align->groundLayer = BlockLayers::GroundMask();
  align->otherAlignedLayer = BlockLayers::DeadlyMask();
  // The glint stays at the top however the spikes are turned: the light comes from above.
  GameObject* glint = Child(root, "Glint", BlockLayers::Deadly(), {});
  auto* shine = BlockArt::AddSprite(*glint, "Sprite", BlockArt::LoadLook("spike_glint"), BlockArt::ORDER_HAZARD + 1,
                                    {-0.18f, 0.05f});
  shine->color = SHINE_COLOR;
  glint->AddComponent<AlwaysUpRotated>();
}

void BlockTemplates::ExpanderSpike(GameObject& root) {
  // The Scaler (an element part) goes on "Spike", which grows from the socket on the bottom edge;
  // its collider goes off while it is small.
  SBlock* block = MakeBlock(root, BlockLayers::Deadly(), BlockLayers::DEADLY_TAG);
  block->acceptEditorRotation = true;
  BlockArt::AddSprite(root, "Socket", BlockArt::Load("expander_base", {0.5f, 0.0f}), BlockArt::ORDER_HAZARD + 1,
                      {0, -0.5f});
  GameObject* spike = Child(root, "Spike", BlockLayers::Deadly(), {0, -0.5f}, BlockLayers::DEADLY_TAG);
  spike->AddComponent<engine::PolygonCollider2D>(std::vector<Vector2>{
      {-0.4f, 0.0f}, {0.4f, 0.0f}, {0.05f, EXPANDER_SPIKE_HEIGHT}, {-0.05f, EXPANDER_SPIKE_HEIGHT}});
  spike->AddComponent<DisableColliderOnSmall>();
  HazardContrast::Add(
      *BlockArt::AddSprite(*spike, "Sprite", BlockArt::Load("expander_spike", {0.5f, 0.0f}), BlockArt::ORDER_HAZARD));
}

void BlockTemplates::DeadlyTravel(GameObject& root) {
  // TravelAlongEdges goes on "Crawler"; "Body" is its movingChild, the deadly saw.
  MakeBlock(root, BlockLayers::Deadly());
  GameObject* crawler = Child(root, "Crawler", BlockLayers::Deadly());
  GameObject* body = Child(*crawler, "Body", BlockLayers::Deadly(), {}, BlockLayers::DEADLY_TAG);
  Kinematic(*body);
  body->AddComponent<engine::CircleCollider2D>(CRAWLER_RADIUS);
  HazardContrast::Add(*Look(*body, "saw", BlockArt::ORDER_HAZARD));
}

void BlockTemplates::EnemyNormal(GameObject& root) {
  // EnemyBlock goes on the root, Enemy on "Enemy" (its theEnemy), which it shows in challenge play.
  MakeBlock(root, BlockLayers::Deadly());
  Look(root, "enemy_portal", BlockArt::ORDER_DECORATION, "Portal");
  GameObject* ghost = Child(root, "Enemy", BlockLayers::Deadly(), {}, BlockLayers::GHOST_TAG);
  Kinematic(*ghost);
  ghost->AddComponent<engine::CircleCollider2D>(GHOST_RADIUS);
  Look(*ghost, "ghost", BlockArt::ORDER_HAZARD + 2);
}

void BlockTemplates::Cannon(GameObject& root) {
  // Cannon goes on "Cannon" and fires along the block's up axis from "Muzzle".
  GroundBlock(root)->acceptEditorRotation = true;
  auto* box = root.GetComponent<engine::BoxCollider2D>();
  box->SetSize(CANNON_BASE_SIZE);
  box->SetOffset(CANNON_BASE_OFFSET);
  GameObject* cannon = Child(root, "Cannon", BlockLayers::Ground());
  BlockArt::AddSprite(*cannon, "Barrel", BlockArt::Load("cannon_barrel", {0.5f, 0.0f}), BlockArt::ORDER_GROUND,
                      {0, -0.2f});
  Look(*cannon, "cannon_base", BlockArt::ORDER_GROUND + 1, "Base");
  Child(*cannon, "Muzzle", BlockLayers::Ground(), {0, 0.5f});
}

void BlockTemplates::AimingCannon(GameObject& root) {
  // AimedCannon goes on the root and turns "Barrel" towards the bubble.
  SBlock* block = MakeBlock(root, BlockLayers::Ground(), BlockLayers::GROUND_TAG);
  block->acceptEditorRotation = true;
  root.AddComponent<engine::CircleCollider2D>(TURRET_RADIUS);
  GameObject* barrel = Child(root, "Barrel", BlockLayers::Ground());
  BlockArt::AddSprite(*barrel, "Sprite", BlockArt::Load("aiming_barrel", {0.5f, 0.0f}), BlockArt::ORDER_GROUND);
  Child(*barrel, "Muzzle", BlockLayers::Ground(), {0, 0.55f});
  Look(root, "aiming_base", BlockArt::ORDER_GROUND + 1, "Turret");
}

// --- characters and pickups --------------------------------------------------------------------

void BlockTemplates::Start(GameObject& root) {
  // The shooter's controller and characters go under "Shooter"; the bubble is spawned here.
  MakeBlock(root, engine::Layers::DEFAULT);
  GameObject* shooter = Child(root, "Shooter", engine::Layers::DEFAULT);
  Trigger(*shooter, CHARACTER_RADIUS);
  Look(*shooter, "shooter", BlockArt::ORDER_CHARACTER);
}

void BlockTemplates::End(GameObject& root) {
  // The receiver's controller goes under "Receiver"; its WinZone on the character beside the trigger.
  MakeBlock(root, BlockLayers::Goal());
  GameObject* receiver = Child(root, "Receiver", BlockLayers::Goal());
  Trigger(*receiver, CHARACTER_RADIUS);
  Look(*receiver, "receiver", BlockArt::ORDER_CHARACTER);
}

void BlockTemplates::Power(GameObject& root) { PickupBlock(root, "Power", "power"); }
void BlockTemplates::PowerNograv(GameObject& root) { PickupBlock(root, "Power", "power_nograv"); }

void BlockTemplates::Valuable(GameObject& root) {
  // Gem goes on the root, beside the trigger; "Gem" is its theGem.
  MakeBlock(root, BlockLayers::Pickup());
  Trigger(root, PICKUP_RADIUS);
  GameObject* gem = Child(root, "Gem", BlockLayers::Pickup());
  Look(*gem, "gem", BlockArt::ORDER_PICKUP);
}

void BlockTemplates::Key(GameObject& root) {
  // Key goes on the root, beside the trigger; "Glyph" is its childRenderer.
  MakeBlock(root, BlockLayers::Pickup());
  Trigger(root, PICKUP_RADIUS);
  Look(root, "key", BlockArt::ORDER_PICKUP, "Glyph");
}

void BlockTemplates::Pinwheel(GameObject& root) {
  // A decoration; a Rotator on "Blades" spins it.
  MakeBlock(root, BlockLayers::Decoration());
  Trigger(root, PICKUP_RADIUS);
  Look(root, "pinwheel_stick", BlockArt::ORDER_DECORATION, "Stick");
  GameObject* blades = Child(root, "Blades", BlockLayers::Decoration());
  Look(*blades, "pinwheel_blades", BlockArt::ORDER_DECORATION + 1);
  blades->AddComponent<RandomizeSprite>()->sprites = {BlockArt::Load("pinwheel_blades"), BlockArt::Load("pinwheel_blades_2"),
                                                      BlockArt::Load("pinwheel_blades_3")};
  // The stick grows out of the wall the pinwheel stands on.
  auto* align = root.AddComponent<AlignToWall>();
  align->groundLayer = BlockLayers::GroundMask();
  align->otherAlignedLayer = engine::LayerMask(1 << BlockLayers::Decoration());
}

void BlockTemplates::StickySpecial(GameObject& root) { StickyPad(root, "pad_special"); }
void BlockTemplates::StickyReverse(GameObject& root) { StickyPad(root, "pad_reverse"); }
void BlockTemplates::StickyNormal(GameObject& root) { StickyPad(root, "pad_normal"); }

// --- water -------------------------------------------------------------------------------------

void BlockTemplates::Water(GameObject& root) { WaterBlock(root); }

void BlockTemplates::Current(GameObject& root) {
  // The current flows along the block's up axis.
  WaterBlock(root);
  root.GetComponent<SBlock>()->acceptEditorRotation = true;
  Look(root, "current_arrows", BlockArt::ORDER_WATER + 1, "Arrows");
}

// --- decorations -------------------------------------------------------------------------------

const Prefab& BlockTemplates::StickyDeco() {
  static const Prefab prefab("StickyDeco", [](GameObject& root) { Deco(root, "sticky_deco"); });
  return prefab;
}

const Prefab& BlockTemplates::IceDeco() {
  static const Prefab prefab("IceDeco", [](GameObject& root) { Deco(root, "ice_deco"); });
  return prefab;
}
