#pragma once
#include <vector>

#include "level/World.h"
#include "level/WorldPackInfo.h"

// Every packaged world, as read from the resources.
struct WorldPack {
  std::vector<World> worlds;
  WorldPackInfo worldPackInfo;
};
