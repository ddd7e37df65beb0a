#include "editor/InSceneBuilder.h"

#include <algorithm>
#include <limits>

#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "editor/Background.h"
#include "editor/LevelEditor.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "level/Blueprint.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "level/SBlock.h"
#include "level/TileData.h"
#include "characters/MullooperController.h"
#include "play/BubbleSpawnController.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "scenes/CameraManager.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneButton.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneSO.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

namespace {
constexpr int SCENES_WHEN_ALONE = 2;  // the main scene and this one
constexpr float FRAME_MARGIN = 2;     // world units around the level when it is framed

Camera* Cam() {
  if (CameraManager::instance && CameraManager::instance->cam) return CameraManager::instance->cam.Get();
  return Camera::main();
}
void StopTime(bool stop) {
  if (ShotTimeManager::instance) ShotTimeManager::instance->StartStopTime(stop);
}
}  // namespace

void InSceneBuilder::Awake() {
  if (!LevelGenerator::currentLevelSource) LevelGenerator::currentLevelSource = [] { return CurrentLevel::levelInfo(); };
  _onNewSection = Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) {
    if (instance == this) FrameLevel();
  });
}

void InSceneBuilder::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool InSceneBuilder::OwnsInput() const {
  if (!_ready) return false;
  SceneBehaviour* current = SceneBehaviour::current();
  if (!current || !SameScene(current->mySceneSO(), &SceneAssets::Builder())) return false;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return false;
  if (TransitionCanvas::instance && TransitionCanvas::instance->isWorking()) return false;
  if (GameObject* p = restorePanel.Get(); p && p->activeSelf()) return false;
  return true;
}

void InSceneBuilder::FrameLevel() {
  Camera* cam = Cam();
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* s = g ? g->currentSection() : nullptr;
  if (!cam || !s || !s->blueprint) return;
  Vector2 origin = s->transform().position();
  Vector2 lo{0, 0}, hi{8, 12};
  if (!s->blueprint->tileDataList.empty()) {
    lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    hi = {-lo.x, -lo.y};
    for (const auto& t : s->blueprint->tileDataList) {
      Vector2 p = origin + t->localPosition;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  Vector3 z = cam->transform().position();
  // The palette covers the lower part of the screen: the level sits in the upper part.
  float height = hi.y - lo.y + 2 * FRAME_MARGIN, width = hi.x - lo.x + 2 * FRAME_MARGIN;
  float size = std::clamp(std::max(height / 2, width / std::max(0.1f, cam->aspect()) / 2) * 1.5f,
                          LevelEditor::MIN_ZOOM, LevelEditor::MAX_ZOOM);
  cam->orthographicSize = size;
  cam->transform().SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2 - size * 0.25f, z.z});
}

void InSceneBuilder::SetTesting(bool doTest) {
  LevelGenerator* g = levelGenerator.Get();
  if (LevelSection* s = g ? g->currentSection() : nullptr) {
    s->ResetSection();
    s->RealignSection();
    if (doTest) {
      // Blocks placed since the build have not heard that the section is ready; the shooter and
      // the receiver take their places on it.
      for (const Ref<SBlock>& b : s->spawnedObjects())
        if (SBlock* block = b.Get(); block && block->tileData &&
            (block->tileData->blockType == BlockType::start || block->tileData->blockType == BlockType::end)) {
          block->MarkReady();
          block->MarkReadyLate();
        }
    }
  }
  BubbleSpawnController* spawner = BubbleSpawnController::instance;
  if (doTest) {
    if (LevelEditor* e = levelEditor.Get()) e->WriteRecovery();
    _onDie = Subscription(Bubble::OnDie, [] {
      if (BubbleSpawnController::instance) BubbleSpawnController::instance->ScheduleRespawn();
    });
    _onWin = Subscription(WinZone::OnWinLevel, [this] { ToggleTesting(); });
    if (spawner) {
      spawner->SetEnabled(true);
      spawner->ScheduleRespawn();
    }
    if (LevelEditor* e = levelEditor.Get()) e->gameObject().SetActive(false);
    StopTime(false);
  } else {
    _onDie = {};
    _onWin = {};
    if (spawner) spawner->SetEnabled(false);
    if (Bubble::instance) Bubble::instance->Kill();
    if (LevelEditor* e = levelEditor.Get()) e->gameObject().SetActive(true);
    StopTime(true);
  }
  _isTesting = doTest;
  OnChangeTestState.Raise(doTest);
}

void InSceneBuilder::Update() {
  if (!OwnsInput()) return;
  if (Input::GetKeyDown(KeyCode::escape)) {
    if (_isTesting) SetTesting(false);
    else if (SceneButton* b = backButton.Get()) b->Click();
  } else if (Input::GetKeyDown(KeyCode::t) || Input::GetKeyDown(KeyCode::f5)) {
    ToggleTesting();
  }
}

SequenceHandle InSceneBuilder::SetVisibility(bool setVisible) {
  StopAllSequences();
  _ready = false;
  return StartSequence(setVisible ? ShowCr() : HideCr());
}

Sequence InSceneBuilder::ShowCr() {
  co_await NextFrame{};
  if (SceneManager::sceneCount() == SCENES_WHEN_ALONE) CurrentLevel::SetLevel(editorLevel);
  if (Camera* cam = Cam()) _cameraSize = cam->orthographicSize;
  instance = this;
  for (Ref<GameObject>& o : objectsToControl)
    if (GameObject* go = o.Get()) go->SetActive(true);
  if (GameObject* dev = devButton.Get()) dev->SetActive(DeveloperMode::isDevMode);
  if (LevelGenerator* g = levelGenerator.Get()) {
    SequenceHandle built = g->BuildCurrentSection();
    co_await built;
  }
  if (BgToolsManager* tools = bgToolsManager.Get()) tools->Init();
  SetTesting(false);
  FrameLevel();
  // Unsaved work of this level from a run that ended without saving it.
  if (GameObject* p = restorePanel.Get()) {
    std::optional<LevelInfo> recovered = LevelEditor::RecoveryLevel();
    p->SetActive(recovered && *recovered == CurrentLevel::levelInfo());
  }
  co_await NextFrame{};
  if (TransitionCanvas::instance) co_await TransitionCanvas::instance->ActivateTransition(false, false);
  _ready = true;
}

Sequence InSceneBuilder::HideCr() {
  _ready = false;
  if (_isTesting) SetTesting(false);
  if (LevelEditor* e = levelEditor.Get(); e && !e->hasUnsavedChanges()) LevelEditor::DiscardRecovery();
  else if (e) e->WriteRecovery();
  if (LevelGenerator* g = levelGenerator.Get())
    if (auto removal = g->RemoveCurrentSection()) co_await *removal;
  StopTime(false);
  if (Camera* cam = Cam(); cam && _cameraSize > 0) cam->orthographicSize = _cameraSize;
  if (instance == this) instance = nullptr;
  for (Ref<GameObject>& o : objectsToControl)
    if (GameObject* go = o.Get()) go->SetActive(false);
  co_await NextFrame{};
}
