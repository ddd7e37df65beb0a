/*
 * Assembles the hazards and special surfaces in code. Install registers builder functions with the
 * prefabs of the default dictionary, and each builder adds components to the root it is given or
 * to named children, mostly tuned by the constants at the top. Several builders return early when
 * the child they need is absent. The two cannons share SpitShape: CannonPart applies it to a child
 * object, while AimingCannonPart refers to the prefab made from it.
 */
#include "elements/HazardParts.h"

#include <memory>
#include <utility>

#include "bubble/SurfaceParts.h"
#include "elements/AimedCannon.h"
#include "elements/BunnyBouncer.h"
#include "elements/Cannon.h"
#include "elements/Enemy.h"
#include "elements/EnemyBlock.h"
#include "elements/GhostTrail.h"
#include "elements/MovingBlock.h"
#include "elements/OneWayGround.h"
#include "elements/Projectile.h"
#include "elements/RotatingBlock.h"
#include "elements/Rotator.h"
#include "elements/Scaler.h"
#include "elements/SpawnBouncyParticles.h"
#include "elements/TravelAlongEdges.h"
#include "elements/TravelAlongEdgesFace.h"
#include "elements/Traveler.h"
#include "elements/TravelerFace.h"
#include "elements/TravelerSpots.h"
#include "elements/WaterStream.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockArt.h"
#include "level/BlockLayers.h"
#include "level/BlockPrefabDictionary.h"
#include "level/IsEdgeBlock.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// --- tuning: special surfaces ----------------------------------------------------------------
constexpr float SPARKLE_FREQ = 0.8f;
constexpr Color SPARKLE_COLOR = Color::FromRGB(0xFFE066);
constexpr float PINWHEEL_SPEED = -150;  // degrees per second, clockwise in the wind

// --- tuning: crawler -------------------------------------------------------------------------
constexpr float CRAWLER_SPEED = 1.5f;
constexpr float CRAWLER_CORNER_TIME = 0.25f;
// Sets both the direction of travel and the sign of the face's look in CrawlerPart, so the two
// change together.
constexpr bool CRAWLER_CLOCKWISE = false;
constexpr float SAW_SPIN = -540;  // degrees per second
constexpr float FACE_LOOK = 0.1f;

// --- tuning: traveler (the other kind of deadly traveller) ------------------------------------
constexpr float TRAVELER_SPEED = 1.5f;
constexpr float TRAVELER_LOOK_START = 0.3f;
constexpr float TRAVELER_LOOK_END = 0.45f;  // turns with the saw's edge just short of the wall
constexpr float TRAVELER_SQUISH = 0.2f;
constexpr float TRAVELER_SQUISH_TIME = 0.08f;
constexpr float TRAVELER_UNSQUISH_TIME = 0.25f;
constexpr float TRAVELER_FACE_SWITCH = 0.2f;

// --- tuning: cannons and their spit ----------------------------------------------------------
constexpr float CANNON_SHOOT_TIME = 2.0f;
// At a speed of 6 this allows a flight of about 7.8 units. It must stay below CANNON_SHOOT_TIME:
// the cannon's clock returns to zero at each shot, so a later recall would never come and the spit
// would not be seen growing in the barrel.
constexpr float CANNON_RECALL_TIME = 1.3f;  // longest flight; then it grows in the barrel again
constexpr float CANNON_SHOOT_FORCE = 6;     // the spit weighs 1, so this is its speed
constexpr float CANNON_GROW = 0.7f;
constexpr float CANNON_RECOIL = 0.12f;
constexpr float CANNON_RECOIL_TIME = 0.3f;
// Goes to PunchScale as x and y: the barrel gets wider while it gets shorter.
constexpr Vector2 CANNON_SQUASH{0.18f, -0.15f};
constexpr float CANNON_SQUASH_TIME = 0.3f;
constexpr float CANNON_SHOT_FLASH_TIME = 0.3f;
constexpr float SPARK_SIZE = 0.22f;
constexpr float AIMED_COOL_DOWN = 2.5f;
constexpr float AIMED_FORCE = 5;
// Taking off the spit's radius of 0.17 leaves 0.49 for the turret and the gap, so a larger
// SPIT_RADIUS needs a larger value here.
constexpr float AIMED_MUZZLE = 0.66f;  // turret radius and the spit's, and a little room
constexpr float SPIT_RADIUS = 0.17f;
constexpr float SPIT_MASS = 1;
// At the cannon's speed of 6 the two factors come to -0.15 across and 0.36 along.
constexpr float SPIT_STRETCH_X = -0.025f;  // per unit of speed: thinner...
constexpr float SPIT_STRETCH_Y = 0.06f;    // ...and longer the faster it flies
constexpr Vector2 SPIT_SQUASH{0.35f, -0.35f};
constexpr float SPIT_SQUASH_TIME = 0.35f;
constexpr float SPIT_PARTICLE_SPEED = 2.5f;
constexpr Color SPIT_COLOR = Color::FromRGB(0xC8F07A);
constexpr Color SPIT_OUTLINE = Color::FromRGB(0x4F8A2A);

// --- tuning: the opening spike: shut, then out, then shut again; every shot flips it at once ----
constexpr float EXPANDER_CLOSED_TIME = 1.6f;
constexpr float EXPANDER_OPEN_TIME = 1.6f;
constexpr float EXPANDER_GROW_TIME = 0.18f;
constexpr float EXPANDER_SHRINK_TIME = 0.3f;
constexpr bool EXPANDER_CHANGE_ON_JUMP = true;

// --- tuning: moving block --------------------------------------------------------------------
constexpr float MOVING_RAYCAST_OFFSET = 0.51f;  // just outside its own collider
constexpr float MOVING_STOP_DISTANCE = 0.51f;
constexpr float MOVING_TIME_PER_UNIT = 0.12f;

// --- tuning: the ghost -----------------------------------------------------------------------
constexpr float GHOST_SPEED = 1.6f;
// Applied once per physics step, without regard to its length. Towards a fixed target, 0.96 of the
// old heading is left after one step and about 0.36 after 25.
constexpr float GHOST_LERP = 0.04f;
// With GHOST_LOOK_DISTANCE, the ray covers the stretch from 0.35 to 0.65 units ahead of the
// ghost's centre.
constexpr float GHOST_LOOK_START = 0.35f;
constexpr float GHOST_LOOK_DISTANCE = 0.3f;
constexpr float GHOST_SCREAM_DISTANCE = 3;
constexpr float GHOST_SCREAM_TIME = 2.5f;
// At GHOST_SPEED and normal time the trail is about 0.96 units long.
constexpr float GHOST_TRAIL_TIME = 0.6f;
constexpr float GHOST_TRAIL_WIDTH = 0.45f;
constexpr Color GHOST_TRAIL_COLOR = Color::FromRGB(0xD9CCFF, 0.55f);

// The enum value is the index into blockPrefabs, and the part goes to the shared prefab filed
// there. A type with an empty slot is skipped silently.
void AddPart(BlockType type, Prefab::Builder part) {
  const auto& prefabs = BlockPrefabDictionary::Default().blockPrefabs;
  if (Prefab* p = prefabs[static_cast<size_t>(type)].get()) p->AddPart(std::move(part));
}

// Gives null when nothing lies at the path, which the caller can test. A path may go down several
// levels, as "Arrow/ActiveArrow" does.
GameObject* Find(GameObject& root, const char* path) {
  engine::Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// The layer is copied once, at creation. A child that needs another one sets it afterwards, as
// SpitShape does for the cannon's projectile.
GameObject* Child(GameObject& parent, const char* name, Vector2 at = {}) {
  GameObject* child = GameObject::Create(name, &parent.transform());
  child->SetLayer(parent.layer());
  child->transform().SetLocalPosition(at);
  return child;
}

engine::SpritePtr Disc(float diameter, Color fill, Color outline = Color::clear(), float outlineWidth = 0) {
  engine::ShapeStyle style;
  style.fill = fill;
  style.outline = outline;
  style.outlineWidth = outlineWidth;
  return engine::ProceduralSprites::Circle(diameter, style);
}

// Art made in code, once.
const engine::SpritePtr& SpitSprite() {
  // Made on the first call and then shared by every spit. The disc is 0.374 across against a
  // collider of 0.34, so the picture reaches slightly past what can hit.
  static engine::SpritePtr s = Disc(SPIT_RADIUS * 2.2f, SPIT_COLOR, SPIT_OUTLINE, 0.04f);
  return s;
}
const engine::SpritePtr& SparkSprite() {
  static engine::SpritePtr s = engine::ProceduralSprites::SoftDot(32);
  return s;
}
const engine::SpritePtr& EyeWhite() {
  static engine::SpritePtr s = Disc(0.2f, Color::white(), Color::FromRGB(0x22183A), 0.025f);
  return s;
}
const engine::SpritePtr& Pupil() {
  static engine::SpritePtr s = Disc(0.09f, Color::FromRGB(0x22183A));
  return s;
}

// Two eyes that stay upright over a body.
GameObject* Face(GameObject& parent, int order) {
  GameObject* face = Child(parent, "Face");
  for (float side : {-1.0f, 1.0f}) {
    BlockArt::AddSprite(*face, side < 0 ? "EyeL" : "EyeR", EyeWhite(), order, {side * 0.11f, 0.02f});
    // The pupils are drawn one order above the whites and sit 0.02 right of their centres, at x
    // -0.09 and 0.13, so both eyes look the same way.
    BlockArt::AddSprite(*face, side < 0 ? "PupilL" : "PupilR", Pupil(), order + 1, {side * 0.11f + 0.02f, 0.0f});
  }
  return face;
}

// --- special surfaces ------------------------------------------------------------------------

// The collider goes by size (DisableColliderOnSmall), so the scaler leaves it alone.
void ExpanderPart(GameObject& root) {
  GameObject* spike = Find(root, "Spike");
  if (!spike) return;
  auto* scaler = spike->AddComponent<Scaler>();
  scaler->closedTime = EXPANDER_CLOSED_TIME;
  scaler->openTime = EXPANDER_OPEN_TIME;
  // The spike overshoots as it opens: it reaches 1.12 at 0.126 s and settles at 1 at 0.18 s.
  scaler->goingOpenCurve = engine::AnimationCurve(
      {engine::Keyframe(0, 0), engine::Keyframe(EXPANDER_GROW_TIME * 0.7f, 1.12f), engine::Keyframe(EXPANDER_GROW_TIME, 1)});
  scaler->goingClosedCurve = engine::AnimationCurve::EaseInOut(0, 1, EXPANDER_SHRINK_TIME, 0);
  scaler->changeOnJump = EXPANDER_CHANGE_ON_JUMP;
}

void SuperBouncyPart(GameObject& root) {
  auto* edge = root.GetComponent<IsEdgeBlock>();
  // An IsEdgeBlock that is already on the root is reused with its own groundLayer, so the sparkles
  // refer to the same one as the rest of the block.
  if (!edge) {
    edge = root.AddComponent<IsEdgeBlock>();
    edge->groundLayer = BlockLayers::GroundMask();
  }
  auto* sparkles = root.AddComponent<SpawnBouncyParticles>();
  sparkles->particleFreq = SPARKLE_FREQ;
  sparkles->particleColor = SPARKLE_COLOR;
  sparkles->isEdgeBlock = edge;
  if (GameObject* spring = Find(root, "Spring")) spring->AddComponent<BunnyBouncer>();
}

void WaterPart(GameObject& root) { root.AddComponent<WaterStream>(); }

void PinwheelPart(GameObject& root) {
  if (GameObject* blades = Find(root, "Blades")) {
    auto* spin = blades->AddComponent<Rotator>();
    spin->angularVelocity = PINWHEEL_SPEED;
  }
}

// --- deadly travellers -----------------------------------------------------------------------

Rotator* SpinSaw(GameObject& body) {
  // Only the sprite child spins, which leaves the body's own axes to the travel code. Without that
  // child the result is null.
  GameObject* sprite = Find(body, "Sprite");
  if (!sprite) return nullptr;
  auto* spin = sprite->AddComponent<Rotator>();
  spin->angularVelocity = SAW_SPIN;
  return spin;
}

// The travel component sits on the crawler and is given the body as the child to move. The face
// hangs from the crawler too, so it does not turn with the body.
void CrawlerPart(GameObject& crawler, GameObject& body) {
  auto* travel = crawler.AddComponent<TravelAlongEdges>();
  travel->speed = CRAWLER_SPEED;
  travel->groundLayer = BlockLayers::GroundMask();
  travel->travelsClockwise = CRAWLER_CLOCKWISE;
  travel->movingChild = &body;
  travel->cornerDuration = CRAWLER_CORNER_TIME;
  // The saw holds still while it swings round a corner.
  travel->disableOnCorner = SpinSaw(body);
  GameObject* face = Face(crawler, BlockArt::ORDER_HAZARD + 1);
  auto* look = face->AddComponent<TravelAlongEdgesFace>();
  // The body's right axis points back along counter-clockwise travel: look the other way.
  look->lookFactor = CRAWLER_CLOCKWISE ? FACE_LOOK : -FACE_LOOK;
  look->travelAlongEdges = travel;
}

void TravelerPart(GameObject& crawler, GameObject& body) {
  auto* travel = crawler.AddComponent<Traveler>();
  travel->doesMoveHorizontal = true;
  travel->speed = TRAVELER_SPEED;
  travel->lookStartDistance = TRAVELER_LOOK_START;
  travel->lookEndDistance = TRAVELER_LOOK_END;
  travel->groundLayer = BlockLayers::GroundMask();
  travel->revertPositionOnSpawn = true;
  // The returned rotator is not kept: unlike the crawler's saw, this one is not handed to the
  // travel component to be paused.
  SpinSaw(body);
  // The spots go on the body and the face on the crawler, and both are given the same Traveler to
  // follow.
  auto* spots = body.AddComponent<TravelerSpots>();
  spots->squishAmount = TRAVELER_SQUISH;
  spots->squishDuration = TRAVELER_SQUISH_TIME;
  spots->unSquishDuration = TRAVELER_UNSQUISH_TIME;
  spots->traveler = travel;
  GameObject* face = Face(crawler, BlockArt::ORDER_HAZARD + 1);
  auto* look = face->AddComponent<TravelerFace>();
  look->lookFactor = FACE_LOOK;
  look->switchLookDirectionDuration = TRAVELER_FACE_SWITCH;
  look->traveler = travel;
}

// --- cannons ---------------------------------------------------------------------------------

void SpitShape(GameObject& root) {
  // Runs for the cannon's own projectile and for the spit prefab alike, so a change here reaches
  // both kinds of cannon. The deadly layer replaces the one a child got from its parent.
  root.SetLayer(BlockLayers::Deadly());
  root.SetTag(BlockLayers::DEADLY_TAG);
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  // With no gravity and a mass of 1, an impulse of 6 gives a straight flight at 6 units per
  // second.
  body->SetGravityScale(0);
  body->SetMass(SPIT_MASS);
  body->SetFreezeRotation(true);
  root.AddComponent<engine::CircleCollider2D>(SPIT_RADIUS);
  auto* projectile = root.AddComponent<Projectile>();
  projectile->airVelocityStretchX = SPIT_STRETCH_X;
  projectile->airVelocityStretchY = SPIT_STRETCH_Y;
  projectile->jumpSquashAmountX = SPIT_SQUASH.x;
  projectile->jumpSquashAmountY = SPIT_SQUASH.y;
  projectile->jumpSquashDuration = SPIT_SQUASH_TIME;
  projectile->particleSpeed = SPIT_PARTICLE_SPEED;
  projectile->spriteRenderer = BlockArt::AddSprite(root, "Sprite", SpitSprite(), BlockArt::ORDER_HAZARD + 1);
}

// The barrel warms up as it fires: a tint the animator drives.
std::shared_ptr<const engine::AnimatorController> CannonController() {
  // Built on the first call and shared by all barrels. "idle" holds the heat at 0, while "shoot"
  // lets it fall in a straight line from 1 to 0 over 0.3 s.
  static std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip idle("idle", 1, true);
    idle.SetCurve("heat", engine::AnimationCurve::Constant(0, 1, 0));
    engine::AnimationClip shoot("shoot", CANNON_SHOT_FLASH_TIME, false);
    shoot.SetCurve("heat", engine::AnimationCurve::Linear(0, 1, CANNON_SHOT_FLASH_TIME, 0));
    c->AddState("idle", idle);
    c->AddState("shoot", shoot);
    // Cannon::Fire plays "shoot" and never asks for "idle" afterwards; this transition brings the
    // barrel back.
    c->AddTransition("shoot", "idle").ExitTime(1);
    return c;
  }();
  return controller;
}

void CannonPart(GameObject& root) {
  GameObject* cannonObject = Find(root, "Cannon");
  if (!cannonObject) return;
  auto* cannon = cannonObject->AddComponent<Cannon>();
  cannon->shootTime = CANNON_SHOOT_TIME;
  cannon->startNextShotTime = CANNON_RECALL_TIME;
  cannon->shootForce = CANNON_SHOOT_FORCE;
  cannon->maxGrowSize = CANNON_GROW;
  cannon->recoilAmount = CANNON_RECOIL;
  cannon->recoilDuration = CANNON_RECOIL_TIME;
  cannon->shootSquashAmountX = CANNON_SQUASH.x;
  cannon->shootSquashAmountY = CANNON_SQUASH.y;
  cannon->shootSquashDuration = CANNON_SQUASH_TIME;
  GameObject* muzzle = Find(*cannonObject, "Muzzle");
  // May be null; the cannon then fires from its own position.
  cannon->projectileSpawn = muzzle;
  // The projectile is a child of the cannon and not of the muzzle. Cannon places it by world
  // position, both for the recall and for the shot.
  GameObject* shot = Child(*cannonObject, "Projectile");
  SpitShape(*shot);
  cannon->projectileInChild = shot->GetComponent<Projectile>();
  // Without a barrel the animator stays null, and Cannon then shoots with no recoil, squash or
  // heat.
  if (GameObject* barrel = Find(*cannonObject, "Barrel")) {
    auto* animator = barrel->AddComponent<engine::Animator>();
    animator->SetController(CannonController());
    engine::Ref<engine::SpriteRenderer> tint(barrel->GetComponent<engine::SpriteRenderer>());
    // The lambda keeps a Ref and tests it on each call, as the renderer may be gone by then. Heat
    // 0 gives white, the sprite's own colours, and heat 1 the full warm tint.
    animator->BindFloat("heat", [tint](float heat) {
      if (tint) tint->color = Color::Lerp(Color::white(), Color::FromRGB(0xFF9A7A), heat);
    });
    cannon->animator = animator;
  }
  // Without a muzzle the spark slots stay null, which Cannon::SetSparks skips.
  if (muzzle)
    for (int i = 0; i < 2; ++i) {
      auto* spark = BlockArt::AddSprite(*muzzle, i == 0 ? "SparkL" : "SparkR", SparkSprite(), BlockArt::ORDER_GLYPH + 2,
                                        {i == 0 ? -0.14f : 0.14f, 0.05f});
      spark->transform().SetLocalScale(SPARK_SIZE);  // the dot is a unit across
      // Invisible from the start; from here on Cannon sets the colour, in Reset and in its flash.
      spark->color = Color::clear();
      cannon->sparks[static_cast<size_t>(i)] = spark;
    }
}

void AimingCannonPart(GameObject& root) {
  auto* cannon = root.AddComponent<AimedCannon>();
  // The prefab is a function-local static that lives until the program ends, so its address stays
  // valid for every cannon that stores it.
  cannon->projectilePrefab = &HazardParts::SpitPrefab();
  cannon->coolDown = AIMED_COOL_DOWN;
  cannon->force = AIMED_FORCE;
  cannon->muzzleDistance = AIMED_MUZZLE;
  cannon->barrel = Find(root, "Barrel");
}

// --- moving block ----------------------------------------------------------------------------

void MovingBlockPart(GameObject& root) {
  auto* moving = root.AddComponent<MovingBlock>();
  moving->raycastOffset = MOVING_RAYCAST_OFFSET;
  moving->stopDistance = MOVING_STOP_DISTANCE;
  // Holds the deadly layer as well as the ground, while the ghost and the two travellers are given
  // the ground alone.
  moving->collideMask = BlockLayers::GroundMask() | BlockLayers::DeadlyMask();
  moving->moveTime = MOVING_TIME_PER_UNIT;
  moving->moveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  GameObject* arrow = Find(root, "Arrow");
  moving->arrow = arrow;
  // The path starts at the root, so the lit arrow must be a child of "Arrow". If it is absent, the
  // renderer field keeps its default.
  if (GameObject* lit = Find(root, "Arrow/ActiveArrow")) moving->activeArrowSpriteRenderer = lit->GetComponent<engine::SpriteRenderer>();
}

// --- the ghost -------------------------------------------------------------------------------

void EnemyPart(GameObject& root) {
  GameObject* ghost = Find(root, "Enemy");
  if (!ghost) return;
  auto* enemy = ghost->AddComponent<Enemy>();
  enemy->speed = GHOST_SPEED;
  enemy->lerpSpeed = GHOST_LERP;
  enemy->lookStart = GHOST_LOOK_START;
  enemy->lookDistance = GHOST_LOOK_DISTANCE;
  enemy->avoidLayer = BlockLayers::GroundMask();
  enemy->screamDistance = GHOST_SCREAM_DISTANCE;
  enemy->screamTime = GHOST_SCREAM_TIME;
  // Placed under the ghost because Enemy::Awake looks for the GhostTrail among its children.
  GameObject* trailObject = Child(*ghost, "Trail");
  // Added before GhostTrail, whose Awake takes over a line it finds on its object and adds one
  // only if there is none. The sorting order set here is therefore kept.
  auto* line = trailObject->AddComponent<engine::LineRenderer>();
  line->sortingOrder = BlockArt::ORDER_HAZARD + 1;
  auto* trail = trailObject->AddComponent<GhostTrail>();
  trail->time = GHOST_TRAIL_TIME;
  trail->startWidth = GHOST_TRAIL_WIDTH;
  trail->endWidth = 0.05f;
  trail->startColor = GHOST_TRAIL_COLOR;
  // The same colour at alpha 0, so the tail keeps its hue while it fades.
  trail->endColor = GHOST_TRAIL_COLOR.WithAlpha(0);
  // This goes on the root and not on the ghost: it switches the ghost off, and must itself stay
  // active to switch it on again.
  auto* block = root.AddComponent<EnemyBlock>();
  block->theEnemy = ghost;
}

}  // namespace

void HazardParts::DeadlyTravelPart(GameObject& root, TravelKind kind) {
  // Both "Crawler" and its child "Body" must exist, or the block gets no traveller at all. The
  // kind then decides which of the two sets of components goes on the same pair of objects.
  GameObject* crawler = Find(root, "Crawler");
  GameObject* body = crawler ? Find(*crawler, "Body") : nullptr;
  if (!crawler || !body) return;
  if (kind == TravelKind::crawler) CrawlerPart(*crawler, *body);
  else TravelerPart(*crawler, *body);
}

const Prefab& HazardParts::SpitPrefab() {
  static const Prefab prefab("Spit", SpitShape);
  return prefab;
}

void HazardParts::Install() {
  // Makes repeated calls harmless: a second pass would register every part again, and the blocks
  // would get their components twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Comes first, so whatever it registers is in place before the parts below.
  SurfaceParts::Install();
  AddPart(BlockType::superBouncy, SuperBouncyPart);
  AddPart(BlockType::water, WaterPart);
  // Currents get the same part as water; nothing here tells the two apart.
  AddPart(BlockType::current, WaterPart);
  AddPart(BlockType::oneWay, [](GameObject& root) { root.AddComponent<OneWayGround>(); });
  AddPart(BlockType::rotatingBlock, [](GameObject& root) { root.AddComponent<RotatingBlock>(); });
  AddPart(BlockType::pinwheel, PinwheelPart);
  // A builder receives only the root, so the lambda supplies the kind of traveller.
  AddPart(BlockType::deadlyTravel, [](GameObject& root) { DeadlyTravelPart(root, DEADLY_TRAVEL); });
  AddPart(BlockType::cannon, CannonPart);
  AddPart(BlockType::aimingCannon, AimingCannonPart);
  AddPart(BlockType::movingBlock, MovingBlockPart);
  AddPart(BlockType::enemyNormal, EnemyPart);
  AddPart(BlockType::expanderSpike, ExpanderPart);
}
