#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { solidColor, nothing };

// A view of the world looking down +z from the camera's z with its up along the object's up:
// orthographic by default; a perspective camera (orthographic false) sees a plane at distance d
// with a half height of d·tan(fieldOfView/2), so things nearer the camera look bigger.
// Screen points are in pixels of the target with the origin at the bottom-left, y up; viewport
// points go 0..1 over the view. Cameras without a target texture draw into the output in order
// of depth (lowest first); cameras with one draw before them.
class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view's height in world units
  bool orthographic = true;
  static constexpr float NEAR_PLANE = 0.01f;  // perspective: nothing nearer than this is drawn
  Color backgroundColor = Color::FromRGB(0x314D79);
  CameraClearFlags clearFlags = CameraClearFlags::solidColor;
  float depth = 0;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: objects on layer n are seen
  RenderTexturePtr targetTexture;           // null: the output (window or headless image)

  // Width over height of the view: the target's unless set.
  float aspect() const;
  void SetAspect(float value) { _aspect = value; }
  void ResetAspect() { _aspect = 0; }
  int pixelWidth() const;
  int pixelHeight() const;
  // Target pixels per world unit.
  float pixelsPerUnit() const;
  // The view's size in world units.
  Vector2 viewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }

  Vector3 WorldToScreenPoint(Vector3 world) const;   // z: world z minus the camera's z
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: the camera's z plus screen z
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // World to target pixels with the origin at the top-left, y down, as the back ends draw.
  Affine2D WorldToPixelMatrix() const;

  // Perspective: the vertical field of view in degrees.
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  // Half the view's height in world units at the plane of world z (the orthographic size for an
  // orthographic camera).
  float HalfHeightAt(float worldZ) const;
  // World to target pixels (top-left origin, y down) for things lying in the plane of world z.
  Affine2D WorldToPixelMatrixAt(float worldZ) const;
  // A world point to target pixels (top-left origin, y down); false when it is behind the near
  // plane of a perspective camera.
  bool WorldToPixel(Vector3 world, Vector2& pixel) const;

  // Draws this camera at once into its target (or the output), enabled or not; a camera kept
  // disabled this way takes one snapshot into its texture.
  void Render();

  // The live camera tagged "MainCamera"; else the first live camera drawing to the output.
  static Camera* main();
  // Live cameras in creation order.
  static std::vector<Camera*> allCameras();

  ~Camera() override;

 protected:
  void OnLiveChanged() override;

 private:
  Affine2D WorldToViewport() const { return WorldToViewportAt(0); }
  Affine2D WorldToViewportAt(float worldZ) const;
  float _aspect = 0;
  float _fieldOfView = 60;
};

}  // namespace engine
