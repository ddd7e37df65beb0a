#pragma once

namespace engine {

// Settings the application loop reads every frame.
struct AppSettings {
  // Frames per second the loop aims for; 0 or less: as fast as the display's vsync allows.
  static inline int targetFrameRate = -1;
};

}  // namespace engine
