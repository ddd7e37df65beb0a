/*
 * Provides a fixture for tests of sections and blocks, with templates whose blocks report what
 * they hear. A static pointer in EventProbe links the two sides: SetUp aims it at the fixture's
 * `events`, each probe subscribes to its block in Awake, and every event then adds a record
 * stamped with the current frame. A test makes a section template, passes it to a generator,
 * builds a blueprint with Row or Tiles, and reads the outcome through EventsNamed and Blocks.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/LevelMap.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/BlockEventHook.h"
#include "level/BlockLayers.h"
#include "level/BlockPrefabDictionary.h"
#include "level/Blueprint.h"
#include "level/LevelSection.h"
#include "level/Prefab.h"
#include "level/SBlock.h"
#include "level/SectionGenerator.h"
#include "level/SimplePool.h"
#include "level/TileData.h"
#include "support/EngineTest.h"

// What a block heard, and in which frame.
struct BlockEventRecord {
  std::string block;  // the block object's name
  std::string event;
  std::int64_t frame;
  bool operator==(const BlockEventRecord&) const = default;
};

// Listens to all nine events of its block, subscribing once, at creation, as block behaviours do.
class EventProbe : public engine::Behaviour {
 public:
  // Not owned. It is static because the pool creates the probes, leaving the test no chance to
  // hand each one a target.
  static inline std::vector<BlockEventRecord>* records = nullptr;
  static inline int awakeCount = 0;

  // The block is looked up and used without a check, so a probe needs an SBlock on its own object
  // or above it. A reused block does not wake again, so it keeps its one set of subscriptions.
  void Awake() override {
    ++awakeCount;
    SBlock* b = GetComponentInParent<SBlock>();
    Hook(b->OnInitialize, "Initialize");
    Hook(b->OnSectionReady, "Ready");
    Hook(b->OnSectionReadyLate, "ReadyLate");
    Hook(b->OnSectionRealignEarly, "RealignEarly");
    Hook(b->OnSectionRealign, "Realign");
    Hook(b->OnSectionRealignLate, "RealignLate");
    Hook(b->OnSectionReset, "Reset");
    // This event carries a bool, so it cannot go through Hook, which takes events without
    // arguments; its two values are recorded under separate names.
    _hooks.emplace_back(*b, b->OnBubbleAttach, [this](bool attached) { Note(attached ? "Attach" : "Detach"); });
    Hook(b->OnBubbleKiss, "Kiss");
  }

 private:
  // The callback keeps the pointer, not a copy of the text, so `name` must outlive the
  // subscription, as string literals do.
  void Hook(engine::Event<>& event, const char* name) {
    _hooks.emplace_back(*GetComponentInParent<SBlock>(), event, [this, name] { Note(name); });
  }
  void Note(const char* name) {
    if (records) records->push_back({gameObject().name(), name, engine::Time::frameCount});
  }
  // The callbacks hold `this`, so the hooks live in the probe and are destroyed with it.
  std::vector<BlockEventHook> _hooks;
};

// A fresh engine, a capture of the log, and templates made for the test.
class SectionTest : public EngineTest {
 protected:
  engine::LogCapture log;
  std::vector<BlockEventRecord> events;

  void SetUp() override {
    EngineTest::SetUp();
    EventProbe::records = &events;
    // Statics outlive a test, so the count would otherwise carry over from the one before.
    EventProbe::awakeCount = 0;
  }
  void TearDown() override {
    // Cleared before the engine is torn down, so events raised during teardown are not recorded,
    // and no pointer to this fixture's vector is left behind.
    EventProbe::records = nullptr;
    EngineTest::TearDown();
  }

  // A solid ground cell that records its events; `turnable` accepts the editor's rotation.
  static void ProbeBlock(engine::GameObject& root, bool turnable) {
    root.SetLayer(BlockLayers::Ground());
    root.SetTag(BlockLayers::GROUND_TAG);
    root.AddComponent<SBlock>()->acceptEditorRotation = turnable;
    root.AddComponent<engine::BoxCollider2D>(engine::Vector2{1, 1});
    root.AddComponent<EventProbe>();
  }

  // regular: probe, deadly: turnable probe (rotation 15 as its own); every other kind has none.
  std::shared_ptr<Prefab> probe = std::make_shared<Prefab>("Probe", [](engine::GameObject& r) { ProbeBlock(r, false); });
  std::shared_ptr<Prefab> turnable =
      std::make_shared<Prefab>("Turnable", [](engine::GameObject& r) { ProbeBlock(r, true); }, 15.0f);
  // Has to stay below `probe` and `turnable`: members are initialized in declaration order, and
  // this initializer copies both pointers.
  BlockPrefabDictionary dictionary = [this] {
    BlockPrefabDictionary d;
    d.blockPrefabs[static_cast<size_t>(BlockType::regular)] = probe;
    d.blockPrefabs[static_cast<size_t>(BlockType::deadly)] = turnable;
    return d;
  }();

  std::unique_ptr<Prefab> SectionPrefab(int spawnRate = 1, int despawnRate = 1,
                                        const BlockPrefabDictionary* blocks = nullptr) {
    const BlockPrefabDictionary* d = blocks ? blocks : &dictionary;
    // The lambda runs for each new clone and holds only the dictionary's address, so a dictionary
    // passed in must live as long as the template is used.
    return std::make_unique<Prefab>("TestSection", [=](engine::GameObject& root) {
      auto* section = root.AddComponent<LevelSection>();
      section->spawnRate = spawnRate;
      section->despawnRate = despawnRate;
      section->prefabDictionary = d;
      engine::GameObject* label = engine::GameObject::Create("DebugText", &root.transform());
      section->debugText = label;
    });
  }

  // A section generator object, as a level scene has.
  SectionGenerator* MakeSectionGenerator(const Prefab& sectionPrefab) {
    auto* parent = engine::GameObject::Create("Sections");
    auto* go = engine::GameObject::Create("Generator");
    auto* generator = go->AddComponent<SectionGenerator>();
    // A plain pointer, so the test has to keep the template returned by SectionPrefab in a
    // variable while the generator is in use.
    generator->emptySectionPrefab = &sectionPrefab;
    generator->sectionParent = parent;
    return generator;
  }

  // The blueprint shares the given tiles rather than copying them, so a test can check by pointer
  // which tile a block belongs to.
  static std::shared_ptr<Blueprint> Tiles(std::vector<std::shared_ptr<TileData>> tiles, LevelInfo info = {}) {
    std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
    blueprint->tileDataList = std::move(tiles);
    blueprint->levelInfo = info;
    return blueprint;
  }
  static std::shared_ptr<TileData> Tile(BlockType type, float x, float y, float rotation = 0) {
    return std::make_shared<TileData>(type, engine::Vector2{x, y}, rotation);
  }
  // n regular tiles in a row from (0.5, 0.5).
  static std::shared_ptr<Blueprint> Row(int n, LevelInfo info = {}) {
    // Row(3) puts tiles at x = 0.5, 1.5 and 2.5; Row(0) gives a blueprint without tiles.
    std::vector<std::shared_ptr<TileData>> tiles;
    for (int i = 0; i < n; ++i) tiles.push_back(Tile(BlockType::regular, i + 0.5f, 0.5f));
    return Tiles(std::move(tiles), info);
  }

  // Builds the blueprint into a new section and runs frames until it has loaded.
  LevelSection* BuildAndLoad(SectionGenerator& generator, std::shared_ptr<Blueprint> blueprint,
                             engine::Vector2 at = {}) {
    LevelSection* section = nullptr;
    engine::SequenceHandle handle = generator.GenerateSection(at, std::move(blueprint), section);
    RunUntilDone(handle);
    return section;
  }
  // Runs no frame if the sequence has already ended. Reaching the limit marks the test as failed
  // but does not stop it. At one block per frame, 600 tiles would not fit into the default 500
  // frames.
  void RunUntilDone(const engine::SequenceHandle& handle, int maxFrames = 500) {
    for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) RunFrames(1);
    EXPECT_FALSE(handle.IsRunning()) << "still running after " << maxFrames << " frames";
  }

  std::vector<BlockEventRecord> EventsNamed(const std::string& name) const {
    std::vector<BlockEventRecord> out;
    for (const auto& e : events)
      if (e.event == name) out.push_back(e);
    return out;
  }
  // Keeps the order of the section's list, so entry i here is entry i there. The pointers are
  // plain ones and do not notice when a block is destroyed later.
  static std::vector<SBlock*> Blocks(const LevelSection& section) {
    std::vector<SBlock*> out;
    for (const auto& ref : section.spawnedObjects()) out.push_back(ref.Get());
    return out;
  }
};
