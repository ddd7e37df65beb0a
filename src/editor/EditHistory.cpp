/*
 * Groups edits into steps and replays them backwards or forwards on a level section. Changes
 * gather in the open step; closing one that has changes puts it on the undo stack and empties the
 * redo stack, and Undo and Redo pass steps between the two. Both first close a step still open, so
 * a stroke in progress counts as the latest step.
 */
#include "editor/EditHistory.h"

#include <algorithm>

#include "level/Blueprint.h"
#include "level/LevelSection.h"
#include "level/TileData.h"

void EditHistory::BeginStep() {
  if (_open) EndStep();
  _open = true;
  _current = {};
}

void EditHistory::Record(Change change, std::int64_t modifiedBefore, std::int64_t modifiedAfter) {
  bool single = !_open;
  if (single) BeginStep();
  // The first change sets the older stamp and each change the newer one, so the step spans all of
  // them.
  if (_current.changes.empty()) _current.modifiedBefore = modifiedBefore;
  _current.modifiedAfter = modifiedAfter;
  _current.changes.push_back(std::move(change));
  if (single) EndStep();
}

void EditHistory::EndStep() {
  if (!_open) return;
  _open = false;
  if (_current.changes.empty()) return;
  _undo.push_back(std::move(_current));
  _current = {};
  _redo.clear();
  while (_undo.size() > MAX_STEPS) _undo.pop_front();
}

void EditHistory::Apply(LevelSection& section, const Change& change, bool forward) {
  if (const auto& record = change.record) {
    const Change::Decoration& to = forward ? change.after : change.before;
    record->localPosition = to.position;
    record->localRotation = to.rotation;
    record->isFlippedX = to.flippedX;
    record->isFlippedY = to.flippedY;
    record->isActive = to.active;
    record->ApplyChanges();
    return;
  }
  Blueprint* blueprint = section.blueprint.get();
  if (!blueprint || !change.tile) return;
  // Undoing a removal adds: added and forward are both false, hence equal, and the tile is put
  // back.
  bool add = change.added == forward;
  if (add) {
    auto& list = blueprint->tileDataList;
    std::size_t at = std::min(change.index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), change.tile);
    section.Spawn(change.tile, false);
    LevelSection::OnSectionChange.Raise();
  } else {
    section.RemoveBlock(change.tile.get());
  }
}

bool EditHistory::Undo(LevelSection& section) {
  if (_open) EndStep();
  if (_undo.empty()) return false;
  Step step = std::move(_undo.back());
  _undo.pop_back();
  // Last change first, since each index was taken with the earlier changes already in place.
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) Apply(section, *it, false);
  if (section.blueprint) section.blueprint->blueprintInfo.lastModified = step.modifiedBefore;
  _redo.push_back(std::move(step));
  return true;
}

bool EditHistory::Redo(LevelSection& section) {
  if (_open) EndStep();
  if (_redo.empty()) return false;
  Step step = std::move(_redo.back());
  _redo.pop_back();
  for (const Change& change : step.changes) Apply(section, change, true);
  if (section.blueprint) section.blueprint->blueprintInfo.lastModified = step.modifiedAfter;
  _undo.push_back(std::move(step));
  return true;
}

void EditHistory::Clear() {
  _undo.clear();
  _redo.clear();
  _current = {};
  _open = false;
}
