/*
 * Builds the strips from a name and a page count and keeps them in one static list. The list is
 * made on first use and not changed here afterwards, so pointers to its strips stay valid.
 */
#include "comics/ComicStripSO.h"

namespace {

ComicStripSO Strip(LevelInfo level, const std::string& name, int pages, const std::string& titleTerm) {
  ComicStripSO s;
  s.levelInfo = level;
  // Page files count from 1: "saws" with 3 pages gives Comics/saws_1 to Comics/saws_3, then
  // Comics/saws_dive to close.
  for (int i = 1; i <= pages; ++i) s.frames.push_back({"Comics/" + name + "_" + std::to_string(i)});
  s.lastFrame = {"Comics/" + name + "_dive"};
  s.titleTerm = titleTerm;
  return s;
}

}  // namespace

const std::vector<ComicStripSO>& ComicStrips::All() {
  // The story opens before the first level; each later world opens with its own strip.
  static const std::vector<ComicStripSO> strips = {Strip({1, 0}, "meeting", 4, "Comic/Chapter1"),
                                                   Strip({2, 0}, "crossing", 3, "Comic/Chapter2"),
                                                   Strip({3, 0}, "saws", 3, "Comic/Chapter3")};
  return strips;
}

const ComicStripSO& ComicStrips::Backup() { return All().front(); }
