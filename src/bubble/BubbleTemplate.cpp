/*
 * Assembles the bubble as a tree of objects and hands out copies of it. Build hangs the pictures
 * under a Visual branch and the lines and drips under a Trail branch, while the body, collider,
 * colour behaviour and Bubble sit on the root. Get wraps Build in one shared prefab, which Create
 * instantiates and wakes. The root's colour behaviour reaches the looks below it through static
 * materials, so bubbles alive together share one tint.
 */
#include "bubble/BubbleTemplate.h"

#include "bubble/AnimateBubble.h"
#include "bubble/AnimateBubble2.h"
#include "bubble/BubbleMaterial.h"
#include "bubble/Bubble.h"
#include "bubble/BubbleTrail.h"
#include "effects/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteCache.h"
#include "level/WorldDependentAnimation.h"
#include "level/WorldPalette.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Prefab.h"

using namespace engine;

namespace {

// Each world's own bubble pictures, when the worlds' atlas is there; none otherwise.
std::vector<SpriteSheet> WorldSheets() {
  // Depends on the atlas being present at the moment of the call, so it has to be loaded before
  // Build runs. An empty list makes Build leave out the world animation and keep the plain
  // pictures.
  std::vector<SpriteSheet> sheets;
  if (!SpriteAtlasManager::GetAtlas(WorldPalette::SPRITE_ATLAS)) return sheets;
  for (int world = 0; world <= 10; ++world) {
    // Sheets are indexed by world number, so worlds 7 to 9 still need entries and repeat the
    // pictures of 6: world 8 loads bubble_idle_6, world 10 loads bubble_idle_10.
    int drawn = world >= 7 && world <= 9 ? 6 : world;  // as the colour tables
    SpriteSheet sheet;
    for (const char* frame : {"bubble_idle", "bubble_jump", "bubble_ground"})
      sheet.sprites.push_back(SpriteAtlasManager::GetSprite(WorldPalette::SPRITE_ATLAS, std::string(frame) + "_" + std::to_string(drawn)));
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

SpritePtr Art(const char* name) {
  // At 100 pixels per unit, a picture 60 pixels wide covers 0.6 world units, the diameter of the
  // collider.
  SpriteLoadOptions options;
  options.pixelsPerUnit = 100;
  return SpriteCache::Load(std::string(BubbleTemplate::ART_FOLDER) + name, options);
}

void Build(GameObject& root) {
  root.SetTag("Bubble");
  root.SetLayer(LayerMask::NameToLayer("Bubble"));

  // The visual child comes first: the fade scales it. The picture under it squashes and turns.
  GameObject* visual = GameObject::Create("Visual", &root.transform());
  visual->SetLayer(root.layer());
  // Scale 0 on this parent hides picture, rim, highlight and dot together until something grows
  // it. The trail hangs under the root and is not affected.
  visual->transform().SetLocalScale(0.0f);
  GameObject* picture = GameObject::Create("Sprite", &visual->transform());
  picture->SetLayer(root.layer());
  auto* sprite = picture->AddComponent<SpriteRenderer>();
  sprite->sprite = Art("bubble_idle");
  // From back to front: trail outline 17, trail 18, rim and drips 19, picture 20, highlight 21,
  // indicator 22.
  sprite->sortingOrder = BubbleTemplate::SORTING_ORDER;
  GameObject* outlineObject = GameObject::Create("Outline", &picture->transform());
  outlineObject->SetLayer(root.layer());
  // The rim is the picture's own sprite, 12% larger and one order further back, so just its edge
  // shows. As a child of the picture it squashes along with it.
  outlineObject->transform().SetLocalScale(1.12f);
  auto* outline = outlineObject->AddComponent<SpriteRenderer>();
  outline->sprite = sprite->sprite;
  outline->sortingOrder = BubbleTemplate::SORTING_ORDER - 1;
  GameObject* shine = GameObject::Create("Highlight", &picture->transform());
  shine->SetLayer(root.layer());
  auto* highlight = shine->AddComponent<SpriteRenderer>();
  highlight->sprite = Art("bubble_highlight");
  highlight->sortingOrder = BubbleTemplate::SORTING_ORDER + 1;
  // Sits beside the picture, not under it, so the dot shares the fade but not the squash and turn.
  GameObject* indicator = GameObject::Create("JumpIndicator", &visual->transform());
  indicator->SetLayer(root.layer());
  indicator->transform().SetLocalScale(AnimateBubble2::INDICATOR_SCALE);
  auto* dot = indicator->AddComponent<SpriteRenderer>();
  dot->sprite = Art("bubble_indicator");
  dot->sortingOrder = BubbleTemplate::SORTING_ORDER + 2;

  auto* look = picture->AddComponent<AnimateBubble2>();
  look->stickToWallness = BubbleTemplate::STICK_TO_WALLNESS;
  look->outlineStickToWallness = BubbleTemplate::OUTLINE_STICK_TO_WALLNESS;
  look->airVelocityStretchX = BubbleTemplate::AIR_STRETCH_X;
  look->airVelocityStretchY = BubbleTemplate::AIR_STRETCH_Y;
  look->breatheAmount = BubbleTemplate::BREATHE_AMOUNT;
  look->breatheFreq = BubbleTemplate::BREATHE_FREQ;
  look->blinkTime = BubbleTemplate::BLINK_TIME;
  look->landSquashAmountX = BubbleTemplate::LAND_SQUASH_X;
  look->landSquashAmountY = BubbleTemplate::LAND_SQUASH_Y;
  look->landSquashDuration = BubbleTemplate::LAND_SQUASH_DURATION;
  look->jumpSquashAmountX = BubbleTemplate::JUMP_SQUASH_X;
  look->jumpSquashAmountY = BubbleTemplate::JUMP_SQUASH_Y;
  look->jumpSquashDuration = BubbleTemplate::JUMP_SQUASH_DURATION;
  look->bounceSquashDuration = BubbleTemplate::BOUNCE_SQUASH_DURATION;
  look->idleSprite = sprite->sprite;
  look->jumpSprite = Art("bubble_jump");
  look->groundSprite = Art("bubble_ground");
  look->blinkJuice = &EffectTemplates::BlinkJuice();
  look->secondarySpriteRenderer = outline;
  look->highlight = highlight;
  look->jumpIndicator = &indicator->transform();
  look->slimeMaterial = &BubbleTemplate::slimeMaterial;
  std::vector<SpriteSheet> sheets = WorldSheets();
  if (!sheets.empty()) {
    picture->AddComponent<WorldDependentAnimation>()->spriteSheets = sheets;
    outlineObject->AddComponent<WorldDependentAnimation>()->spriteSheets = sheets;
  }

  GameObject* trail = GameObject::Create("Trail", &root.transform());
  trail->SetLayer(root.layer());
  auto* line = trail->AddComponent<LineRenderer>();
  line->startWidth = BubbleTemplate::TRAIL_START_WIDTH;
  line->endWidth = BubbleTemplate::TRAIL_END_WIDTH;
  line->startColor = BubbleTemplate::TRAIL_COLOR;
  // Keeps the colour and drops just the alpha, so the line fades out without shifting in hue.
  // Start is the end at the bubble, since BubbleTrail puts the head in point 0.
  line->endColor = BubbleTemplate::TRAIL_COLOR.WithAlpha(0);
  line->numCapVertices = 4;
  line->sortingOrder = BubbleTemplate::SORTING_ORDER - 2;
  GameObject* trailOutlineObject = GameObject::Create("TrailOutline", &trail->transform());
  trailOutlineObject->SetLayer(root.layer());
  auto* trailOutline = trailOutlineObject->AddComponent<LineRenderer>();
  trailOutline->startWidth = BubbleTemplate::TRAIL_START_WIDTH + BubbleTemplate::TRAIL_OUTLINE_EXTRA;
  trailOutline->endWidth = BubbleTemplate::TRAIL_END_WIDTH + BubbleTemplate::TRAIL_OUTLINE_EXTRA;
  trailOutline->startColor = BubbleTemplate::TRAIL_OUTLINE_COLOR;
  trailOutline->endColor = BubbleTemplate::TRAIL_OUTLINE_COLOR.WithAlpha(0);
  trailOutline->numCapVertices = 4;
  trailOutline->sortingOrder = BubbleTemplate::SORTING_ORDER - 3;
  GameObject* drips = GameObject::Create("Drips", &trail->transform());
  drips->SetLayer(root.layer());
  auto* dripParticles = drips->AddComponent<ParticleSystem>();
  dripParticles->sprite = Art("bubble_drip");
  dripParticles->startColor = BubbleTemplate::DRIP_COLOR;
  dripParticles->startLifetime = {0.6f, 0.9f};
  dripParticles->startSpeed = {0.0f, 0.1f};
  dripParticles->startSize = {0.08f, 0.14f};
  dripParticles->gravityModifier = 0.15f;
  dripParticles->sortingOrder = BubbleTemplate::SORTING_ORDER - 1;
  // The system runs from here on; BubbleTrail governs the flow through rateOverTime, which it sets
  // to 0 in flight.
  dripParticles->Play();
  auto* trailLook = trail->AddComponent<BubbleTrail>();
  trailLook->stickToWallness = BubbleTemplate::TRAIL_STICK_TO_WALLNESS;
  trailLook->frontStickToWallness = BubbleTemplate::TRAIL_FRONT_STICK_TO_WALLNESS;
  trailLook->blinkTime = BubbleTemplate::BLINK_TIME;
  trailLook->target = &root.transform();
  // This and the outline must be set before BubbleTrail::Awake runs, which sizes the outline to
  // three points and records the drip colour.
  trailLook->childParticleSystem = dripParticles;
  trailLook->trailOutline = trailOutline;
  trailLook->trailMaterial = &BubbleTemplate::trailMaterial;
  trailLook->particleMaterial = &BubbleTemplate::particleMaterial;

  auto* rb = root.AddComponent<Rigidbody2D>(RigidbodyType2D::dynamicBody);
  rb->SetMass(BubbleTemplate::MASS);
  rb->SetFreezeRotation(true);
  // A new bubble does not fall: the body starts without gravity, and the working scale is handed
  // to Bubble further down.
  rb->SetGravityScale(0);
  auto* col = root.AddComponent<CircleCollider2D>(BubbleTemplate::RADIUS);
  PhysicsMaterial2D material;
  // Box2D mixes the friction of two touching shapes as a geometric mean, so 0 here cancels it
  // whatever the surface has, and contacts take no speed along the wall.
  material.friction = 0;
  col->SetMaterial(material);
  auto* colours = root.AddComponent<AnimateBubble>();
  colours->normalColor1 = BubbleTemplate::SLIME_COLOR_1;
  colours->normalColor2 = BubbleTemplate::SLIME_COLOR_2;
  colours->noJumpsColor = BubbleTemplate::NO_JUMPS_COLOR;
  colours->particleMaterial = &BubbleTemplate::particleMaterial;
  colours->trailMaterial = &BubbleTemplate::trailMaterial;
  colours->slimeMaterial = &BubbleTemplate::slimeMaterial;

  auto* b = root.AddComponent<Bubble>();
  // A bit mask of two layers, unlike the single layer index set on the root: indices 8 and 9 would
  // give 256 + 512 = 768.
  b->groundLayer = LayerMask::GetMask("Ground", "OneWay");
  b->waterLayer = LayerMask::GetMask("Water");
  b->gravityScale = BubbleTemplate::GRAVITY_SCALE;
  b->audioJumpSpeedFactor = BubbleTemplate::AUDIO_JUMP_SPEED_FACTOR;
  b->audioSlideSpeedFactor = BubbleTemplate::AUDIO_SLIDE_SPEED_FACTOR;
  // Negative, where the field's default of 2 is positive: the sign makes the bubble slide down a
  // wall instead of creeping up.
  b->slideSpeed = BubbleTemplate::SLIDE_SPEED;
  b->slideLerpUp = BubbleTemplate::SLIDE_LERP_UP;
  b->slideLerpDown = BubbleTemplate::SLIDE_LERP_DOWN;
  b->runSpeed = BubbleTemplate::RUN_SPEED;
  b->runLerp = BubbleTemplate::RUN_LERP;
  b->overEdgeThreshold = BubbleTemplate::OVER_EDGE_THRESHOLD;
  b->timeScaleResponse = TimeScaleResponse::regular;
  b->positionHistoryCount = BubbleTemplate::POSITION_HISTORY_COUNT;
  b->doCourseCorrection = true;
  b->swimCooldown = BubbleTemplate::SWIM_COOLDOWN;
  b->enterWaterDrag = BubbleTemplate::ENTER_WATER_DRAG;
  b->waterSplashParticleColor = BubbleTemplate::WATER_SPLASH_COLOR;
  b->jumpJuice = &EffectTemplates::JumpJuice();
  b->landJuice = &EffectTemplates::LandJuice();
  b->bounceJuice = &EffectTemplates::BounceJuice();
}

}  // namespace

const Prefab& BubbleTemplate::Get() {
  // Constructed on the first call, not at program start, so layers and sprites are looked up no
  // earlier than that.
  static const Prefab prefab("Mulloop", Build);
  return prefab;
}

Bubble* BubbleTemplate::Create(Transform* parent) {
  GameObject* go = Get().Instantiate(parent);
  // Waking comes after instantiation, so the values set by Build are in place when Awake and
  // OnEnable run. The returned pointer belongs to the object and dies with it.
  go->SetActive(true);
  return go->GetComponent<Bubble>();
}
