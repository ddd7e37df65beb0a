#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Canvas;

// Where and how a graphic draws this frame, worked out by the UI from its canvas, groups and masks.
struct UIDrawState {
  Affine2D localToTarget;          // the graphic's local units to the draw item's space
  Color colorMultiplier;           // transition tint × group alpha
  DrawSpace space = DrawSpace::screen;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int objectLayer = 0;
  std::vector<Vector2> clip;       // in the item's space; empty: none
  float referencePixelsPerUnit = 100;  // the canvas's: sprite pixels per canvas unit at pixelsPerUnit 100

  // Fills in the sorting, space and clipping of an item the graphic made.
  void Stamp(DrawItem& item) const;
};

// Base of everything the UI draws in an element's rectangle: a colour, a transition tint that
// selectables animate (CrossFadeColor), and whether it catches pointers (raycastTarget; a
// transparent graphic still does, which is how invisible hit areas are made).
class Graphic : public UIBehaviour {
 public:
  bool raycastTarget = true;

  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // The tint as it is now, part-way through a fade included.
  Color tint() const;
  // Fades the tint to target over duration seconds (unscaled unless ignoreTimeScale is false);
  // without useAlpha the tint's alpha stays.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);

  Canvas* canvas() const;
  // Whether a pointer at this local point hits; by default anywhere in the rectangle.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

  void Awake() override;

 protected:
  friend class UISystem;
  friend class UIWalker;
  // Adds this frame's items; local units are the rectangle's, relative to its pivot.
  virtual void PopulateDraw(DrawList& list, const UIDrawState& state) = 0;

  Color _color = Color::white();

 private:
  float FadeClock() const;
  Color _tintFrom = Color::white();
  Color _tintTo = Color::white();
  float _fadeStart = 0;
  float _fadeDuration = 0;
  bool _fadeUnscaled = true;
};

}  // namespace engine::ui
