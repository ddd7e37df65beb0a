#pragma once

namespace engine {

// One button's state through a frame. A press and a release that arrive in the same frame are
// both reported in that frame (down and up true, held false), so a quick tap is never lost.
struct ButtonState {
  bool held = false;
  bool down = false;              // went down this frame
  bool up = false;                // went up this frame
  bool heldAtFrameStart = false;  // what held was when the frame began

  void Press() {
    if (held) return;
    held = true;
    down = true;
  }
  void Release() {
    if (!held) return;
    held = false;
    up = true;
  }
  void NewFrame() {
    down = up = false;
    heldAtFrameStart = held;
  }
  bool changed() const { return down || up; }
};

}  // namespace engine
