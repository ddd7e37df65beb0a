#include "menus/InSceneLevelSelect.h"

#include <utility>

#include "editor/CreateWorldButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "menus/WorldButtonSpawner.h"
#include "platform/Audio.h"
#include "play/CurrentLevel.h"
#include "play/LevelProgress.h"
#include "play/ProgressLoaderSaver.h"
#include "play/TimerManager.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void InSceneLevelSelect::Awake() {
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

void InSceneLevelSelect::OnDestroy() { _fade.Kill(); }

SequenceHandle InSceneLevelSelect::SetVisibility(bool setVisible) {
  _shown = setVisible;
  if (!setVisible) {
    _fade.Kill();
    if (ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
    return {};
  }
  // Shown by its own load, the selection is current already; shown again because a level on top
  // of it was backed out of, the level is still current. Only the first may send a new player
  // on into the first level: coming back must show the selection, or the player could never
  // leave that level.
  SceneBehaviour* current = SceneBehaviour::current();
  bool freshLoad = current && current->mySceneSO() == &SceneAssets::LevelSelect();
  return StartSequence(ShowCr(freshLoad));
}

Sequence InSceneLevelSelect::ShowCr(bool freshLoad) {
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(true);
  TimerManager::RestartTimer();
  const LevelSlice& slice = CurrentLevel::levelSlice();
  if (freshLoad && !slice.worlds.empty() && slice.worlds.front() == 1 &&
      !ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted) {
    CurrentLevel::SetLevel({1, 0});
    CurrentLevel::playType = PlayType::story;
    // Through the loader, so that it counts as working until the level is in.
    if (levelSceneSo && SceneLoader::instance) SceneLoader::instance->LoadScene(levelSceneSo, false);
    co_return;
  }
  _backFromEditor = std::exchange(_fromEditor, false) && !freshLoad;
  if (!_backFromEditor) {
    LevelInfo level = ProgressLoaderSaver::GetCurrentLevel();
    if (!slice.IsWithinSlice(level)) level = ProgressLoaderSaver::GetCurrentLevelInSlice(slice);
    CurrentLevel::SetLevel(level);
  }
  Audio::State("state_damp", "false");
  Audio::State("state_world", "ymers_garden");
  Audio::SetMusic(true);
  if (ui::CanvasGroup* g = content.Get()) g->alpha = 0;
  if (CreateWorldButton* b = createWorldButton.Get()) b->Refresh();
  if (WorldButtonSpawner* spawner = worldButtonSpawner.Get()) {
    SequenceHandle redraw = spawner->Redraw();
    co_await redraw;
  }
  // Hidden again meanwhile: a back-out passing through on its way further up.
  if (!_shown) co_return;
  if (ui::CanvasGroup* g = content.Get()) {
    _fade.Kill();
    _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, FADE_IN_TIME).SetUpdate(true).SetTarget(g);
  }
  if (TransitionCanvas::instance) {
    SequenceHandle uncover = TransitionCanvas::instance->ActivateTransition(false, false);
    co_await uncover;
  }
}
