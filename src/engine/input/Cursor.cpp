/*
 * Stores each cursor setting before applying it through SDL, which happens only while SDL's video
 * part runs.
 */
#include "engine/input/Cursor.h"

#include <SDL.h>

namespace engine {

namespace {
SDL_Window* GameWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  // Keyboard focus comes first, then the window under the pointer; null leaves the setting stored
  // but unapplied.
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  return SDL_GetMouseFocus();
}
}  // namespace

void Cursor::SetVisible(bool visible) {
  _visible = visible;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Cursor::SetConfined(bool confined) {
  _confined = confined;
  if (SDL_Window* w = GameWindow()) SDL_SetWindowGrab(w, confined ? SDL_TRUE : SDL_FALSE);
}

void Cursor::ResetToDefaults() {
  SetVisible(true);
  SetConfined(false);
}

}  // namespace engine
