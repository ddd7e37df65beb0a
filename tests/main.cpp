#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/Paths.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
  // Without these SDL would look for a display and an ALSA device.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);

  // No test may touch the real user's files.
  TempDir userData("userdata");
  engine::Paths::Configure(argc > 0 ? argv[0] : "", userData.path().string(), "");
  return RUN_ALL_TESTS();
}
