/*
 * Holds living particles in one vector: emission appends to it, Simulate ages, moves and erases,
 * and Draw turns what is left into quads of a single draw item. Bursts and the steady rate both
 * end in EmitOne, which takes its random values from the system's own generator, so the order of
 * those draws decides what each particle looks like. Simulation space is settled at emission:
 * positions and velocities are stored in that space, gravity is converted to match, and Draw maps
 * centres back to the world.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/ProceduralSprites.h"

namespace engine {

namespace {

// Systems get seeds from a counter that restarts with the engine, so runs repeat exactly without
// drawing from the game's own random numbers.
std::uint64_t NextSeed() {
  static std::uint64_t counter = 0;
  static bool hooked = (Engine::onReset.Subscribe([] { counter = 0; }), true);
  (void)hooked;
  std::uint64_t z = (++counter) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // The lowest bit is forced on because the xorshift state in NextFloat would stay at zero forever
  // if it started there.
  return (z ^ (z >> 31)) | 1;
}

const SpritePtr& DefaultSprite() {
  static SpritePtr dot = ProceduralSprites::SoftDot(64);
  return dot;
}

}  // namespace

ParticleSystem::ParticleSystem() : _rng(NextSeed()) {}

float ParticleSystem::NextFloat() {
  _rng ^= _rng >> 12;
  _rng ^= _rng << 25;
  _rng ^= _rng >> 27;
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
  // below 1.
  return static_cast<float>((_rng * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
  // The cap is checked before each particle: with 990 alive and maxParticles 1000, asking for 50
  // adds 10 and drops the rest.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) EmitOne(params);
}

void ParticleSystem::EmitOne(const EmitParams& params) {
  const Transform& t = transform();
  Particle p;
  float angle = t.rotation() + shapeRotation + shapeArc * NextFloat();
  Vector2 dir = Vector2::Rotate({1, 0}, angle);
  Vector2 origin = params.position ? *params.position : Vector2(t.position());
  Vector2 world = origin + dir * (shapeRadius * NextFloat());
  // An override skips its Pick, so it also shifts the random numbers that later values and
  // particles get.
  Vector2 velocity = params.velocity ? *params.velocity : dir * Pick(startSpeed);
  if (simulationSpace == ParticleSimulationSpace::local) {
    p.position = t.InverseTransformPoint(world);
    p.velocity = t.InverseTransformDirection(velocity);
  } else {
    p.position = world;
    p.velocity = velocity;
  }
  // The floor keeps the division by lifetime in Draw away from zero.
  p.lifetime = std::max(1e-4f, params.startLifetime ? *params.startLifetime : Pick(startLifetime));
  p.startSize = params.startSize ? *params.startSize : Pick(startSize);
  p.rotation = Pick(startRotation);
  p.angularVelocity = Pick(angularVelocity);
  p.color = params.startColor ? *params.startColor : startColor;
  _particles.push_back(p);
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  _emitDebt = 0;
  if (clear) Clear();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vector2 gravity{0, -GRAVITY * gravityModifier};
  if (simulationSpace == ParticleSimulationSpace::local) gravity = transform().InverseTransformDirection(gravity);
  // Clamped at zero so that a long step stops a particle instead of reversing it: drag 2 keeps 0.8
  // of the speed over 0.1 s and nothing over 0.6 s.
  float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (auto& p : _particles) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (_playing && rateOverTime > 0) {
    // The fraction is carried to the next step: 10 per second over 0.25 s gives 2.5, so 2 are
    // emitted and 0.5 waits. Emitting after the loop leaves new particles at age 0 and unmoved
    // until the next step.
    _emitDebt += rateOverTime * dt;
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= n;
    Emit(n);
  }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::Draw(DrawList& list) {
  if (_particles.empty()) return;
  const SpritePtr& s = sprite ? sprite : DefaultSprite();
  if (!s || !s->texture()) return;
  Affine2D toWorld =
      simulationSpace == ParticleSimulationSpace::local ? Affine2D::FromTransform(transform()) : Affine2D::Identity();
  Vector2 uv0 = s->uvMin(), uv1 = s->uvMax();
  Vector2 aspect = s->size();
  float longest = std::max(aspect.x, aspect.y);
  if (longest <= 0) return;
  aspect = aspect / longest;  // the particle's size is its longer side
  DrawItem item;
  item.texture = s->texture();
  item.blend = blend;
  item.vertices.reserve(_particles.size() * 4);
  item.indices.reserve(_particles.size() * 6);
  for (const auto& p : _particles) {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.startSize * (sizeOverLifetime ? sizeOverLifetime(life) : 1.0f);
    Color c = p.color * (colorOverLifetime ? colorOverLifetime(life) : Color::white());
    if (size <= 0 || c.a <= 0) continue;
    // Only the centre goes through toWorld; the half axes below are already world lengths, so the
    // object's scale and rotation do not change the quad itself.
    Vector2 center = toWorld.Apply(p.position);
    Vector2 hx = Vector2::Rotate({aspect.x * size * 0.5f, 0}, p.rotation);
    Vector2 hy = Vector2::Rotate({0, aspect.y * size * 0.5f}, p.rotation);
    item.AddQuad({center - hx - hy, {uv0.x, uv1.y}, c}, {center + hx - hy, {uv1.x, uv1.y}, c},
                 {center + hx + hy, {uv1.x, uv0.y}, c}, {center - hx + hy, {uv0.x, uv0.y}, c});
  }
  if (!item.vertices.empty()) list.Add(std::move(item));
}

}  // namespace engine
