#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSequence.h"

namespace engine::ui {
class Image;
}

// The current world's heart, beating: an endless punch of its scale. It shows the world the
// player is in, looked up again whenever the current level changes (and now and then).
class MenuOrgan : public engine::Behaviour {
 public:
  static constexpr int REFRESH_FRAMES = 30;

  int vibrato = 1;
  float scalePunch = 0.1f;
  float time = 0.6f;
  float elasticity = 1;
  engine::Ref<engine::ui::Image> image;

  void Refresh();
  bool isBeating() const { return _started; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::TweenSequence _sequence;
  engine::Subscription _levelChange;
  int _frames = 0;
  bool _started = false;
};
