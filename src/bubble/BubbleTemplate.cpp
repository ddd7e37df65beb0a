#include "bubble/BubbleTemplate.h"

#include "bubble/AnimateBubble.h"
#include "bubble/Bubble.h"
#include "bubble/BubbleTrail.h"
#include "effects/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Prefab.h"

using namespace engine;

namespace {

void Build(GameObject& root) {
  root.SetTag("Bubble");
  root.SetLayer(LayerMask::NameToLayer("Bubble"));

  // The visual child comes first: the fade scales it.
  GameObject* visual = GameObject::Create("Visual", &root.transform());
  visual->SetLayer(root.layer());
  auto* sprite = visual->AddComponent<SpriteRenderer>();
  ShapeStyle style;
  style.fill = BubbleTemplate::BUBBLE_FILL;
  style.outline = BubbleTemplate::BUBBLE_OUTLINE;
  style.outlineWidth = 0.05f;
  sprite->sprite = ProceduralSprites::Circle(BubbleTemplate::RADIUS * 2, style);
  sprite->sortingOrder = BubbleTemplate::SORTING_ORDER;
  visual->transform().SetLocalScale(0.0f);

  GameObject* trail = GameObject::Create("Trail", &root.transform());
  trail->SetLayer(root.layer());
  auto* line = trail->AddComponent<LineRenderer>();
  line->startWidth = BubbleTemplate::TRAIL_START_WIDTH;
  line->endWidth = BubbleTemplate::TRAIL_END_WIDTH;
  line->startColor = BubbleTemplate::TRAIL_COLOR;
  line->endColor = BubbleTemplate::TRAIL_COLOR.WithAlpha(0);
  line->numCapVertices = 4;
  line->sortingOrder = BubbleTemplate::SORTING_ORDER - 1;
  trail->AddComponent<BubbleTrail>();

  auto* rb = root.AddComponent<Rigidbody2D>(RigidbodyType2D::dynamicBody);
  rb->SetMass(BubbleTemplate::MASS);
  rb->SetFreezeRotation(true);
  rb->SetGravityScale(0);
  auto* col = root.AddComponent<CircleCollider2D>(BubbleTemplate::RADIUS);
  PhysicsMaterial2D material;
  material.friction = 0;
  col->SetMaterial(material);
  root.AddComponent<AnimateBubble>();

  auto* b = root.AddComponent<Bubble>();
  b->groundLayer = LayerMask::GetMask("Ground", "OneWay");
  b->waterLayer = LayerMask::GetMask("Water");
  b->gravityScale = BubbleTemplate::GRAVITY_SCALE;
  b->audioJumpSpeedFactor = BubbleTemplate::AUDIO_JUMP_SPEED_FACTOR;
  b->audioSlideSpeedFactor = BubbleTemplate::AUDIO_SLIDE_SPEED_FACTOR;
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
  static const Prefab prefab("Mulloop", Build);
  return prefab;
}

Bubble* BubbleTemplate::Create(Transform* parent) {
  GameObject* go = Get().Instantiate(parent);
  go->SetActive(true);
  return go->GetComponent<Bubble>();
}
