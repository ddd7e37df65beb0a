#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

// Turns the scene into pictures: collects the draw list from every live Renderer (and from
// onBuildDrawList), then for each camera maps world items to its target's pixels, lays out text
// at that camera's pixel scale, cuts masked items to their mask, and hands the triangles to a
// back end. The application decides when a frame is drawn; nothing draws by itself.
class Graphics {
 public:
  // The back end used by RenderFrame() and Camera::Render(); null: a built-in software one.
  static void SetBackend(RenderBackend* backend);
  static RenderBackend& backend();
  // Size of the built-in software back end's output (the headless "screen").
  static void SetOutputSize(int width, int height);
  // Size of the output being drawn (the window, or the headless image).
  static int outputWidth();
  static int outputHeight();

  // Every live renderer's items plus the extra items of onBuildDrawList, sorted.
  static void BuildDrawList(DrawList& list);
  // Cameras with target textures first, then the output's cameras by depth, then screen items.
  static void RenderFrame();
  static void RenderFrame(RenderBackend& backend);
  // The same, but only when the frame would differ from the last one drawn this way (its draw
  // list, cameras and output size), or when forced: a window that shows a still screen need not
  // be drawn again. True when it drew.
  static bool RenderFrameIfChanged(RenderBackend& backend, bool force);
  // Just this camera, now, into its target (or the output).
  static void RenderCamera(Camera& camera);
  // Draws a frame with the current back end and returns the output.
  static Image RenderToImage();
  // Draws a frame and writes it as a PNG; false (and an error logged) when it cannot.
  static bool SaveScreenshot(const std::string& path);

  // Frames drawn so far (by RenderFrame).
  static long long framesRendered() { return _framesRendered; }

  // For other draw sources (UI canvases): add items while the list is being built.
  static inline Event<DrawList&> onBuildDrawList;

 private:
  static inline long long _framesRendered = 0;
};

}  // namespace engine
