#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A value picked uniformly between min and max for each particle.
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float both) : min(both), max(both) {}
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { world, local };

// Overrides for one Emit call; unset fields come from the system's settings.
struct EmitParams {
  std::optional<Vector2> position;  // world units (the system's own position when unset)
  std::optional<Vector2> velocity;  // replaces the shape's direction and the start speed
  std::optional<Color> startColor;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
};

// Simple particles: bursts from Emit, or a steady rate while playing. Each particle leaves the
// system's position in a direction picked in an arc (shapeArc degrees counter-clockwise from
// shapeRotation, turned with the object) at a speed picked from startSpeed, falls with gravity,
// changes size and colour over its life and dies after its lifetime. Advanced in Update with game
// time, or unscaled time when asked. Drawn as one sprite per particle, in emission order.
class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector2 position;  // world units, or local units in local simulation space
    Vector2 velocity;
    float age = 0, lifetime = 1;
    float startSize = 0.1f;
    float rotation = 0, angularVelocity = 0;  // degrees, degrees per second
    Color color;
  };

  MinMax startLifetime{1};
  MinMax startSpeed{1, 2};
  MinMax startSize{0.1f};
  MinMax startRotation{0};
  MinMax angularVelocity{0};
  Color startColor = Color::white();
  float gravityModifier = 0;  // times 9.81 units/s² downwards
  float drag = 0;             // fraction of the speed lost per second
  float shapeArc = 360;
  float shapeRotation = 0;
  float shapeRadius = 0;   // particles start anywhere within this distance, along their direction
  float rateOverTime = 0;  // particles per second while playing
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::world;
  // Multipliers over the particle's life (0..1); unset: 1 and white.
  std::function<float(float)> sizeOverLifetime;
  std::function<Color(float)> colorOverLifetime;
  SpritePtr sprite;  // null: a soft round dot
  BlendMode blend = BlendMode::alpha;

  static constexpr float GRAVITY = 9.81f;

  ParticleSystem();

  void Emit(int count);
  void Emit(const EmitParams& params, int count);
  void Clear() { _particles.clear(); }
  void Play() { _playing = true; }
  // Stops the steady emission; living particles go on unless cleared.
  void Stop(bool clear = false);
  bool isPlaying() const { return _playing; }
  bool IsAlive() const { return _playing || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  // Advances by dt seconds (Update does this with the frame's time).
  void Simulate(float dt);
  // The same seed gives the same particles.
  void SetRandomSeed(std::uint64_t seed) { _rng = seed ? seed : 0x9E3779B97F4A7C15ull; }

  void Update() override;

 protected:
  void Draw(DrawList& list) override;

 private:
  float NextFloat();
  float Pick(const MinMax& r) { return r.min + (r.max - r.min) * NextFloat(); }
  void EmitOne(const EmitParams& params);

  std::vector<Particle> _particles;
  bool _playing = false;
  float _emitDebt = 0;
  std::uint64_t _rng;
};

}  // namespace engine
