/*
 * Builds the pooled juice effects and the scene's particle emitters. The ring effects share one
 * builder and differ only in time, scales and width, while the landing effect animates a sprite by
 * curves. Each effect is handed out as a function-local static Prefab that is given its builder.
 * For the emitters, a template copies one row of settings into a ParticleSystem and adds the
 * manager that plays it, all under a root that is switched on only when every emitter is in place.
 */
#include "effects/EffectTemplates.h"

#include <string>

#include "effects/BlinkAnimation.h"
#include "effects/BounceParticles.h"
#include "effects/BubbleParticles.h"
#include "effects/BubbleSmokeParticles.h"
#include "effects/ForegroundParticles.h"
#include "effects/JuiceLine.h"
#include "effects/KeyParticles.h"
#include "effects/LockParticles.h"
#include "effects/LonelynessParticles.h"
#include "effects/LoveParticles.h"
#include "effects/ParticleManager.h"
#include "effects/PopParticles.h"
#include "effects/SparkleParticles.h"
#include "effects/SquareAmination.h"
#include "effects/WaterParticles.h"
#include "effects/WaterSplashParticles.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Prefab.h"

using namespace engine;

namespace {

// The line is added before JuiceLine, whose Awake looks for it on the same object. One time value
// drives both width and scale, so the two end together: a bounce ring takes 0.4 s to go from scale
// 0.3 to 1.6 while its width goes from 0.18 to 0.
void BuildRing(GameObject& root, float time, float startScale, float endScale, float width) {
  auto* line = root.AddComponent<LineRenderer>();
  line->loop = true;
  line->startWidth = line->endWidth = 1;
  line->startColor = line->endColor = EffectTemplates::JUICE_COLOR;
  line->sortingOrder = EffectTemplates::SORTING_ORDER;
  root.AddComponent<JuiceLine>();
  auto* blink = root.AddComponent<BlinkAnimation>();
  blink->pointCount = EffectTemplates::RING_POINTS;
  blink->startWidth = width;
  blink->endWidth = 0;
  blink->widthTime = time;
  // Falls from 1 at the start to 0 at the end, unlike an ease that rises.
  blink->widthEase = AnimationCurve::EaseInOut(0, 1, 1, 0);
  blink->startScale = startScale;
  blink->endScale = endScale;
  blink->scaleEase = Ease::OutCubic;
  blink->scaleTime = time;
}

void BuildJumpJuice(GameObject& root) {
  BuildRing(root, EffectTemplates::JUMP_RING_TIME, EffectTemplates::JUMP_RING_START_SCALE,
            EffectTemplates::JUMP_RING_END_SCALE, EffectTemplates::JUMP_RING_WIDTH);
}

void BuildBounceJuice(GameObject& root) {
  BuildRing(root, EffectTemplates::BOUNCE_RING_TIME, EffectTemplates::BOUNCE_RING_START_SCALE,
            EffectTemplates::BOUNCE_RING_END_SCALE, EffectTemplates::BOUNCE_RING_WIDTH);
}

// A flat splat along the surface (the template's up is the surface normal): it spreads sideways
// and flattens into the surface.
void BuildLandJuice(GameObject& root) {
  auto* sprite = root.AddComponent<SpriteRenderer>();
  sprite->sprite = ProceduralSprites::RoundedRectangle({1, 1}, 0.5f);
  sprite->color = EffectTemplates::JUICE_COLOR;
  sprite->sortingOrder = EffectTemplates::SORTING_ORDER;
  auto* square = root.AddComponent<SquareAmination>();
  square->lifetime = EffectTemplates::LAND_SQUASH_TIME;
  // Width: starts at 0.3 with a steep slope of 2 and levels out at 0.9, so most of the spreading
  // comes early.
  square->xScale = AnimationCurve({Keyframe(0, 0.3f, 0, 2), Keyframe(1, 0.9f, 0, 0)});
  // Height: starts level at 0.25 and is still falling when it reaches 0, so the splat ends with no
  // thickness.
  square->yScale = AnimationCurve({Keyframe(0, 0.25f, 0, 0), Keyframe(1, 0.0f, -0.5f, 0)});
  square->xPos = AnimationCurve::Constant(0, 1, 0);
  // SquareAmination turns this offset with the object, so it lies along the surface normal.
  // Halfway through, at 0.125 s, it is 0.025.
  square->yPos = AnimationCurve::Linear(0, 0.05f, 1, 0);
}

// Built on the first call and shared from then on by the emitters that do not ask for a ring.
SpritePtr Dot() {
  static SpritePtr dot = ProceduralSprites::SoftDot(32);
  return dot;
}

// The style counts only on the first call, which builds the shared sprite; later calls fill it
// again but return the same sprite.
SpritePtr Ring() {
  ShapeStyle s;
  s.fill = Color::FromRGB(0xFFFFFF, 0.15f);
  s.outline = Color::white();
  s.outlineWidth = 0.08f;
  static SpritePtr ring = ProceduralSprites::Circle(1, s);
  return ring;
}

// One emitter's settings. CreateEmitters fills them by position, so adding, removing or reordering
// a field here shifts the meaning of the values in its rows.
struct Look {
  MinMax lifetime{0.5f};
  MinMax speed{1, 2};
  MinMax size{0.1f};
  float gravity = 0;
  float drag = 0;
  Color color = Color::white();
  bool shrink = true;
  bool fade = true;
  bool ring = false;
  std::uint64_t seed = 1;
};

// Creates a child object with a ParticleSystem set up from the look, then adds the manager T. The
// system has to be there when T is enabled, because ParticleManager::OnEnable fetches it with
// GetComponent and T ignores bursts without it.
template <typename T>
T* AddEmitter(Transform* parent, const std::string& name, const Look& look) {
  GameObject* go = GameObject::Create(name, parent);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startLifetime = look.lifetime;
  ps->startSpeed = look.speed;
  ps->startSize = look.size;
  ps->gravityModifier = look.gravity;
  ps->drag = look.drag;
  ps->startColor = look.color;
  ps->sprite = look.ring ? Ring() : Dot();
  ps->sortingOrder = EffectTemplates::SORTING_ORDER;
  ps->SetRandomSeed(look.seed);
  // Shrinks slowly at first and faster towards the end: 0.75 of the size is left at half the
  // lifetime, 0 at its end.
  if (look.shrink) ps->sizeOverLifetime = [](float t) { return 1 - t * t; };
  // Fades evenly: alpha is 0.5 at half the lifetime.
  if (look.fade) ps->colorOverLifetime = [](float t) { return Color::white().WithAlpha(1 - t); };
  return go->AddComponent<T>();
}

}  // namespace

// The static is constructed on the first call, and every later call returns the same Prefab. The
// other three accessors work the same way.
const Prefab& EffectTemplates::JumpJuice() {
  static const Prefab prefab("JumpJuice", BuildJumpJuice);
  return prefab;
}

const Prefab& EffectTemplates::LandJuice() {
  static const Prefab prefab("LandJuice", BuildLandJuice);
  return prefab;
}

const Prefab& EffectTemplates::BounceJuice() {
  static const Prefab prefab("BounceJuice", BuildBounceJuice);
  return prefab;
}

const Prefab& EffectTemplates::BlinkJuice() {
  // A lambda inside the member function can name the ring constants without the class prefix; it
  // captures nothing.
  static const Prefab prefab("BlinkJuice", [](GameObject& root) {
    BuildRing(root, BLINK_RING_TIME, BLINK_RING_START_SCALE, BLINK_RING_END_SCALE, BLINK_RING_WIDTH);
  });
  return prefab;
}

// Returns the root that holds all the emitters; each manager fills its own static instance when it
// wakes, so a second set would take over those slots from the first.
GameObject* EffectTemplates::CreateEmitters(Transform* parent) {
  // Created inactive, so that no manager wakes while its object is still being put together.
  GameObject* root = GameObject::Create("Effects", parent, false);
  Transform* t = &root->transform();
  // Read a row as lifetime, speed, size, gravity, drag, colour, shrink, fade, ring, seed. This one
  // lives 0.4 to 0.6 s, starts at speed 1 to 3 and size 0.08 to 0.16, has no gravity and a drag of
  // 2, and shows a white dot that shrinks and fades. The seeds run from 11 to 23, a different one
  // for each emitter.
  AddEmitter<ParticleManager>(t, "GeneralParticles", {{0.4f, 0.6f}, {1, 3}, {0.08f, 0.16f}, 0, 2, Color::white(), true, true, false, 11});
  AddEmitter<BubbleParticles>(t, "BubbleParticles", {{0.4f, 0.8f}, {1.5f, 3.5f}, {0.08f, 0.2f}, 0.2f, 2, Color::white(), true, true, true, 12});
  // Shrink is off here, so the puffs keep their size and vanish by fading alone.
  AddEmitter<BubbleSmokeParticles>(t, "BubbleSmokeParticles", {{0.6f, 1.0f}, {0.2f, 0.8f}, {0.3f, 0.6f}, -0.05f, 1, Color::white(), false, true, false, 13});
  AddEmitter<SparkleParticles>(t, "SparkleParticles", {{0.5f, 0.9f}, {0.05f, 0.3f}, {0.06f, 0.14f}, 0, 0, Color::white(), true, true, false, 14});
  AddEmitter<WaterParticles>(t, "WaterParticles", {{0.6f, 1.0f}, {0.8f, 1.6f}, {0.06f, 0.12f}, 0, 0.5f, Color::FromRGB(0xBFE8FF), true, true, true, 15});
  AddEmitter<WaterSplashParticles>(t, "WaterSplashParticles", {{0.4f, 0.7f}, {2, 4}, {0.06f, 0.14f}, 0.8f, 1, Color::white(), true, true, false, 16});
  AddEmitter<BounceParticles>(t, "BounceParticles", {{0.3f, 0.6f}, {2, 5}, {0.08f, 0.16f}, 0, 3, Color::FromRGB(0xFFD45A), true, true, false, 17});
  AddEmitter<KeyParticles>(t, "KeyParticles", {{0.5f, 0.9f}, {1, 3}, {0.08f, 0.16f}, 0, 2, Color::FromRGB(0xFFE27A), true, true, false, 18});
  AddEmitter<LockParticles>(t, "LockParticles", {{0.4f, 0.8f}, {0.1f, 0.5f}, {0.06f, 0.12f}, 0, 0, Color::FromRGB(0xFFE27A), true, true, false, 19});
  AddEmitter<LonelynessParticles>(t, "LonelynessParticles", {{0.8f, 1.4f}, {0.2f, 0.8f}, {0.2f, 0.4f}, -0.05f, 1, Color::FromRGB(0xB79CFF, 0.7f), false, true, false, 20});
  AddEmitter<PopParticles>(t, "PopParticles", {{0.3f, 0.5f}, {0.3f, 0.8f}, {0.1f, 0.2f}, 0, 1, Color::white(), true, true, true, 21});
  AddEmitter<LoveParticles>(t, "LoveParticles", {{0.8f, 1.2f}, {0.5f, 1.2f}, {0.12f, 0.24f}, -0.1f, 1, Color::FromRGB(0xFF8FB8), true, true, false, 22});
  AddEmitter<ForegroundParticles>(t, "ForegroundParticles", {{2, 4}, {0.05f, 0.2f}, {0.05f, 0.12f}, 0, 0, Color::FromRGB(0xFFFFFF, 0.5f), false, true, false, 23});
  // Wakes the finished emitters together; from here on their instances can be used.
  root->SetActive(true);
  return root;
}
