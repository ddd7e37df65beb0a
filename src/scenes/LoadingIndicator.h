#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}
class TransitionCanvas;

// A ring that fills while the overlay has been up for more than a moment, so a long load does not
// look like a hang: shown 2 s after the screen is covered, 15 % fuller every second after that.
class LoadingIndicator : public engine::Behaviour {
 public:
  static constexpr float SHOW_AFTER = 2;
  static constexpr float FILL_PER_SECOND = 0.15f;

  engine::Ref<TransitionCanvas> transitionCanvas;
  engine::Ref<engine::GameObject> ring;
  engine::Ref<engine::ui::Image> filledImage;
  engine::Ref<engine::ui::Image> frameImage;
  engine::Color fallbackColor = engine::Color::white();  // without a world "backup" colour

  bool isTransitionActive() const { return _isTransitionActive; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void HandleStartFade(bool isCovering);
  void HandleActivate();
  void HandleDeactivate();
  void ShowRing(bool show);

  float _startTime = 0;
  bool _isTransitionActive = false;
  engine::EventToken _activate = 0, _deactivate = 0, _startFade = 0;
};
