/*
 * Translates between SDL key symbols, the engine's key codes and their text names. Both symbol
 * directions search the same two tables: RUNS first, where the two sides count up together and an
 * offset is enough, then SINGLES pair by pair. Names come from an array indexed by the code's
 * value, so the enumeration and that array have to change together.
 */
#include "engine/input/KeyCode.h"

namespace engine {

namespace {

// One symbol and its key, read in both directions. The first match wins, so a symbol or key listed
// twice would always resolve to its earlier entry.
struct Pair {
  SDL_Keycode sym;
  KeyCode key;
};

// Keys whose SDL symbols are not in runs that line up with ours.
constexpr Pair SINGLES[] = {
    {SDLK_KP_0, KeyCode::keypad0},         {SDLK_KP_PERIOD, KeyCode::keypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::keypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::keypadMultiply},
    {SDLK_KP_MINUS, KeyCode::keypadMinus}, {SDLK_KP_PLUS, KeyCode::keypadPlus},
    {SDLK_KP_ENTER, KeyCode::keypadEnter}, {SDLK_KP_EQUALS, KeyCode::keypadEquals},
    {SDLK_ESCAPE, KeyCode::escape},        {SDLK_RETURN, KeyCode::returnKey},
    {SDLK_SPACE, KeyCode::space},          {SDLK_BACKSPACE, KeyCode::backspace},
    {SDLK_TAB, KeyCode::tab},              {SDLK_DELETE, KeyCode::deleteKey},
    {SDLK_INSERT, KeyCode::insert},        {SDLK_HOME, KeyCode::home},
    {SDLK_END, KeyCode::end},              {SDLK_PAGEUP, KeyCode::pageUp},
    {SDLK_PAGEDOWN, KeyCode::pageDown},    {SDLK_UP, KeyCode::upArrow},
    {SDLK_DOWN, KeyCode::downArrow},       {SDLK_LEFT, KeyCode::leftArrow},
    {SDLK_RIGHT, KeyCode::rightArrow},     {SDLK_LSHIFT, KeyCode::leftShift},
    {SDLK_RSHIFT, KeyCode::rightShift},    {SDLK_LCTRL, KeyCode::leftControl},
    {SDLK_RCTRL, KeyCode::rightControl},   {SDLK_LALT, KeyCode::leftAlt},
    {SDLK_RALT, KeyCode::rightAlt},        {SDLK_LGUI, KeyCode::leftCommand},
    {SDLK_RGUI, KeyCode::rightCommand},    {SDLK_CAPSLOCK, KeyCode::capsLock},
    {SDLK_NUMLOCKCLEAR, KeyCode::numLock}, {SDLK_SCROLLLOCK, KeyCode::scrollLock},
    {SDLK_PRINTSCREEN, KeyCode::print},    {SDLK_PAUSE, KeyCode::pause},
    {SDLK_APPLICATION, KeyCode::menu},     {SDLK_MINUS, KeyCode::minus},
    {SDLK_EQUALS, KeyCode::equals},        {SDLK_LEFTBRACKET, KeyCode::leftBracket},
    {SDLK_RIGHTBRACKET, KeyCode::rightBracket}, {SDLK_BACKSLASH, KeyCode::backslash},
    {SDLK_SEMICOLON, KeyCode::semicolon},  {SDLK_QUOTE, KeyCode::quote},
    {SDLK_COMMA, KeyCode::comma},          {SDLK_PERIOD, KeyCode::period},
    {SDLK_SLASH, KeyCode::slash},          {SDLK_BACKQUOTE, KeyCode::backQuote},
};

// Contiguous runs: SDL symbols first..first+n map to ours from..from+n.
struct Run {
  SDL_Keycode first;
  KeyCode from;
  // A count, so the last symbol covered is first + length - 1.
  int length;
};
// A run is valid only while both sides stay consecutive. SDL places keypad 0 after keypad 9, so
// that run starts at 1 and keypad0 is a single; F13 does not follow F12 in SDL, so the function
// keys need two runs.
constexpr Run RUNS[] = {
    {SDLK_a, KeyCode::a, 26},
    {SDLK_0, KeyCode::alpha0, 10},
    {SDLK_KP_1, KeyCode::keypad1, 9},
    {SDLK_F1, KeyCode::f1, 12},
    {SDLK_F13, KeyCode::f13, 3},
};

// In the enumeration's order.
constexpr const char* NAMES[] = {
    "none",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "alpha0",
    "alpha1",
    "alpha2",
    "alpha3",
    "alpha4",
    "alpha5",
    "alpha6",
    "alpha7",
    "alpha8",
    "alpha9",
    "keypad0",
    "keypad1",
    "keypad2",
    "keypad3",
    "keypad4",
    "keypad5",
    "keypad6",
    "keypad7",
    "keypad8",
    "keypad9",
    "keypadPeriod",
    "keypadDivide",
    "keypadMultiply",
    "keypadMinus",
    "keypadPlus",
    "keypadEnter",
    "keypadEquals",
    "escape",
    "returnKey",
    "space",
    "backspace",
    "tab",
    "deleteKey",
    "insert",
    "home",
    "end",
    "pageUp",
    "pageDown",
    "upArrow",
    "downArrow",
    "leftArrow",
    "rightArrow",
    "leftShift",
    "rightShift",
    "leftControl",
    "rightControl",
    "leftAlt",
    "rightAlt",
    "leftCommand",
    "rightCommand",
    "capsLock",
    "numLock",
    "scrollLock",
    "print",
    "pause",
    "menu",
    "f1",
    "f2",
    "f3",
    "f4",
    "f5",
    "f6",
    "f7",
    "f8",
    "f9",
    "f10",
    "f11",
    "f12",
    "f13",
    "f14",
    "f15",
    "minus",
    "equals",
    "leftBracket",
    "rightBracket",
    "backslash",
    "semicolon",
    "quote",
    "comma",
    "period",
    "slash",
    "backQuote"};
// Catches a missing or extra name at compile time, but not two names in swapped order, which would
// give both keys the wrong name.
static_assert(sizeof NAMES / sizeof NAMES[0] == KEY_CODE_COUNT);

// Does no range check; the caller passes an offset that lies inside a run.
KeyCode Offset(KeyCode k, int by) { return static_cast<KeyCode>(static_cast<int>(k) + by); }

}  // namespace

KeyCode KeyCodeFromSdl(SDL_Keycode sym) {
  // One way only: escape converts back to SDLK_ESCAPE, not to the back key.
  if (sym == SDLK_AC_BACK) return KeyCode::escape;
  // For SDLK_f the first run matches with offset 5, and KeyCode::a, which is 1, plus 5 gives
  // KeyCode::f.
  for (const Run& r : RUNS)
    if (sym >= r.first && sym < r.first + r.length) return Offset(r.from, sym - r.first);
  for (const Pair& p : SINGLES)
    if (p.sym == sym) return p.key;
  return KeyCode::none;
}

SDL_Keycode SdlFromKeyCode(KeyCode key) {
  int k = static_cast<int>(key);
  for (const Run& r : RUNS) {
    int from = static_cast<int>(r.from);
    // The same offset in reverse: keypad5 is 42 and its run starts at keypad1, 38, so the result
    // is SDLK_KP_1 + 4, which is SDLK_KP_5.
    if (k >= from && k < from + r.length) return r.first + (k - from);
  }
  for (const Pair& p : SINGLES)
    if (p.key == key) return p.sym;
  // Reached for none, for count and for values outside the enumeration.
  return SDLK_UNKNOWN;
}

const char* KeyCodeName(KeyCode key) {
  int k = static_cast<int>(key);
  // Out-of-range values, count included, read as "none". The text is a literal, so the pointer
  // stays valid and must not be freed.
  return k >= 0 && k < KEY_CODE_COUNT ? NAMES[k] : NAMES[0];
}

KeyCode KeyCodeFromName(std::string_view name) {
  // Starts at 1 because "none" ends in the same result as an unknown name; callers cannot tell the
  // two apart. The match is exact, including case.
  for (int k = 1; k < KEY_CODE_COUNT; ++k)
    if (name == NAMES[k]) return static_cast<KeyCode>(k);
  return KeyCode::none;
}

}  // namespace engine
