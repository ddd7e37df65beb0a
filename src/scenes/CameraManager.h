#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
}

// The main camera's manager: shows a fixed width of the world on any screen (never less than a
// minimum height), follows the bubble when asked, and writes a screenshot of a rendered frame on
// request.
class CameraManager : public engine::Behaviour {
 public:
  static constexpr float FOLLOW_SPEED = 6;  // share of the way per second of game time
  static constexpr float WIDESCREEN_ASPECT = 0.75f;
  // A band of controls past this share of the screen is ignored rather than shrinking the level.
  static constexpr float MAX_TOP_INSET_SHARE = 0.4f;
  // A level a little taller than the view is shown whole below the controls if that takes at most
  // this much zooming out; a taller one scrolls instead of shrinking further.
  static constexpr float MAX_ZOOM_OUT_TO_FIT = 1.2f;

  static inline CameraManager* instance = nullptr;

  engine::Ref<engine::Camera> cam;  // its own camera unless set
  float sizeWidth = 5.75f;          // half the world width to show
  float minHeight = 9;              // the smallest orthographic size allowed
  bool doLockToBubble = false;
  float widescreenAspect = WIDESCREEN_ASPECT;
  bool isZooming = false;  // the tutorials wait while it is set; nothing sets it

  void SetOrthographicSize(float size);
  // Writes the pixel rectangle (screen pixels, origin bottom-left) of the next rendered frame as a
  // PNG file at filepath.
  void OrderScreenshot(const std::string& filepath, engine::Rect screenshotRect);
  bool screenshotOrdered() const { return _screenshotOrdered; }
  // Where a view of that size centred near `centre` stays inside `area` (centred on the axes
  // where the area is the smaller). The top topInset world units of the view are covered by
  // controls: the area is kept in the part below them.
  static engine::Vector2 KeepViewInside(engine::Vector2 centre, engine::Vector2 view, engine::Rect area,
                                        float topInset = 0);
  // The orthographic size that shows sizeWidth across (never less than minHeight), grown so that a
  // level that fits the view also fits under controls covering topInsetShare of its height.
  static float FittedSize(float sizeWidth, float minHeight, float aspect, std::optional<engine::Rect> area,
                          float topInsetShare);
  // World units at the top of this camera's view that the level's controls cover.
  float TopInsetWorld() const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Sets the orthographic size for the screen, the level and its controls (every frame by itself).
  void FitWidth();

 private:
  void Follow();
  void WriteScreenshot();

  float _aspect = 0;
  float _fittedSize = -1;
  bool _screenshotOrdered = false;
  std::string _screenshotFilePath;
  engine::Rect _screenshotRect;
  engine::EventToken _afterFrame = 0;
};
