/*
 * Puts together a fixed scene from code alone: BuildDemoScene makes the camera, then calls one
 * helper for each part of the picture. The helpers share no state and hand nothing to one another;
 * what overlaps is settled by sorting layers and by sortingOrder, which runs from 0 for the blocks
 * to 6 for the shine on the bubble. Once the scene runs, DemoBubble moves the bubble in each
 * Update, and the shine and the sparkle emitter go along as its children.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

constexpr Color BACKGROUND_TOP = Color::FromRGB(0x3B2A63);
constexpr Color BACKGROUND_BOTTOM = Color::FromRGB(0x1C1330);
constexpr Color BLOCK = Color::FromRGB(0x4FC3A1);
constexpr Color BLOCK_EDGE = Color::FromRGB(0x2E8C73);
constexpr Color SHOOTER = Color::FromRGB(0xFFB347);
constexpr Color BUBBLE = Color::FromRGB(0x9ED8FF, 0.85f);
constexpr float BOB_HEIGHT = 0.25f;
// Radians per second: one full bob takes 2 * pi / 2.2, about 2.9 seconds.
constexpr float BOB_SPEED = 2.2f;

// Floats the bubble up and down and lets sparkles trail behind it.
class DemoBubble : public Behaviour {
 public:
  // Set after AddComponent returns, so it is first read in Start. Null leaves the bubble bobbing
  // without particles.
  ParticleSystem* sparkles = nullptr;
  void Start() override {
    // Update places the bubble relative to this resting point instead of its current position, so
    // the offsets do not add up to a drift.
    _home = transform().localPosition();
    if (sparkles) {
      sparkles->Emit(40);
      sparkles->Play();
    }
  }
  void Update() override {
    float t = Time::time * BOB_SPEED;
    transform().SetLocalPosition(_home + Vector3{0, std::sin(t) * BOB_HEIGHT, 0});
    transform().SetLocalRotation(std::sin(t * 0.5f) * 8);
  }

 private:
  Vector3 _home;
};

// position is local to parent when there is one. order is used as given, not counted from the
// parent's, so callers number a child above its parent to draw it in front.
GameObject* SpriteObject(const char* name, const SpritePtr& sprite, Vector2 position, Transform* parent = nullptr,
                         int order = 0) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->sortingOrder = order;
  return go;
}

void Background() {
  auto* go = GameObject::Create("Background");
  auto* r = go->AddComponent<MeshRenderer>();
  auto mesh = std::make_shared<Mesh>();
  // Corners run from the bottom left and colors follows the same index, so the gradient goes from
  // the bottom tone to the top one. The two triangles share the diagonal from 0 to 2.
  mesh->vertices = {{-10, -6, 0}, {10, -6, 0}, {10, 6, 0}, {-10, 6, 0}};
  mesh->colors = {BACKGROUND_BOTTOM, BACKGROUND_BOTTOM, BACKGROUND_TOP, BACKGROUND_TOP};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  r->mesh = mesh;
  r->sortingLayerName = "Background";
}

void Blocks() {
  ShapeStyle style;
  style.fill = BLOCK;
  style.outline = BLOCK_EDGE;
  style.outlineWidth = 0.08f;
  // One sprite serves all three blocks. Sliced mode with a size keeps the 0.25 corners round,
  // where scaling would stretch them; the shortest side, 0.7, still has room for two corners.
  auto block = ProceduralSprites::RoundedRectangle({1, 1}, 0.25f, style);
  struct Placement {
    Vector2 position, size;
  };
  const Placement placements[] = {
      {{0, -4.4f}, {6.4f, 1.6f}}, {{-1.7f, -2.7f}, {1.6f, 0.7f}}, {{1.9f, 0.4f}, {1.2f, 0.7f}}};
  for (const auto& p : placements) {
    auto* go = SpriteObject("Block", block, p.position);
    auto* r = go->GetComponent<SpriteRenderer>();
    r->drawMode = SpriteDrawMode::sliced;
    r->size = p.size;
  }
}

// A round character with eyes, built from child sprites.
void Shooter(Vector2 at) {
  ShapeStyle body;
  body.fill = SHOOTER;
  body.outline = Color::FromRGB(0xC97B1E);
  body.outlineWidth = 0.05f;
  auto* go = SpriteObject("Shooter", ProceduralSprites::Circle(0.9f, body), at, nullptr, 2);
  ShapeStyle white, pupil;
  pupil.fill = Color::FromRGB(0x2B1E3F);
  auto eye = ProceduralSprites::Circle(0.26f, white);
  auto dot = ProceduralSprites::Circle(0.12f, pupil);
  // The pupil's offset is local to its eye: the left one lies at (-0.15 + 0.04, 0.1 + 0.02), or
  // (-0.11, 0.12) from the body's centre.
  for (float x : {-0.15f, 0.17f}) {
    auto* e = SpriteObject("Eye", eye, {x, 0.1f}, &go->transform(), 3);
    SpriteObject("Pupil", dot, {0.04f, 0.02f}, &e->transform(), 4);
  }
}

void Trajectory(Vector2 from, Vector2 velocity) {
  auto* line = GameObject::Create("Trajectory")->AddComponent<LineRenderer>();
  constexpr int POINTS = 19;
  constexpr float GRAVITY = 6;
  line->SetPositionCount(POINTS);
  for (int i = 0; i < POINTS; ++i) {
    float t = i * 0.045f;
    // Start plus velocity * t, less half of gravity * t squared. The last point has t = 18 * 0.045
    // = 0.81, just before the peak at 5.2 / 6 = 0.87, so the demo's line ends while still rising,
    // near (0.99, 0.74).
    line->SetPosition(i, Vector3(from + velocity * t + Vector2{0, -0.5f * GRAVITY * t * t}));
  }
  line->startWidth = 0.12f;
  line->endWidth = 0.03f;
  line->startColor = Color::white().WithAlpha(0.9f);
  line->endColor = Color::white().WithAlpha(0.15f);
  line->numCapVertices = 6;
  line->sortingOrder = 1;
}

void Bubble(Vector2 at) {
  ShapeStyle style;
  style.fill = BUBBLE;
  style.outline = Color::white();
  style.outlineWidth = 0.05f;
  auto* go = SpriteObject("Bubble", ProceduralSprites::Circle(0.7f, style), at, nullptr, 5);
  ShapeStyle shine;
  shine.fill = Color::white().WithAlpha(0.8f);
  SpriteObject("Shine", ProceduralSprites::Circle(0.16f, shine), {-0.14f, 0.15f}, &go->transform(), 6);

  auto* sparklesObject = GameObject::Create("Sparkles", &go->transform());
  auto* ps = sparklesObject->AddComponent<ParticleSystem>();
  ps->startLifetime = {0.8f, 1.6f};
  ps->startSpeed = {0.4f, 1.6f};
  ps->startSize = {0.12f, 0.28f};
  ps->startColor = Color::FromRGB(0xFDF992);
  ps->gravityModifier = 0.05f;
  ps->drag = 0.8f;
  ps->rateOverTime = 24;
  ps->shapeRadius = 0.3f;
  // t runs from 0 to 1 over a particle's life: halfway the size is still 0.75 while the alpha
  // below is down to 0.5, so sparkles fade sooner than they shrink.
  ps->sizeOverLifetime = [](float t) { return 1 - t * t; };
  ps->colorOverLifetime = [](float t) { return Color{1, 1, 1, 1 - t}; };
  ps->sortingOrder = 4;
  ps->blend = BlendMode::additive;
  go->AddComponent<DemoBubble>()->sparkles = ps;
}

void Texts() {
  auto* title = GameObject::Create("Title")->AddComponent<TextRenderer>();
  title->text = "Mulloop";
  title->style.fontSize = 120;
  title->style.bold = true;
  title->transform().SetLocalPosition({0, 3.7f, 0});
  title->sortingLayerName = "Foreground";

  auto* line = GameObject::Create("Tagline")->AddComponent<TextRenderer>();
  line->text =
      "<color=#53B2FF>Spit</color> a bubble, <size=46><color=#FDF992>bounce</color></size> "
      "along the walls and reach your friend";
  line->style.fontSize = 34;
  line->style.color = Color::FromRGB(0xE8E0FF);
  line->boxSize = {5, 1.4f};
  line->transform().SetLocalPosition({0, 2.35f, 0});
  line->sortingLayerName = "Foreground";
}

}  // namespace

void BuildDemoScene(Scene&) {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  // Half the height of the view in world units, so y runs from -5 to 5. In the default 540 by 960
  // window the width is about 5.6, which leaves room for the tagline's box of 5.
  camera->orthographicSize = 5;
  camera->backgroundColor = BACKGROUND_BOTTOM;

  Background();
  Blocks();
  Shooter({-1.9f, -1.9f});
  Trajectory({-1.6f, -1.5f}, {3.2f, 5.2f});
  Bubble({0.6f, 0.6f});
  Texts();
}
