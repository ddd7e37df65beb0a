#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "level/LevelInfo.h"
#include "play/PlayType.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
}
class ComicLoader;
class Hole;
class LevelGenerator;
class LoadingEmojisController;
class StatsRecorder;
struct SceneSO;

// Controller of the level scene: builds and reveals the current level, respawns the bubble after a
// death and, on a win, goes on to the next level (story) or opens the completion scene.
class InSceneLevel : public InScene {
 public:
  static constexpr float SPECIAL_LEVEL_WAIT = 1.5f;  // game seconds before the ending of world 6
  static constexpr float SETTLE_WAIT = 0.01f;        // unscaled seconds after building and comics

  static inline engine::Event<> OnSceneVisible;
  static inline engine::Event<> OnSceneInvisible;
  static inline engine::Event<> OnStartLevelTransition;
  static inline engine::Event<> OnStartNewLevel;
  static inline engine::Event<> OnStartComic;
  static inline engine::Event<> OnEndComic;

  static inline InSceneLevel* instance = nullptr;

  engine::Ref<LevelGenerator> levelGenerator;
  std::vector<engine::Ref<engine::GameObject>> objectsToControl;
  engine::Ref<ComicLoader> comicLoader;
  engine::Ref<Hole> hole;
  engine::Ref<StatsRecorder> statsRecorder;  // held, not called
  engine::Ref<LoadingEmojisController> lodingEmojisController;

  const SceneSO* baseScene = nullptr;
  const SceneSO* levelSelectScene = nullptr;
  const SceneSO* comicScene = nullptr;
  const SceneSO* completeLevelScene = nullptr;
  const SceneSO* endScene = nullptr;
  const SceneSO* menuScene = nullptr;

  // Applied only when the level scene is started alone.
  PlayType playType = PlayType::story;
  LevelInfo levelInfo{1, 0};
  // Developer switch: once shown under the base scene, photographs every level into the
  // screenshot folder and warns about levels without three gems or one enemy.
  bool screenShotAllLevels = false;
  static constexpr float TOUR_WAIT = 0.05f;  // game seconds around each build

  bool isWinning() const { return _isWinning; }
  bool isDoingComic() const { return _isDoingComic; }
  static const std::string& WorldMusicState(int worldNum);

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void HandleDie();
  void HandleWin();
  // Also the completion scene's next-level button.
  void GotoNextLevel();
  engine::Sequence CheckForComic();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence ShowCr();
  engine::Sequence RevealCr();
  engine::Sequence HideCr();
  engine::Sequence HandleWinCr();
  engine::Sequence GotoNextLevelCr();
  engine::Sequence ScreenshotTourCr();
  void RaiseStartNewLevel();

  bool _isDoingComic = false;
  bool _startedAlone = false;
  bool _isWinning = false;
  engine::Subscription _onWin;
  engine::Subscription _onDie;
  engine::Subscription _onComplete;  // analytics hear of the stored run
};
