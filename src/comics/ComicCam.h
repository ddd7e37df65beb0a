#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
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

  // Puts the camera where a page of that half size (world units, at z 0) fits the screen.
  void FitPage(engine::Vector2 pageHalfSize);
  engine::Tween ZoomIn(engine::Vector2 position);
  engine::Tween ZoomOut();
  float defaultFov();

  void OnDestroy() override;

 private:
  bool _hasDefault = false;
  float _defaultFov = 60;
  engine::Tween _fov, _move, _z;
};
