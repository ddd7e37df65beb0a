#pragma once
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
  // where the area is the smaller).
  static engine::Vector2 KeepViewInside(engine::Vector2 centre, engine::Vector2 view, engine::Rect area);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void FitWidth();
  void Follow();
  void WriteScreenshot();

  float _aspect = 0;
  bool _screenshotOrdered = false;
  std::string _screenshotFilePath;
  engine::Rect _screenshotRect;
  engine::EventToken _afterFrame = 0;
};
