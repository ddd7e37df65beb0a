#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

struct TileData;
class LevelSection;

// The behaviour at the root of every block: its tile, its section, and the per-block events
// through which the block's other behaviours set themselves up. Blocks are pooled, so behaviours
// subscribe once, when they are created (in Awake, through a BlockEventHook), and re-initialise
// on these events rather than at creation.
class SBlock : public engine::Behaviour {
 public:
  // Template values.
  bool acceptEditorRotation = false;  // the tile's localRotation is applied
  bool isSticky = false;
  bool isSlippery = false;

  // Set on every spawn.
  engine::Ref<LevelSection> levelSection;
  std::shared_ptr<TileData> tileData;  // the blueprint's own tile object

  // In the order a block meets them.
  engine::Event<> OnInitialize;
  engine::Event<> OnSectionReady;
  engine::Event<> OnSectionReadyLate;
  engine::Event<> OnSectionRealignEarly;
  engine::Event<> OnSectionRealign;
  engine::Event<> OnSectionRealignLate;
  engine::Event<> OnSectionReset;
  engine::Event<bool> OnBubbleAttach;  // didAttach: stuck to the block (true) or left it (false)
  engine::Event<> OnBubbleKiss;

  void Initialize(LevelSection* section, std::shared_ptr<TileData> tile);
  void MarkReady() { OnSectionReady.Raise(); }
  void MarkReadyLate() { OnSectionReadyLate.Raise(); }
  void MarkRealignEarly() { OnSectionRealignEarly.Raise(); }
  void MarkRealign() { OnSectionRealign.Raise(); }
  void MarkRealignLate() { OnSectionRealignLate.Raise(); }
  void MarkReset() { OnSectionReset.Raise(); }
  void MarkBubbleAttach(bool didAttach) { OnBubbleAttach.Raise(didAttach); }
  void MarkBubbleKiss() { OnBubbleKiss.Raise(); }
};
