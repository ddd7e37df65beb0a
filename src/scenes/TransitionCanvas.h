#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace engine::ui
class TransitionZoomEffect;

// The full-screen overlay that covers the screen while the game changes what it shows. Covering
// fades it in (optionally after a burst of blobs and speed lines), uncovering fades it out; all on
// unscaled time, so it runs while the game is paused.
class TransitionCanvas : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static inline TransitionCanvas* instance = nullptr;

  // Fully covered; fully uncovered; a fade begins (true when covering).
  engine::Event<> OnActivate;
  engine::Event<> OnDeactivate;
  engine::Event<bool> OnStartFade;

  // Scene values.
  float transitionInTime = 0.3f;
  float transitionOutTime = 0.3f;
  std::string outsideColorKey;  // world colour behind the zoom effect
  engine::Color outsideColor = engine::Color::white();  // used when the world has no such colour
  engine::Color insideColor = engine::Color::black();
  engine::Ref<engine::ui::CanvasGroup> fadeCanvas;
  engine::Ref<engine::ui::Image> bg;
  engine::Ref<TransitionZoomEffect> transitionZoomEffect;

  // The overlay is up or going up.
  bool isActive() const { return _isActive; }
  bool isFading() const { return _isFading; }
  bool isWorking() const { return _isWorking; }

  // Covers (isActivate) or uncovers the screen; the handle finishes when the fade is done. A request
  // that matches isActive does nothing.
  engine::SequenceHandle ActivateTransition(bool isActivate, bool doZoomEffect);
  // The player is waiting (skipping the opening): a fade under way ends now.
  void Hurry();

  // Frees what nothing uses any more, as a covered screen allows.
  static void CollectUnusedMemory();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence ActivateTransitionCr(bool isActivate, bool doZoomEffect);
  void SetCanvasEnabled(bool enabled);

  bool _isActive = false;
  bool _isFading = false;
  bool _isWorking = false;
  engine::SequenceHandle _lastZoomEffect;
  engine::SequenceHandle _running;
  engine::Tween _fade;
  engine::Ref<engine::ui::Canvas> _canvas;
};
