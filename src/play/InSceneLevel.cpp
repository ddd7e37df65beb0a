/*
 * Runs the level scene as a set of sequences: showing it, winning, moving on to the next level and
 * hiding it. SetVisibility starts ShowCr, which subscribes to wins and deaths, builds the section
 * and hands over to RevealCr; a win then leads through HandleWinCr to GotoNextLevelCr, which swaps
 * the section while the scene stays loaded. Both ways into a level end in RaiseStartNewLevel,
 * which orders the bubble and announces the start. The current level itself lives in CurrentLevel,
 * so it has to be set before a section is built.
 */
#include "play/InSceneLevel.h"

#include <algorithm>

#include "bubble/Bubble.h"
#include "characters/CharacterHooks.h"
#include "characters/MullooperController.h"
#include "comics/ComicLoader.h"
#include "elements/WinZone.h"
#include "elements/Enemy.h"
#include "elements/Gem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/core/SceneManager.h"
#include "level/BlueprintHolder.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "platform/AnalyticsManager.h"
#include "platform/Audio.h"
#include "play/BubbleSpawnController.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/CameraManager.h"
#include "scenes/Hole.h"
#include "scenes/LoadingEmojisController.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenshotFolder.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

namespace {

// Indexed by world number, 0 to 10; WorldMusicState clamps to that range, so a change in length
// must be matched there.
const std::array<std::string, 11> WORLD_STRINGS = {"day_dream",       "microbe_in_love", "falling_in_love", "look_my_way",
                                                   "day_dream",       "microbe_in_love", "microbe_in_love", "microbe_in_love",
                                                   "microbe_in_love", "microbe_in_love", "look_my_way"};
constexpr const char* WORLD_STATE_GROUP = "state_world";
constexpr LevelInfo LAST_STORY_LEVEL{5, 15};
constexpr LevelInfo ENDING_LEVEL = CurrentLevel::FINALE_LEVEL;
constexpr LevelInfo EPILOGUE_LEVEL = CurrentLevel::EPILOGUE_LEVEL;

// Scenes loaded when the level scene is started on its own: the main scene and this one.
constexpr int SCENES_WHEN_ALONE = 2;
// And with its base scene under it.
constexpr int SCENES_WITH_BASE = 3;

SequenceHandle LoadScene(const SceneSO* scene, bool doTransition) {
  if (!SceneLoader::instance || !scene) return {};
  return SceneLoader::instance->LoadScene(scene, doTransition);
}

SequenceHandle Transition(bool cover) {
  if (!TransitionCanvas::instance) return {};
  return TransitionCanvas::instance->ActivateTransition(cover, false);
}

}  // namespace

// Worlds outside the table take the nearest entry: 14 uses entry 10 and -1 uses entry 0.
const std::string& InSceneLevel::WorldMusicState(int worldNum) {
  return WORLD_STRINGS[static_cast<std::size_t>(std::clamp(worldNum, 0, 10))];
}

void InSceneLevel::Awake() {
  // The generator builds whatever level play is on.
  if (!LevelGenerator::currentLevelSource) LevelGenerator::currentLevelSource = [] { return CurrentLevel::levelInfo(); };
}

void InSceneLevel::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Stopping the sequences can cut off a win or a comic before it clears its own flag, so both flags
// are cleared here. A _isWinning left set would make HandleWin ignore the wins that follow.
SequenceHandle InSceneLevel::SetVisibility(bool setVisible) {
  StopAllSequences();
  _isWinning = false;
  _isDoingComic = false;
  return StartSequence(setVisible ? ShowCr() : HideCr());
}

// The level stays as it is after a death; just a new bubble is ordered, which arrives after the
// spawn controller's delay.
void InSceneLevel::HandleDie() {
  if (AnalyticsManager::instance) AnalyticsManager::instance->HandleDie();
  if (BubbleSpawnController::instance) BubbleSpawnController::instance->ScheduleRespawn();
}

// A further win is ignored while the first is being handled, or the sequence would run twice and
// skip a level.
void InSceneLevel::HandleWin() {
  if (_isWinning) return;
  StartSequence(HandleWinCr());
}

void InSceneLevel::GotoNextLevel() { StartSequence(GotoNextLevelCr()); }

Sequence InSceneLevel::ShowCr() {
  co_await NextFrame{};
  _onWin = Subscription(WinZone::OnWinLevel, [this] { HandleWin(); });
  _onDie = Subscription(Bubble::OnDie, [this] { HandleDie(); });
  _onComplete = Subscription(ProgressLoaderSaver::OnCompleteLevel, [](LevelInfo level, LevelStats stats, bool) {
    if (AnalyticsManager::instance)
      AnalyticsManager::instance->HandleCompleteLevel(level, stats.time, stats.realtime, stats.jumps,
                                                      static_cast<int>(CurrentLevel::playType));
  });
  // A level started on its own (a developer's --level, a replayed solution) is played at once,
  // without the comic the story would show before it.
  _startedAlone = SceneManager::sceneCount() == SCENES_WHEN_ALONE;
  // No menu has chosen a level in this case, so the scene's own playType and levelInfo are used.
  if (_startedAlone) {
    CurrentLevel::playType = playType;
    CurrentLevel::SetLevel(levelInfo);
  }
  co_await LoadScene(baseScene, false);
  co_await NextFrame{};

  if (Hole* h = hole.Get()) h->SetZoom(false);
  Audio::SetMusic(false);
  Audio::State(WORLD_STATE_GROUP, WorldMusicState(CurrentLevel::levelInfo().worldNum));
  Audio::SetMusic(true);
  Audio::Event("i_drag_loop_start");
  OnSceneVisible.Raise();
  // Set after OnSceneVisible, so listeners to that event cannot yet rely on `instance`.
  instance = this;
  for (Ref<GameObject>& o : objectsToControl)
    if (GameObject* g = o.Get()) g->SetActive(true);

  // The objects are switched on before this, and the build is awaited so that the reveal finds a
  // finished section.
  if (LevelGenerator* g = levelGenerator.Get()) {
    SequenceHandle built = g->BuildCurrentSection();
    co_await built;
  }
  // The scene tree counts the level as shown once it is built: a comic before it is a scene
  // operation of its own, which the tree must be free to run.
  ComicLoader* comics = comicLoader.Get();
  if (CurrentLevel::playType == PlayType::story && !_startedAlone && comics &&
      comics->TrySetCurrentComic(CurrentLevel::levelInfo())) {
    // Started as a separate sequence so that ShowCr can end now and does not stay open for the
    // length of the comic.
    StartSequence(RevealCr());
    co_return;
  }
  co_await RevealCr();
}

// The order matters: the comic plays first, then the cover lifts and the hole opens, and the level
// is announced only once it can be seen.
Sequence InSceneLevel::RevealCr() {
  co_await CheckForComic();
  co_await Transition(false);
  if (Hole* h = hole.Get()) co_await h->ZoomIn();

  RaiseStartNewLevel();
  Audio::Event("lvl_begin");
  if (SceneManager::sceneCount() == SCENES_WITH_BASE && screenShotAllLevels) StartSequence(ScreenshotTourCr());
}

// Walks through the loaded levels, builds each one, orders a screenshot and logs a warning when
// the section does not hold exactly 3 gems and 1 enemy. It unlocks everything in the progress and
// leaves play in challenge mode.
Sequence InSceneLevel::ScreenshotTourCr() {
  CurrentLevel::playType = PlayType::challenge;
  ProgressLoaderSaver::UnlockAll();
  co_await NextFrame{};
  // A list of its own, so the loop does not depend on the registry staying unchanged across the
  // waits.
  const std::vector<LevelInfo> levels = BlueprintHolder::loadedLevels();
  for (LevelInfo level : levels) {
    CurrentLevel::SetLevel(level);
    LevelGenerator* g = levelGenerator.Get();
    if (!g) co_return;
    // The old section has to be gone before the next is built; the result is empty when there is
    // nothing to wait for.
    if (auto removal = g->RemoveCurrentSection()) co_await *removal;
    co_await WaitSeconds{TOUR_WAIT};
    SequenceHandle built = g->BuildCurrentSection();
    co_await built;
    co_await WaitSeconds{TOUR_WAIT};
    if (CameraManager* cameras = CameraManager::instance)
      cameras->OrderScreenshot(ScreenshotFolder::LevelScreenshotPath(level).string(),
                               Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    LevelSection* section = g->currentSection();
    size_t gems = section ? section->gameObject().GetComponentsInChildren<Gem>().size() : 0;
    size_t enemies = section ? section->gameObject().GetComponentsInChildren<Enemy>().size() : 0;
    std::string where = " in level " + std::to_string(level.levelNum) + " chapter " + std::to_string(level.worldNum);
    if (gems != 3) LogWarning("Gems, there are " + std::to_string(gems) + where);
    if (enemies != 1) LogWarning("Enemies, there are " + std::to_string(enemies) + where);
    co_await WaitSeconds{TOUR_WAIT};
  }
}

Sequence InSceneLevel::HideCr() {
  co_await NextFrame{};
  // Dropped before the bubble and the section go, so that a win or death raised during the removal
  // does not start a new sequence or order another bubble.
  _onWin = Subscription();
  _onDie = Subscription();
  _onComplete = Subscription();
  if (Bubble::instance) Bubble::instance->HideAway();
  if (LevelGenerator* g = levelGenerator.Get())
    if (auto removal = g->RemoveCurrentSection()) co_await *removal;
  Audio::SetMusic(false);
  Audio::Event("i_drag_loop_stop");
  OnSceneInvisible.Raise();
  // Another level scene may have taken over `instance` during the waits, so it is cleared only if
  // it is still this one.
  if (instance == this) instance = nullptr;
  for (Ref<GameObject>& o : objectsToControl)
    if (GameObject* g = o.Get()) g->SetActive(false);
}

// Story play goes straight on to the next level. Other play types open the complete-level scene
// without waiting for it, so _isWinning is cleared right away there.
Sequence InSceneLevel::HandleWinCr() {
  _isWinning = true;
  Audio::Event("lvl_complete");
  if (CurrentLevel::playType == PlayType::story)
    co_await GotoNextLevelCr();
  else
    LoadScene(completeLevelScene, false);
  _isWinning = false;
}

Sequence InSceneLevel::GotoNextLevelCr() {
  // Kept because NextLevel changes the current level at once, long before the old section leaves
  // the screen. The finale test, the emojis and the music check below need the level just played.
  LevelInfo last = CurrentLevel::levelInfo();
  bool isNextLevel = CurrentLevel::NextLevel();
  if (last == ENDING_LEVEL || last == EPILOGUE_LEVEL) {
    co_await WaitSeconds{SPECIAL_LEVEL_WAIT};
    LoadScene(last == ENDING_LEVEL ? endScene : menuScene, true);
    co_return;
  }
  // Example: a slice with story worlds 1, 2 and 6, and no world 3 in the registry. After the last
  // level of world 2, {3, 0} has no levels, so NextLevel fails; LastRegularStoryLevel names the
  // level just won and play moves to {6, 0}. Elsewhere in story play, running out of levels shows
  // the end scene.
  if (!isNextLevel) {
    // The finale follows the story's last regular world, whichever that is in this build.
    if (CurrentLevel::playType == PlayType::story && BlueprintHolder::DoesLevelExist(ENDING_LEVEL) &&
        (last == LAST_STORY_LEVEL || last == CurrentLevel::LastRegularStoryLevel(CurrentLevel::levelSlice()))) {
      CurrentLevel::SetLevel(ENDING_LEVEL);
      isNextLevel = true;
    } else if (CurrentLevel::playType == PlayType::story) {
      LoadScene(endScene, true);
      co_return;
    }
  }
  // Replaying in another mode turns back into story play on reaching a story level whose normal
  // record is not completed yet.
  if (isNextLevel && !CurrentLevel::progress()->levelStats.isCompleted && CurrentLevel::worldInfo().hasStory)
    CurrentLevel::playType = PlayType::story;
  ComicLoader* comics = comicLoader.Get();
  bool isComic = comics && !_startedAlone && comics->TrySetCurrentComic(CurrentLevel::levelInfo()) &&
                 CurrentLevel::playType == PlayType::story;

  // The hole closes before the section is removed, so the swap happens out of sight.
  if (Hole* h = hole.Get()) co_await h->ZoomOut();
  OnStartLevelTransition.Raise();
  if (LoadingEmojisController* e = lodingEmojisController.Get()) e->Activate(last);
  if (LevelGenerator* g = levelGenerator.Get())
    if (auto removal = g->RemoveCurrentSection()) co_await *removal;

  // Story play has either found a level or returned by now, so this is another play type at the
  // end of its levels: back to the level selection.
  if (!isNextLevel) {
    co_await Transition(true);
    co_await LoadScene(levelSelectScene, false);
    co_await Transition(false);
    co_return;
  }

  if (LevelGenerator* g = levelGenerator.Get()) {
    SequenceHandle built = g->BuildCurrentSection();
    co_await built;
  }
  // Unscaled time, so the pause lasts equally long whatever the game's time scale is.
  co_await WaitUnscaledSeconds{SETTLE_WAIT};
  if (LoadingEmojisController* e = lodingEmojisController.Get()) e->Deactivate();
  // The music state is set only on a change of world: {1, 3} to {1, 4} leaves it alone, {1, 15} to
  // {2, 0} sets it.
  if (last.worldNum != CurrentLevel::levelInfo().worldNum)
    Audio::State(WORLD_STATE_GROUP, WorldMusicState(CurrentLevel::levelInfo().worldNum));
  co_await CheckForComic();
  co_await WaitUnscaledSeconds{SETTLE_WAIT};

  Audio::Event("lvl_begin");
  if (isComic && TransitionCanvas::instance) {
    Transition(false);
    co_await WaitUntil{[] { return !TransitionCanvas::instance || TransitionCanvas::instance->isFading(); }};
  }
  if (Hole* h = hole.Get()) co_await h->ZoomIn();
  RaiseStartNewLevel();
}

// Returns at once when no comic is due. Otherwise it covers the screen, loads the comic scene and
// waits until that scene is unloaded again, so the caller goes on only after the comic has ended.
Sequence InSceneLevel::CheckForComic() {
  ComicLoader* comics = comicLoader.Get();
  if (CurrentLevel::playType != PlayType::story || !comics || !comicScene || _startedAlone) co_return;
  if (!comics->TrySetCurrentComic(CurrentLevel::levelInfo())) co_return;
  Audio::Event("lvl_audio_damp");
  _isDoingComic = true;
  co_await Transition(true);
  OnStartComic.Raise();
  co_await LoadScene(comicScene, false);
  co_await Transition(false);
  // Also ends when the scene loader is gone, as the wait could not finish otherwise.
  co_await WaitUntil{[this] { return !SceneLoader::instance || !SceneLoader::instance->IsLoaded(comicScene); }};
  _isDoingComic = false;
  OnEndComic.Raise();
}

// Shared by the first level and the ones after it. The bubble is requested before the events, but
// it comes only after the spawn controller's delay.
void InSceneLevel::RaiseStartNewLevel() {
  if (BubbleSpawnController::instance) BubbleSpawnController::instance->ScheduleRespawn();
  // The tutorial manager starts the level's tutorial on this in story play.
  OnStartNewLevel.Raise();
  CharacterHooks::OnStartNewLevel.Raise();
  if (AnalyticsManager::instance)
    AnalyticsManager::instance->HandleStartNewLevel(CurrentLevel::levelInfo(), static_cast<int>(CurrentLevel::playType));
}
