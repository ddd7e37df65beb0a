#pragma once
#include <vector>

#include "comics/ComicStripSO.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// Lives in the level scene: knows every strip, says whether a level has one (and makes it the
// strip the comic scene shows), and works out where the current level stands between two strips.
class ComicLoader : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static inline ComicLoader* instance = nullptr;
  // Kept across scenes: what the comic scene opens on.
  static inline const ComicStripSO* currentComic = nullptr;
  static inline engine::Event<> OnComicProgressionReady;

  std::vector<const ComicStripSO*> comicStrips;

  int previousComicLevel = -1;
  int nextComicLevel = -1;
  int numberOfLevelsInSequence = -1;

  // The first strip bound to that level becomes current; false (and nothing changed) when none is.
  bool TrySetCurrentComic(LevelInfo levelInfo);
  void MakeReady();
  // The level scene's events (its end of a comic, its showing) that make the progression ready.
  void MakeReadyOn(std::vector<engine::Event<>*> events);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  std::vector<engine::Event<>*> _readyEvents;
  std::vector<engine::Subscription> _subscriptions;
};
