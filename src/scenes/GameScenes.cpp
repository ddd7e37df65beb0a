/*
 * Ties each scene's build name to the function that fills it, connects the hooks through which
 * scenes ask about the goal, shooter, colours and emojis, and offers the ways to start.
 * RegisterGameScenes comes before any of the start functions, since they load scenes by those same
 * build names. StartGame enters through the first scene, while StartLevel and StartEditor go
 * straight to the main scene with one more on top. The window size calculation stands apart and
 * uses no scene state.
 */
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "characters/CharacterParts.h"
#include "characters/EmojiSequenceSetSO.h"
#include "characters/MullooperController.h"
#include "comics/InSceneComic.h"
#include "comics/InSceneEnd.h"
#include "elements/ElementColors.h"
#include "elements/HazardParts.h"
#include "elements/PickupParts.h"
#include "elements/WinZone.h"
#include "level/ColorManager.h"
#include "menus/InSceneComplete.h"
#include "menus/InSceneSettings.h"
#include "play/BubbleSpawnController.h"
#include "menus/LevelSelectScene.h"
#include "menus/MenuScene.h"
#include "scenes/InScene.h"
#include "scenes/LoadMain.h"
#include "scenes/MainScene.h"
#include "scenes/LevelScene.h"
#include "editor/EditorUi.h"
#include "editor/InSceneBuilder.h"
#include "scenes/PlaceholderScreens.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneHooks.h"
#include "scenes/SplashScene.h"
#include "tutorials/InScenePcReminder.h"
#include "menus/InSceneAssists.h"
#include "menus/InSceneControls.h"

using namespace engine;

namespace {

constexpr float WINDOW_SHARE_OF_DISPLAY = 0.85f;
// The same 9:16 shape that DefaultWindowSize works out for a known display.
constexpr int FALLBACK_WIDTH = 540, FALLBACK_HEIGHT = 960;

void BuildFirst(Scene&) {
  GameObject::Create("LoadMain")->AddComponent<LoadMain>()->mainSceneName = SceneAssets::Main().buildName;
}

void BuildDummy(Scene&) { GameObject::Create("Dummy")->AddComponent<InSceneDummy>(); }

// The parts of the game the scenes look to, where they exist: the goal, the shooter, the world
// colours and the levels' emoji sequences. Hooks set by someone else are left alone.
void ConnectSceneHooks() {
  if (!SceneHooks::goalPosition)
    SceneHooks::goalPosition = []() -> std::optional<Vector2> {
      // Looked up at each call, so the hook follows whichever goal is current and gives nothing
      // between levels.
      if (WinZone* goal = WinZone::current()) return Vector2(goal->transform().position());
      return std::nullopt;
    };
  if (!SceneHooks::startPosition)
    SceneHooks::startPosition = []() -> std::optional<Vector2> {
      BubbleSpawnController* spawner = BubbleSpawnController::instance;
      // A missing spawner and a missing shooter both end as no position; CameraManager then leaves
      // the camera where it is while the bubble is dead.
      MullooperController* shooter = spawner ? spawner->currentStartPosition() : nullptr;
      if (shooter) return Vector2(shooter->transform().position());
      return std::nullopt;
    };
  if (!SceneHooks::currentColor)
    SceneHooks::currentColor = [](const std::string& key) -> std::optional<Color> {
      return ColorManager::instance ? ColorManager::instance->FindCurrentColor(key) : std::nullopt;
    };
  // Takes whichever colour hook stands at this point, the one above or one set earlier, so it has
  // to come after that assignment.
  if (!ElementColors::currentColor) ElementColors::currentColor = SceneHooks::currentColor;
  if (!SceneHooks::emojiSprite)
    SceneHooks::emojiSprite = [](LevelInfo level, bool isPreLevel) -> SpritePtr {
      auto sequence = EmojiSequenceSetSO::Default()->GetSequence(level, isPreLevel);
      return sequence ? sequence->emoji() : nullptr;
    };
}

}  // namespace

// Run once at start-up, before the first scene is loaded. The hooks may be connected this early
// because they look up the goal, spawner and colours only when called.
void RegisterGameScenes() {
  // Element and character behaviours join the block templates once, before any level is built.
  HazardParts::Install();
  PickupParts::Install();
  CharacterParts::Install();
  // A new scene needs a row here to be built. The key is the buildName of its SceneSO, so renaming
  // a scene there needs no change in this table.
  const std::pair<const SceneSO*, SceneManager::Builder> builders[] = {
      {&SceneAssets::First(), BuildFirst},
      {&SceneAssets::Main(), MainScene::Build},
      {&SceneAssets::Splash(), SplashScene::Build},
      {&SceneAssets::Menu(), MenuScene::Build},
      {&SceneAssets::LevelSelect(), LevelSelectScene::Build},
      {&SceneAssets::Level(), LevelScene::Build},
      {&SceneAssets::LevelBase(), LevelScene::BuildBase},
      {&SceneAssets::Complete(), InSceneComplete::Build},
      {&SceneAssets::Settings(), InSceneSettings::Build},
      {&SceneAssets::Comic(), InSceneComic::Build},
      {&SceneAssets::End(), InSceneEnd::Build},
      {&SceneAssets::Builder(), EditorScene::Build},
      {&SceneAssets::PcReminder(), InScenePcReminder::Build},
      {&SceneAssets::Controls(), InSceneControls::Build},
      {&SceneAssets::Assists(), InSceneAssists::Build},
      {&SceneAssets::Dummy(), BuildDummy},
  };
  for (const auto& [scene, builder] : builders) SceneManager::RegisterBuilder(scene->buildName, builder);
  ConnectSceneHooks();
}

void StartGame() { SceneManager::LoadScene(SceneAssets::First().buildName, LoadSceneMode::single); }

// Opens one level directly, without the splash or the menus. The level and play type are stored
// first so that they are in place when the level scene is built. The main scene is loaded in
// single mode, replacing what is open, and the level is then added to it; in the opposite order
// the single load would remove the level again.
void StartLevel(LevelInfo level, PlayType playType) {
  LevelScene::levelWhenAlone = level;
  LevelScene::playTypeWhenAlone = playType;
  SceneManager::LoadScene(SceneAssets::Main().buildName, LoadSceneMode::single);
  SceneManager::LoadScene(SceneAssets::Level().buildName, LoadSceneMode::additive);
}

// The same two steps as StartLevel, with the builder scene on top; the level goes to
// InSceneBuilder's own static, so the one kept for LevelScene stays as it was.
void StartEditor(LevelInfo level) {
  InSceneBuilder::levelWhenAlone = level;
  SceneManager::LoadScene(SceneAssets::Main().buildName, LoadSceneMode::single);
  SceneManager::LoadScene(SceneAssets::Builder().buildName, LoadSceneMode::additive);
}

// The largest 9:16 portrait window within 85 % of the display in both directions. Height decides
// first: 1920 x 1080 gives 918 high and 516 wide, well under the 1632 allowed.
std::pair<int, int> DefaultWindowSize(int displayWidth, int displayHeight) {
  // A display size of zero or less cannot be scaled, so the fixed size is used.
  if (displayWidth <= 0 || displayHeight <= 0) return {FALLBACK_WIDTH, FALLBACK_HEIGHT};
  int height = static_cast<int>(std::lround(displayHeight * WINDOW_SHARE_OF_DISPLAY));
  int width = static_cast<int>(std::lround(height * 9.0 / 16.0));
  int maxWidth = static_cast<int>(std::lround(displayWidth * WINDOW_SHARE_OF_DISPLAY));
  // On a narrow display width decides instead: 400 x 1000 first gives 478 x 850, but only 340 is
  // allowed across, so the height is worked out again as 604.
  if (width > maxWidth) {
    width = maxWidth;
    height = static_cast<int>(std::lround(width * 16.0 / 9.0));
  }
  return {std::max(width, 1), std::max(height, 1)};
}
