#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui
struct SceneSO;

// One page of the main menu. The pager tells it how far it is from the centre (in pages); it
// draws only near the centre and is told when it becomes the active page.
class Echelon : public engine::Behaviour {
 public:
  static constexpr float VISIBLE_DISTANCE = 1.4f;

  engine::Ref<engine::GameObject> defaultSelectedObject;
  engine::Ref<engine::ui::Canvas> canvas;

  bool isActive() const { return _isActive; }
  float transition() const { return _transition; }

  void Init(float width);
  virtual void SetTransition(float t);
  virtual void Activate(bool b);

  // Gives the controller focus to the page's default control.
  void GiveFocus();

  void Awake() override;
  void OnEnable() override;

 protected:
  float _transition = 0;
  bool _isActive = false;
};

// The play page: a click opens the level selection.
class GameEchelon : public Echelon {
 public:
  const SceneSO* sceneSO = nullptr;
  engine::Ref<engine::ui::Image> innerGlassImage;
  engine::Ref<engine::GameObject> magnifyingThingy;

  void Click();
  void Activate(bool b) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Color _innerColor;
  bool _isClicked = false;
  engine::Tween _glass, _punch;
};

// The settings page: its panel sinks away as the page leaves the centre.
class SettingsEchelon : public Echelon {
 public:
  float disappearY = -400;
  engine::Ref<engine::ui::RectTransform> panel;

  void SetTransition(float t) override;
  void Activate(bool b) override;
  void Start() override;

 private:
  engine::Vector2 _startPosition;
  bool _started = false;
};

// The credits page: its picture pops in while the page is active.
class CreditsEchelon : public Echelon {
 public:
  engine::Ref<engine::ui::RectTransform> splashImage;
  void Activate(bool b) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Tween _scale;
};

// The statistics page: the per-world area unfolds while the page is active.
class StatsEchelon : public Echelon {
 public:
  engine::Ref<engine::ui::RectTransform> individualArea;
  void Activate(bool b) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Tween _anchor, _punch;
};

// The comics page, a book: closed and a little smaller while the page is away, it grows back and
// opens on the chapters (which play their strips) a moment after the page becomes active.
class ComicsEchelon : public Echelon {
 public:
  float openDuration = 0.15f;  // unscaled seconds between growing back and opening
  float hideScale = 0.9f;
  engine::Ref<engine::GameObject> bookOpen, bookClosed;

  bool isOpen() const;
  void Activate(bool b) override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence FirstFrameCr();
  engine::Sequence AppearCr();
  engine::Sequence DisappearCr();
  void ShowBook(bool open);
  engine::Tween _scale, _punch;
};
