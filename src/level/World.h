#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "level/WorldInfo.h"

class Blueprint;

// One packaged world as read from the resources.
struct World {
  std::vector<std::shared_ptr<Blueprint>> blueprints;
  WorldInfo worldInfo;
  // The N of the "WorldNNN" directory it was read from; the registry trusts it over worldInfo.
  std::int32_t folderNum = 0;
};
