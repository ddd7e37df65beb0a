/*
 * Ties the current level to the comic strips. One path looks up the strip bound to a level and
 * makes it current; the other measures the stretch of levels between the strips around the current
 * one. Awake fills the strip list if it is empty, subscriptions exist only while the component is
 * enabled, and each event they hold runs MakeReady, which stores the range and then raises
 * OnComicProgressionReady.
 */
#include "comics/ComicLoader.h"

#include "engine/core/Log.h"
#include "level/BlueprintHolder.h"
#include "play/CurrentLevel.h"

using namespace engine;

void ComicLoader::Awake() {
  instance = this;
  if (comicStrips.empty())
    for (const ComicStripSO& s : ComicStrips::All()) comicStrips.push_back(&s);
}

void ComicLoader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ComicLoader::MakeReadyOn(std::vector<Event<>*> events) {
  _readyEvents = std::move(events);
  if (isActiveAndEnabled()) Subscribe();
}

void ComicLoader::Subscribe() {
  // Both OnEnable and MakeReadyOn lead here, so the old subscriptions go first and are not
  // doubled.
  _subscriptions.clear();
  for (Event<>* e : _readyEvents)
    if (e) _subscriptions.emplace_back(*e, [this] { MakeReady(); });
}

void ComicLoader::OnEnable() { Subscribe(); }

void ComicLoader::OnDisable() { _subscriptions.clear(); }

bool ComicLoader::TrySetCurrentComic(LevelInfo levelInfo) {
  for (const ComicStripSO* s : comicStrips)
    if (s && s->levelInfo == levelInfo) {
      currentComic = s;
      return true;
    }
  return false;
}

void ComicLoader::MakeReady() {
  const LevelInfo level = CurrentLevel::levelInfo();
  previousComicLevel = nextComicLevel = numberOfLevelsInSequence = -1;
  int bestBackward = -999, bestForward = 999;
  for (const ComicStripSO* s : comicStrips) {
    if (!s || s->levelInfo.worldNum != level.worldNum) continue;
    int d = s->levelInfo.levelNum - level.levelNum;
    // A strip on the current level itself (d is 0) counts as the previous one. With strips at
    // levels 0 and 5 and the current level 3, d is -3 and 2: previous 0, next 5, sequence 5.
    if (d <= 0 && d > bestBackward) {
      previousComicLevel = s->levelInfo.levelNum;
      bestBackward = d;
    } else if (d > 0 && d < bestForward) {
      nextComicLevel = s->levelInfo.levelNum;
      bestForward = d;
    }
  }
  // Past the world's last strip the range ends at its level count.
  if (nextComicLevel < 0) nextComicLevel = BlueprintHolder::LevelCountOf(level.worldNum);
  if (previousComicLevel < 0) previousComicLevel = 0;
  numberOfLevelsInSequence = nextComicLevel - previousComicLevel;
  if (DEBUG)
    Log("num " + std::to_string(numberOfLevelsInSequence) + ", next " + std::to_string(nextComicLevel) + ", previous " +
        std::to_string(previousComicLevel));
  OnComicProgressionReady.Raise();
}
