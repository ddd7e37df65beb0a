#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui

// The on-screen stick of touch and mouse players: while they aim, a ring sits where the press
// began, the thumb under the pointer and an arrow on the ring towards the shot. A pad's own stick
// needs none of it, so it goes away while a pad is the last thing used. In screen pixels over the
// whole window.
class Stick : public engine::Behaviour {
 public:
  static constexpr engine::Vector2 AWAY{-9999, -9999};
  static constexpr float FADE_IN = 0.2f;

  bool hideWhenNotShooting = true;
  float lerpSpeed = 0.2f;
  engine::Ref<engine::ui::Image> image;
  // Its own canvas: off while there is nothing to see, so that an idle stick costs the frame
  // nothing.
  engine::Ref<engine::ui::Canvas> canvas;

  bool isActive() const { return _isActive; }
  // The ring, the arrow and the thumb over a screen-filling rectangle of the level's overlay.
  static Stick* Build(engine::ui::RectTransform* overlay);
  // Places a rectangle of the overlay on a screen point (pixels, y up).
  static void PlaceOnScreen(engine::ui::RectTransform& rt, engine::Vector2 screen);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Place(engine::ui::RectTransform& rt, engine::Vector2 anchored);
  void SetDrawn(bool drawn);
  engine::Vector2 _originalPos;
  engine::Color _defaultColor;
  bool _isActive = false;
  engine::Tween _fade;
};

// The finger's end of the stick: follows the aim's direction; between aims it fades back in at
// the centre and breathes.
class Thumb : public engine::Behaviour {
 public:
  static constexpr float PULSE = 0.05f;
  static constexpr float PULSE_SPEED = 2;

  float followAmount = 1;
  bool hideWhenNotShooting = false;
  float lerpSpeedBackToCentre = 0.2f;
  float fadeSpeedColor = 0.1f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _stickCanvas;
  engine::Ref<engine::ui::Image> _image;
  engine::Color _defaultColor;
  engine::Color _clearColor;
  bool _isActive = false;
  bool _started = false;
  engine::Tween _fade;
};

// The arrow on the ring: points from the stick to the thumb (away from it when the aim is a
// slingshot), shown while aiming with the thumb off the centre.
class StickArrow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> thumb;
  engine::Ref<engine::ui::Image> image;

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::ui::Canvas> _stickCanvas;
  engine::Color _originalColor;
};
