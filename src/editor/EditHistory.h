#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "level/BackgroundElementData.h"

class LevelSection;
struct TileData;

// Undo and redo of the editor's block edits. One step is everything a single press of the pointer
// changed (a painted stroke, a moved start); each change remembers the very tile object and where
// it stood in the blueprint's list, so undoing puts the list back exactly as it was.
class EditHistory {
 public:
  static constexpr std::size_t MAX_STEPS = 256;

  struct Change {
    bool added = false;  // false: removed
    std::shared_ptr<TileData> tile;
    std::size_t index = 0;  // position in the blueprint's tile list before removal / after adding
    // A decoration edit instead: its record and the record's values around the edit.
    struct Decoration {
      engine::Vector2 position;
      QuaternionData rotation;
      bool flippedX = false, flippedY = false, active = false;
      bool operator==(const Decoration&) const = default;
    };
    std::shared_ptr<BackgroundElementData> record;
    Decoration before, after;

    static Decoration StateOf(const BackgroundElementData& data) {
      return {data.localPosition, data.localRotation, data.isFlippedX, data.isFlippedY, data.isActive};
    }
  };
  static Change TileChange(bool added, std::shared_ptr<TileData> tile, std::size_t index) {
    Change c;
    c.added = added;
    c.tile = std::move(tile);
    c.index = index;
    return c;
  }

  void BeginStep();
  // `modifiedBefore` and `modifiedAfter`: the blueprint's lastModified around the change, put back
  // by undo and redo so the blueprint returns to exactly what it was.
  void Record(Change change, std::int64_t modifiedBefore, std::int64_t modifiedAfter);
  // Closes the open step; an empty one is dropped. A new step clears what could be redone.
  void EndStep();

  bool Undo(LevelSection& section);
  bool Redo(LevelSection& section);
  void Clear();

  std::size_t undoCount() const { return _undo.size(); }
  std::size_t redoCount() const { return _redo.size(); }
  bool isStepOpen() const { return _open; }

 private:
  static void Apply(LevelSection& section, const Change& change, bool forward);

  struct Step {
    std::vector<Change> changes;
    std::int64_t modifiedBefore = 0, modifiedAfter = 0;
  };
  std::deque<Step> _undo;
  std::vector<Step> _redo;
  Step _current;
  bool _open = false;
};
