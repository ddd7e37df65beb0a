#pragma once

namespace engine {

// Settings the application loop reads every frame.
struct AppSettings {
  // Frames per second the loop aims for; 0 or less: as fast as the display's vsync allows.
  static inline int targetFrameRate = -1;
  // Set by the game to end the run (a quit button); the loop stops after the frame.
  static inline bool quitRequested = false;
};

}  // namespace engine
