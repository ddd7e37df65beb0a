#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}
class RegisterTrajectory;

// The highlight of a registering surface: fades its sprite in while the aim preview touches the
// surface and out when it leaves. Fades run on unscaled time, so they keep their pace in slow motion.
class RegisterReaction : public engine::Behaviour {
 public:
  static constexpr float DEFAULT_FADE_TIME = 0.03f;

  float fadeTime = DEFAULT_FADE_TIME;
  engine::Ref<RegisterTrajectory> registerTrajectory;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  float startAlpha() const { return _startAlpha; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void HandleRegister();
  void HandleDeregister();

 private:
  float _startAlpha = 1;
  engine::Color _clearColor;
  // The surface may go first: leave its events only while it lives.
  engine::Ref<RegisterTrajectory> _subscribedTo;
  engine::EventToken _onRegister = 0, _onDeregister = 0;
};
