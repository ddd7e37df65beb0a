#pragma once
#include "level/Prefab.h"

namespace engine {
class GameObject;
}

// Puts the behaviours of the special surfaces, crawlers, cannons, moving blocks, travelers and the
// ghost on their block templates, with their tuning values. The bubble's own surface parts
// (SurfaceParts) come first; these add the rest. Safe to call more than once; the game and the
// tests call it before the first level is built.
class HazardParts {
 public:
  // What the block kind "deadlyTravel" carries: a crawler round the blocks beside it, or a
  // traveler patrolling a straight line between obstacles.
  enum class TravelKind { crawler, traveler };
  static constexpr TravelKind DEADLY_TRAVEL = TravelKind::crawler;

  static void Install();

  // The parts of a deadly traveller of either kind on a "DeadlyTravel" template tree (the
  // "Crawler" child and its "Body"), for templates that want the other kind.
  static void DeadlyTravelPart(engine::GameObject& root, TravelKind kind);
  // The aimed cannon's shot, taken from the pool for every shot.
  static const Prefab& SpitPrefab();
};

inline void RegisterHazardParts() { HazardParts::Install(); }
