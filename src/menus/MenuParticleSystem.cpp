/*
 * Runs a particle system by hand and mirrors it onto a fixed pool of UI images. Awake chooses the
 * sprites, configures the system and creates the pool; LateUpdate then steps the simulation and
 * copies particle i to image i. Position, size, rotation and colour are all rewritten each frame,
 * so changes made to a shown image elsewhere do not last.
 */
#include "menus/MenuParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/FeaturesManager.h"

using namespace engine;
using namespace engine::ui;

void MenuParticleSystem::Awake() {
  FeaturesManager* f = FeaturesManager::instance();
  // Without any Valentine's sprites the flag has no effect and the normal sprite is used.
  bool valentines = f && f->enableValentinesLevels && !valentinesSprites.empty();
  _sprites = valentines ? valentinesSprites : std::vector<SpritePtr>{normalSprite};
  ParticleSystem* ps = particleSystem.Get();
  if (!ps) return;
  ps->sprite = _sprites.empty() ? nullptr : _sprites.front();
  ps->SetEnabled(false);  // stepped here and drawn on the canvas, not in the world
  ps->simulationSpace = ParticleSimulationSpace::local;
  ps->useUnscaledTime = true;
  ps->maxParticles = MAX_PARTICLES;
  ps->rateOverTime = RATE;
  ps->startLifetime = {2.5f, 3.5f};
  ps->startSize = {MIN_SIZE, MAX_SIZE};
  ps->startRotation = {-20, 20};
  ps->angularVelocity = {-15, 15};
  ps->shapeRotation = 20;  // upwards, in a wide fan
  ps->shapeArc = 140;
  ps->startColor = Color::white();
  ps->colorOverLifetime = [](float t) {
    // In softly, out slowly.
    float a = t < 0.15f ? t / 0.15f : 1 - (t - 0.15f) / 0.85f;
    // Opacity peaks at 0.85 when t is 0.15; at t = 0.575 the fade is half done, giving 0.425.
    return Color::white().WithAlpha(0.85f * a);
  };
  ps->SetRandomSeed(0x6D656E75);
  ps->Play();
  // One image per possible particle, created inactive, so that LateUpdate only has to switch them
  // on and off.
  for (int i = 0; i < MAX_PARTICLES; ++i) {
    RectTransform* rt = RectTransform::Create("Particle", &transform(), false);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* image = rt->gameObject().AddComponent<ui::Image>();
    image->sprite = _sprites.empty() ? nullptr : _sprites[static_cast<size_t>(i) % _sprites.size()];
    image->preserveAspect = true;
    image->raycastTarget = false;
    _images.emplace_back(image);
  }
}

int MenuParticleSystem::shownCount() const {
  int n = 0;
  for (const Ref<ui::Image>& i : _images)
    if (ui::Image* image = i.Get(); image && image->gameObject().activeSelf()) ++n;
  return n;
}

void MenuParticleSystem::LateUpdate() {
  ParticleSystem* ps = particleSystem.Get();
  if (!ps) return;
  // The system works in world units (screen pixels under this canvas): its speeds and spread
  // follow the canvas scale, so that the bubbles look the same on every window.
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  float ppu = root && root->scaleFactor > 0 ? root->scaleFactor : 1;
  // The stored scale starts at 0 and ppu is above 0, so the first pass always sets radius and
  // speed; later passes do so only when the scale changes. At a scale of 0.5 the radius is 120.
  if (ppu != _pixelsPerUnit) {
    _pixelsPerUnit = ppu;
    ps->shapeRadius = RADIUS * ppu;
    ps->startSpeed = {MIN_SPEED * ppu, MAX_SPEED * ppu};
  }
  ps->Simulate(Time::unscaledDeltaTime);
  const auto& particles = ps->particles();
  for (size_t i = 0; i < _images.size(); ++i) {
    ui::Image* image = _images[i].Get();
    if (!image) continue;
    // Images past the last living particle are switched off and wait for later ones.
    bool alive = i < particles.size();
    if (image->gameObject().activeSelf() != alive) image->gameObject().SetActive(alive);
    if (!alive) continue;
    const ParticleSystem::Particle& p = particles[i];
    // A lifetime of 0 counts as fully aged, which avoids dividing by zero and fades the picture
    // out.
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    RectTransform* rt = image->rectTransform();
    rt->SetAnchoredPosition(p.position);
    rt->SetSizeDelta({p.startSize, p.startSize});
    image->transform().SetLocalRotation(p.rotation);
    image->SetColor(ps->colorOverLifetime ? ps->colorOverLifetime(t) : p.color);
    // A particle keeps its picture as the ones before it go: chosen by its own size.
    if (_sprites.size() > 1) {
      // With two sprites, size 40 gives 280 and picks sprite 0, while 40.1 rounds to 281 and picks
      // sprite 1.
      auto pick = static_cast<size_t>(std::lround(p.startSize * 7.0f)) % _sprites.size();
      if (image->sprite != _sprites[pick]) image->sprite = _sprites[pick];
    }
  }
}
