#pragma once
#include <string>
#include <vector>

#include "level/LevelInfo.h"

// One page's picture: an SVG (or PNG) of assets/Comics by path without extension.
struct ComicFrameSO {
  std::string texture;
};

// A strip played before levelInfo: its pages, then the closing page that leads into the level.
struct ComicStripSO {
  LevelInfo levelInfo;
  std::vector<ComicFrameSO> frames;
  ComicFrameSO lastFrame;
  std::string titleTerm;  // the chapter's name in the comics menu
};

// The strips shipped with the game, authored here once.
class ComicStrips {
 public:
  static const std::vector<ComicStripSO>& All();
  // Shown when a comic scene opens with no strip chosen.
  static const ComicStripSO& Backup();
};
