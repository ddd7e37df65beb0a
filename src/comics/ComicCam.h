#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class RectTransform;
}

// The comic scene's perspective camera: the book zooms out of a narrow view when it opens, and
// at the end the camera dives into the closing picture (moving back while the view narrows).
class ComicCam : public engine::Behaviour {
 public:
  static constexpr float FIT_MARGIN = 1.04f;

  engine::Ref<engine::Camera> cam;
  float endZoomSize = 6;  // field of view at the deepest zoom, degrees
  engine::Ease zoomOutAnimation = engine::Ease::InCubic;
  engine::Ease zoomInAnimation = engine::Ease::OutCubic;
  float zoomOutTime = 2;
  float zoomInTime = 1.5f;
  float zoomInMoveTime = 1;
  float zoomInZPosition = -20;

  // Where the page is shown: a rectangle of the comic's interface (between its skip button and
  // its page dots, inside the wide screen's column). Without one the page fits the whole screen.
  engine::Ref<engine::ui::RectTransform> pageArea;

  // Puts the camera where a page of that half size (world units, at z 0, centred on the origin)
  // fits the page area, and keeps it fitted as the screen changes until the dive.
  void FitPage(engine::Vector2 pageHalfSize);
  // The page area in screen pixels (origin bottom-left); the whole screen without one.
  engine::Rect PageAreaOnScreen() const;
  engine::Tween ZoomIn(engine::Vector2 position);
  engine::Tween ZoomOut();
  float defaultFov();

  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Fit();

  engine::Vector2 _pageHalf{0, 0};
  engine::Rect _fittedArea{0, 0, 0, 0};
  bool _diving = false;
  bool _hasDefault = false;
  float _defaultFov = 60;
  engine::Tween _fov, _move, _z;
};
