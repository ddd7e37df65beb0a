#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bubble/Bubble.h"
#include "bubble/BubbleHooks.h"
#include "characters/CharacterParts.h"
#include "elements/PickupParts.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "level/Blueprint.h"
#include "level/BlockType.h"
#include "level/LevelSection.h"
#include "level/SBlock.h"
#include "level/SectionTemplate.h"
#include "level/SimplePool.h"
#include "level/TileData.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

// A harness level whose goal-side blocks (which the harness's legend lacks, or which must share a
// section with them) are built as a section of their own, the way the level generator builds one:
// spawned from the pool in reading order, then ready, ready late and realigned. The bubble's
// spawns reset that section. Cells are the harness's; the extra legend:
//   'A' start (shooter)   'G' goal   'O' power   'o' power without gravity   'V' gem
//   'K' key               'L' lock   'U' inverse lock
class GoalLevel {
 public:
  static const std::map<char, BlockType>& Legend() {
    static const std::map<char, BlockType> legend = {
        {'A', BlockType::start}, {'G', BlockType::end},     {'O', BlockType::power},
        {'o', BlockType::powerNograv}, {'V', BlockType::valuable}, {'K', BlockType::key},
        {'L', BlockType::keyBlock}, {'U', BlockType::inverseLock}};
    return legend;
  }

  // The rows the harness builds: the extra legend's cells left empty.
  static std::vector<std::string> HarnessRows(std::vector<std::string> rows) {
    for (std::string& row : rows)
      for (char& c : row)
        if (Legend().count(c)) c = '.';
    return rows;
  }

  GoalLevel(PlayHarness& harness, std::vector<std::string> rows) : _harness(harness), _rows(std::move(rows)) {
    std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
    for (int row = 0; row < static_cast<int>(_rows.size()); ++row)
      for (int col = 0; col < static_cast<int>(_rows[static_cast<size_t>(row)].size()); ++col) {
        char c = _rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
        auto it = Legend().find(c);
        if (it == Legend().end()) continue;
        blueprint->AddTile(std::make_shared<TileData>(it->second, harness.CellCentre(col, row), 0.0f));
        _cells.push_back(c);
      }
    engine::GameObject* sectionObject = SimplePool::Spawn(SectionTemplate::Default(), {0, 0, 0}, 0);
    _section = sectionObject->GetComponent<LevelSection>();
    bool loaded = false;
    engine::Subscription onLoaded(LevelSection::OnSectionLoaded, [&] { loaded = true; });
    _section->Initialize(blueprint);
    for (int i = 0; i < 600 && !loaded; ++i) harness.Frame();
    EXPECT_TRUE(loaded) << "the goal section never finished building";
    BubbleHooks::currentSection = [ref = engine::Ref<LevelSection>(_section)] { return ref.Get(); };
    harness.ClearRecords();
  }

  LevelSection* section() const { return _section.Get(); }

  // The n-th block (reading order) of that legend cell.
  SBlock* Block(char c, int n = 0) const {
    const auto& spawned = _section->spawnedObjects();
    for (size_t i = 0; i < _cells.size() && i < spawned.size(); ++i)
      if (_cells[i] == c && n-- == 0) return spawned[i].Get();
    ADD_FAILURE() << "no block '" << c << "'";
    return nullptr;
  }

  engine::Vector2 Find(char c, int n = 0) const {
    for (int row = 0; row < static_cast<int>(_rows.size()); ++row)
      for (int col = 0; col < static_cast<int>(_rows[static_cast<size_t>(row)].size()); ++col)
        if (_rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == c && n-- == 0)
          return _harness.CellCentre(col, row);
    ADD_FAILURE() << "no cell '" << c << "'";
    return {};
  }

 private:
  PlayHarness& _harness;
  std::vector<std::string> _rows;
  std::vector<char> _cells;  // legend char of each tile, in tile order
  engine::Ref<LevelSection> _section;
};

// The harness and the goal section together.
struct GoalPlay {
  explicit GoalPlay(const std::vector<std::string>& rows) : h(GoalLevel::HarnessRows(rows)), level(h, rows) {}
  GoalPlay(const std::vector<std::string>& rows, PlayHarness::Options options)
      : h(GoalLevel::HarnessRows(rows), options), level(h, rows) {}
  PlayHarness h;
  GoalLevel level;

  // Puts the bubble somewhere without a spawn (no reset, no refill); contacts come with the next step.
  void MoveBubble(engine::Vector2 to) { h.bubble().transform().SetPosition({to.x, to.y, 0}); }
  // Frames until this much game time has passed in the run (goals ignore the first second).
  void RunUntilTime(float seconds) {
    for (int i = 0; i < 100000 && engine::Time::time < seconds; ++i) h.Frame();
  }
};

inline engine::GameObject* Child(SBlock* block, const char* path) {
  if (!block) return nullptr;
  engine::Transform* t = block->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// Every test here builds on the game's templates with the goal-side parts on them.
class GoalTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PickupParts::Install();
    CharacterParts::Install();
  }
};
