#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

enum class ScreenOrientation { portrait, portraitUpsideDown, landscapeLeft, landscapeRight, autoRotation };

// The drawable area as the game sees it. Screen coordinates are pixels with the origin at the
// bottom-left corner and y up; SDL's window coordinates (points, top-left, y down) are converted
// here. The application sets the size from its window; tests set it directly.
class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;
  // Reported densities outside [MIN_SANE_DPI, MAX_SANE_DPI] are treated as unknown.
  static constexpr float MIN_SANE_DPI = 25;
  static constexpr float MAX_SANE_DPI = 1000;
  static constexpr float FALLBACK_DPI = 150;

  static int width() { return _width; }
  static int height() { return _height; }
  // The density the platform reports (0 when it does not know).
  static float dpi() { return _dpi; }
  // The reported density when it is believable, else FALLBACK_DPI; what drag distances in inches use.
  static float DpiOrFallback() { return SaneDpi(_dpi); }
  static float SaneDpi(float reported);

  // Forced orientation, or the one the size implies while set to autoRotation.
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation o) { _orientation = o; }
  static bool isLandscape();

  // Size in pixels when window points and pixels coincide.
  static void SetSize(int width, int height) { SetWindowSize(width, height, width, height); }
  // Window size in points (what mouse events use) and in pixels (what is drawn).
  static void SetWindowSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);
  static void SetDpi(float reported) { _dpi = reported; }
  // Reads size and density from a window.
  static void UpdateFromWindow(SDL_Window* window);

  // A point in window coordinates (SDL mouse events) to screen pixels.
  static Vector2 FromWindowPoint(float x, float y);
  // A normalized position over the window (SDL finger events, 0..1, y down) to screen pixels.
  static Vector2 FromNormalized(float x, float y);

  static void ResetToDefaults();

  // Raised when the size in pixels changes (a window dragged larger, full screen, a rotation), so
  // that what was laid out for the old size is laid out again.
  static inline Event<> OnSizeChanged;

 private:
  static inline int _width = DEFAULT_WIDTH, _height = DEFAULT_HEIGHT;
  static inline int _pointWidth = DEFAULT_WIDTH, _pointHeight = DEFAULT_HEIGHT;
  static inline float _dpi = 0;
  static inline ScreenOrientation _orientation = ScreenOrientation::autoRotation;
};

}  // namespace engine
