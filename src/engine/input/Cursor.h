#pragma once

namespace engine {

// The system's mouse cursor: shown or hidden, kept inside the game's window or free. Remembered
// where there is no window (headless runs), applied to the window that has the focus otherwise.
class Cursor {
 public:
  static bool visible() { return _visible; }
  static bool confined() { return _confined; }
  static void SetVisible(bool visible);
  static void SetConfined(bool confined);
  static void ResetToDefaults();

 private:
  static inline bool _visible = true;
  static inline bool _confined = false;
};

}  // namespace engine
