/*
 * Builds a blueprint's blocks from the pool, passes phase calls on to them and takes them back.
 * Initialize starts a sequence that spawns tile by tile, runs the ready and realignment passes and
 * then raises OnSectionLoaded; DespawnSection stops that sequence and starts the reverse one. Both
 * work on _spawnedObjects, which lists the blocks by weak reference, so an entry may have lost its
 * block and is checked before use. Editor calls change the blueprint and this list together, then
 * raise OnSectionChange.
 */
#include "level/LevelSection.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/BlockPrefabDictionary.h"
#include "level/Blueprint.h"
#include "level/Prefab.h"
#include "level/SBlock.h"
#include "level/SimplePool.h"
#include "level/TileData.h"

void LevelSection::Awake() { _spawnedObjects.clear(); }

engine::SequenceHandle LevelSection::Initialize(std::shared_ptr<Blueprint> newBlueprint) {
  if (!newBlueprint) {
    engine::LogError("A section needs a blueprint", this);
    return {};
  }
  gameObject().SetName("World " + std::to_string(newBlueprint->levelInfo.worldNum) + " / Level " +
                       std::to_string(newBlueprint->levelInfo.levelNum));
  if (engine::GameObject* text = debugText.Get()) text->SetActive(false);
  // Must be stored before the sequence starts, because its first step runs at once and reads the
  // tiles from here. The name is set earlier because the argument is empty after the move.
  blueprint = std::move(newBlueprint);
  _generation = StartSequence(GenerateSectionCo());
  return _generation;
}

// A block added by a handler is not told in the current pass, but is in the next, since each call
// takes a fresh copy.
template <typename F>
void LevelSection::ForEachBlock(F&& raise) {
  // A copy: handlers may add or remove blocks.
  std::vector<engine::Ref<SBlock>> blocks = _spawnedObjects;
  for (const engine::Ref<SBlock>& ref : blocks)
    if (SBlock* block = ref.Get(); block && !block->isDestroyPending()) raise(*block);
}

engine::Sequence LevelSection::GenerateSectionCo() {
  // At least 1, as the value is a divisor below.
  int rate = std::max(1, spawnRate);
  // A copy: the editor may change the list while we build (its additions spawn themselves).
  std::vector<std::shared_ptr<TileData>> tiles = blueprint->tileDataList;
  for (size_t i = 0; i < tiles.size(); ++i) {
    Spawn(tiles[i], false);
    // With a rate of 4, tile 0 comes in the first frame, tiles 1 to 4 in the second and 5 to 8 in
    // the third.
    if (i % rate == 0) co_await engine::NextFrame{};
  }
  // Ready, ready late, then the three realignment passes, a frame apart; each pass tells every
  // block before the next begins. A very large section tells PASS_BLOCKS_PER_FRAME blocks a frame,
  // so that no single frame stalls; the packaged levels are far below that.
  using Mark = void (SBlock::*)();
  // Each inner list begins on a new frame, and its marks follow one another without a pause unless
  // a pass is split.
  static const std::vector<std::vector<Mark>> FRAMES = {
      {&SBlock::MarkReady}, {&SBlock::MarkReadyLate}, {&SBlock::MarkRealignEarly, &SBlock::MarkRealign, &SBlock::MarkRealignLate}};
  for (const std::vector<Mark>& passes : FRAMES) {
    co_await engine::NextFrame{};
    for (Mark mark : passes) {
      // A copy: handlers may add or remove blocks.
      std::vector<engine::Ref<SBlock>> blocks = _spawnedObjects;
      for (size_t i = 0; i < blocks.size(); ++i) {
        // With 2500 blocks a pass pauses before blocks 1000 and 2000. Blocks may vanish meanwhile,
        // so each reference is resolved only when its turn comes.
        if (i > 0 && i % PASS_BLOCKS_PER_FRAME == 0) co_await engine::NextFrame{};
        if (SBlock* block = blocks[i].Get(); block && !block->isDestroyPending()) (block->*mark)();
      }
    }
  }
  co_await engine::NextFrame{};
  if (DEBUG) engine::Log("Section loaded: " + gameObject().name(), this);
  OnSectionLoaded.Raise();
}

// Three separate walks, because a later pass may rely on all blocks having done the earlier one.
// Unlike in a build, they run without a pause.
void LevelSection::RealignSection() {
  ForEachBlock([](SBlock& b) { b.MarkRealignEarly(); });
  ForEachBlock([](SBlock& b) { b.MarkRealign(); });
  ForEachBlock([](SBlock& b) { b.MarkRealignLate(); });
}

void LevelSection::ResetSection() {
  ForEachBlock([](SBlock& b) { b.MarkReset(); });
}

engine::SequenceHandle LevelSection::DespawnSection() {
  // A repeated call gets the removal already under way, and a section already in the pool gets an
  // empty handle.
  if (_removal.IsRunning()) return _removal;
  if (SimplePool::IsInPool(&gameObject())) return {};
  // A section removed while still building must not go on spawning into the pool.
  _generation.Stop();
  _removal = StartSequence(DespawnSectionCo());
  return _removal;
}

engine::Sequence LevelSection::DespawnSectionCo() {
  const size_t rate = static_cast<size_t>(std::max(1, despawnRate));
  size_t count = 0;
  // From the front, as many as are left of this frame's share at a time: their entries leave the
  // list together rather than the whole list shifting once for every block.
  std::vector<engine::Ref<SBlock>> batch;
  while (!_spawnedObjects.empty()) {
    // Ten blocks at a rate of 4 go as 4, 4 and 2. The last two do not fill a frame's share, so the
    // section follows them without a pause.
    size_t n = std::min(_spawnedObjects.size(), rate - count);
    auto front = _spawnedObjects.begin(), end = front + static_cast<std::ptrdiff_t>(n);
    batch.assign(std::make_move_iterator(front), std::make_move_iterator(end));
    // Entries go before their blocks do, so nothing run by the return finds these blocks still
    // listed.
    _spawnedObjects.erase(front, end);
    for (const engine::Ref<SBlock>& ref : batch) ReturnToPool(ref.Get());
    batch.clear();
    count += n;
    if (count >= rate) {
      count = 0;
      co_await engine::NextFrame{};
    }
  }
  if (DEBUG) engine::Log("Section removed: " + gameObject().name(), this);
  SimplePool::Despawn(&gameObject());
}

SBlock* LevelSection::Spawn(std::shared_ptr<TileData> tileData, bool doInvert) {
  if (!tileData) return nullptr;
  engine::Vector3 origin = transform().position();
  engine::Vector2 offset = doInvert ? tileData->localPositionInverted : tileData->localPosition;
  engine::Vector3 position{origin.x + offset.x, origin.y + offset.y, origin.z};

  const Prefab* prefab = prefabDictionary ? prefabDictionary->GetPrefab(tileData->blockType) : nullptr;
  if (!prefab) return nullptr;
  engine::GameObject* instance = SimplePool::Spawn(*prefab, position, prefab->rotation());
  if (!instance) return nullptr;
  instance->transform().SetParent(&transform(), true);

  SBlock* block = instance->GetComponent<SBlock>();
  if (!block) {
    engine::LogError("Block template '" + prefab->name() + "' has no SBlock", instance);
    // Returned at once: it would never be listed, so removing the section would not find it.
    SimplePool::Despawn(instance);
    return nullptr;
  }
  // Other blocks keep the rotation of their template, whatever the tile says.
  if (block->acceptEditorRotation)
    instance->transform().SetLocalRotation(tileData->localRotation + transform().localRotation());
  // The block gets its section and tile before it is listed, so no pass reaches it without them.
  block->Initialize(this, tileData);
  _spawnedObjects.emplace_back(block);
  return block;
}

void LevelSection::DespawnAt(size_t index) {
  if (index >= _spawnedObjects.size()) return;
  SBlock* block = _spawnedObjects[index].Get();
  _spawnedObjects.erase(_spawnedObjects.begin() + static_cast<std::ptrdiff_t>(index));
  ReturnToPool(block);
}

void LevelSection::ReturnToPool(SBlock* block) {
  if (block && !block->isDestroyPending() && block->transform().parent() == &transform())
    SimplePool::Despawn(&block->gameObject());
}

// Stops at the first match, as DespawnAt shifts the entries being walked. A block that is not
// listed is left alone.
void LevelSection::Despawn(SBlock* block) {
  if (!block) return;
  for (size_t i = 0; i < _spawnedObjects.size(); ++i)
    if (_spawnedObjects[i].Get() == block) return DespawnAt(i);
}

void LevelSection::Despawn(const TileData* tileData) {
  if (!tileData) return;
  for (size_t i = 0; i < _spawnedObjects.size(); ++i) {
    SBlock* block = _spawnedObjects[i].Get();
    if (block && block->tileData.get() == tileData) return DespawnAt(i);
  }
}

SBlock* LevelSection::AddBlock(BlockType blockType, engine::Vector2 position, float rotation) {
  if (!blueprint) {
    engine::LogError("A section needs a blueprint", this);
    return nullptr;
  }
  engine::Vector3 origin = transform().position();
  // Tiles are stored relative to the section: with the section at (100, 0), the point (103.5, 2.5)
  // becomes (3.5, 2.5), and Spawn adds the origin again.
  auto tile = std::make_shared<TileData>(blockType, engine::Vector2{position.x - origin.x, position.y - origin.y},
                                         rotation);
  // The tile joins the blueprint even if no block can be spawned for it; the event is raised
  // either way.
  blueprint->AddTile(tile);
  SBlock* block = Spawn(tile, false);
  OnSectionChange.Raise();
  return block;
}

void LevelSection::RemoveBlock(SBlock* block) {
  if (!block) return;
  // Done first, while the block still holds its tile; afterwards it may be back in the pool.
  if (blueprint) blueprint->RemoveTile(block->tileData.get());
  Despawn(block);
  OnSectionChange.Raise();
}

void LevelSection::RemoveBlock(const TileData* tileData) {
  if (!tileData) return;
  if (blueprint) blueprint->RemoveTile(tileData);
  // Only compares the address, so it does not matter here whether the tile outlived its removal
  // from the blueprint.
  Despawn(tileData);
  OnSectionChange.Raise();
}
