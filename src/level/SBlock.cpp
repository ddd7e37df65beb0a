/*
 * Stores section and tile before raising OnInitialize, so subscribers can read both.
 */
#include "level/SBlock.h"

#include "level/LevelSection.h"
#include "level/TileData.h"

void SBlock::Initialize(LevelSection* section, std::shared_ptr<TileData> tile) {
  levelSection = section;
  tileData = std::move(tile);
  OnInitialize.Raise();
}
