/*
 * Keeps the window's size in pixels and points, its DPI and its orientation, and converts top-left
 * based positions to pixels counted from the bottom left. Window sizes enter through
 * SetWindowSize, which keeps them above zero for the divisions in FromWindowPoint.
 */
#include "engine/input/Screen.h"

#include <SDL.h>

#include <cmath>

namespace engine {

float Screen::SaneDpi(float reported) {
  if (!std::isfinite(reported) || reported < MIN_SANE_DPI || reported > MAX_SANE_DPI) return FALLBACK_DPI;
  return reported;
}

ScreenOrientation Screen::orientation() {
  if (_orientation != ScreenOrientation::autoRotation) return _orientation;
  // A square window counts as portrait.
  return _width > _height ? ScreenOrientation::landscapeLeft : ScreenOrientation::portrait;
}

bool Screen::isLandscape() {
  ScreenOrientation o = orientation();
  return o == ScreenOrientation::landscapeLeft || o == ScreenOrientation::landscapeRight;
}

void Screen::SetWindowSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
  // A minimised window reports 0; keep the last real size so nothing divides by zero.
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  // Only a change in pixels raises the event, and it does so after all four sizes are stored.
  bool changed = pixelWidth != _width || pixelHeight != _height;
  _width = pixelWidth;
  _height = pixelHeight;
  _pointWidth = pointWidth > 0 ? pointWidth : pixelWidth;
  _pointHeight = pointHeight > 0 ? pointHeight : pixelHeight;
  if (changed) OnSizeChanged.Raise();
}

void Screen::UpdateFromWindow(SDL_Window* window) {
  if (!window) return;
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  SetWindowSize(w, h, pw, ph);
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window);
  // 0 stands for a DPI that SDL could not report.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
  _dpi = ddpi;
}

// With 800x600 points and 1600x1200 pixels, (100, 50) becomes (200, 1100).
Vector2 Screen::FromWindowPoint(float x, float y) {
  float sx = static_cast<float>(_width) / static_cast<float>(_pointWidth);
  float sy = static_cast<float>(_height) / static_cast<float>(_pointHeight);
  return {x * sx, static_cast<float>(_height) - y * sy};
}

Vector2 Screen::FromNormalized(float x, float y) {
  return {x * static_cast<float>(_width), (1.0f - y) * static_cast<float>(_height)};
}

// Raises no OnSizeChanged, even if the size differs.
void Screen::ResetToDefaults() {
  _width = _pointWidth = DEFAULT_WIDTH;
  _height = _pointHeight = DEFAULT_HEIGHT;
  _dpi = 0;
  _orientation = ScreenOrientation::autoRotation;
}

}  // namespace engine
