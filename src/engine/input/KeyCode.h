#pragma once
#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>

namespace engine {

// Keys by what is printed on them (layout dependent, as players expect for letters).
enum class KeyCode : std::uint16_t {
  none,
  a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  alpha0, alpha1, alpha2, alpha3, alpha4, alpha5, alpha6, alpha7, alpha8, alpha9,
  keypad0, keypad1, keypad2, keypad3, keypad4, keypad5, keypad6, keypad7, keypad8, keypad9,
  keypadPeriod, keypadDivide, keypadMultiply, keypadMinus, keypadPlus, keypadEnter, keypadEquals,
  escape, returnKey, space, backspace, tab, deleteKey, insert, home, end, pageUp, pageDown,
  upArrow, downArrow, leftArrow, rightArrow,
  leftShift, rightShift, leftControl, rightControl, leftAlt, rightAlt, leftCommand, rightCommand,
  capsLock, numLock, scrollLock, print, pause, menu,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15,
  minus, equals, leftBracket, rightBracket, backslash, semicolon, quote, comma, period, slash, backQuote,
  count
};

constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::count);

// The key for an SDL key symbol; KeyCode::none for keys the game has no name for.
// The Android back key arrives as escape, as the menus expect.
KeyCode KeyCodeFromSdl(SDL_Keycode sym);
// The SDL symbol that produces this key (for building events in tests and replays).
SDL_Keycode SdlFromKeyCode(KeyCode key);
// A key's stable name as the enumerator reads ("escape", "returnKey", "a", "f5"), for files;
// KeyCode::none for a name that is no key.
const char* KeyCodeName(KeyCode key);
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
