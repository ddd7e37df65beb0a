/*
 * Runs the level editor as a scene laid over the game, switching one built level between editing
 * with time stopped and playing it in place. SetVisibility starts ShowCr or HideCr; ShowCr records
 * the camera size and follow setting it is about to change, and HideCr gives them back. SetTesting
 * is the single switch between the two modes and hands the view to ViewAsPlayer, which borrows the
 * SceneHooks functions for the length of a test. Input counts only once _ready is set at the end
 * of ShowCr, and Settled and OwnsInput check that before Update acts on a key.
 */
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
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "level/Blueprint.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "level/SBlock.h"
#include "level/TileData.h"
#include "menus/InSceneLevelSelect.h"
#include "characters/MullooperController.h"
#include "play/BubbleSpawnController.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "scenes/CameraManager.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneButton.h"
#include "scenes/SceneHooks.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneSO.h"
#include "scenes/TransitionCanvas.h"
#include "scenes/ScreenLayout.h"
#include "platform/Audio.h"

using namespace engine;

namespace {
constexpr int SCENES_WHEN_ALONE = 2;  // the main scene and this one
constexpr float FRAME_MARGIN = 2;     // world units around the level when it is framed

// Prefers the camera manager's camera and falls back to the main one. The result can be null, so
// callers test it.
Camera* Cam() {
  if (CameraManager::instance && CameraManager::instance->cam) return CameraManager::instance->cam.Get();
  return Camera::main();
}
void StopTime(bool stop) {
  if (ShotTimeManager::instance) ShotTimeManager::instance->StartStopTime(stop);
}
}  // namespace

// A level source that is already installed is kept. The handler frames a new section only while
// this object is the live instance, which lasts from early in ShowCr until near the end of HideCr.
void InSceneBuilder::Awake() {
  if (!LevelGenerator::currentLevelSource) LevelGenerator::currentLevelSource = [] { return CurrentLevel::levelInfo(); };
  _onNewSection = Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) {
    if (instance == this) FrameLevel();
  });
}

// Gives back what reaches beyond this object: the borrowed hooks and the follow setting. The
// setting is skipped when not _ready, because before ShowCr has read it _lockToBubble holds just
// its default, and HideCr restores it itself.
void InSceneBuilder::OnDestroy() {
  if (_playerView) ViewAsPlayer(false);
  if (CameraManager* m = CameraManager::instance; m && _ready) m->doLockToBubble = _lockToBubble;
  if (instance == this) instance = nullptr;
}

// A missing scene loader or transition canvas counts as idle, so the editor can still settle
// without them.
bool InSceneBuilder::Settled() const {
  if (!_ready) return false;
  SceneBehaviour* current = SceneBehaviour::current();
  if (!current || !SameScene(current->mySceneSO(), &SceneAssets::Builder())) return false;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return false;
  if (TransitionCanvas::instance && TransitionCanvas::instance->isWorking()) return false;
  return true;
}

bool InSceneBuilder::OwnsInput() const {
  if (!Settled()) return false;
  if (GameObject* p = restorePanel.Get(); p && p->activeSelf()) return false;
  if (isAskingToLeave()) return false;
  return true;
}

bool InSceneBuilder::isAskingToLeave() const {
  GameObject* p = leavePanel.Get();
  return p && p->activeSelf();
}

// Refused while a question is open, so repeated presses cannot stack. With unsaved work but no
// panel to ask with, it leaves at once.
void InSceneBuilder::RequestLeave() {
  if (!OwnsInput()) return;
  LevelEditor* e = levelEditor.Get();
  if (e && e->hasUnsavedChanges()) {
    if (GameObject* p = leavePanel.Get()) {
      Audio::Event("ui_pop_up");
      p->SetActive(true);
      // Staying is the answer that loses nothing: the focus starts there.
      if (ui::EventSystem* es = ui::EventSystem::current())
        if (ui::Button* stay = stayButton.Get()) es->SetSelectedGameObject(&stay->gameObject());
      return;
    }
  }
  Leave();
}

// The panel closes and the focus is cleared before leaving, so the selection does not stay on a
// hidden button.
void InSceneBuilder::AnswerLeave(bool leave) {
  if (!isAskingToLeave() || !Settled()) return;
  if (GameObject* p = leavePanel.Get()) p->SetActive(false);
  if (ui::EventSystem* es = ui::EventSystem::current()) es->SetSelectedGameObject(nullptr);
  if (leave) Leave();
}

void InSceneBuilder::Leave() {
  if (SceneButton* b = backButton.Get()) b->Click();
}

// Adds up the top row in canvas units, turns it into pixels with the canvas scale and divides by
// the screen height. For example, 120 units at scale 2 on a screen 1200 pixels high give 240 /
// 1200 = 0.2. Without a canvas or a screen height the share is 0.
float InSceneBuilder::TopInsetShare() const {
  ui::Canvas* c = canvas.Get();
  if (!c || Screen::height() <= 0) return 0;
  float units = ScreenLayout::CORNER_INSET.y + ScreenLayout::BACK_BUTTON_SIZE.y + ScreenLayout::TOP_GAP;
  float scale = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
  return units * scale / static_cast<float>(Screen::height());
}

// Bounds the blocks in world units, taking each as one unit wide around its centre, then adds the
// margin m on each side. Centres at x = 0 and x = 7 give edges -0.5 and 7.5, so the width is 8 +
// 2m. A level without blocks has no area.
std::optional<Rect> InSceneBuilder::MeasureArea() const {
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* s = g ? g->currentSection() : nullptr;
  if (!s || !s->blueprint || s->blueprint->tileDataList.empty()) return std::nullopt;
  Vector2 origin = s->transform().position();
  // The box starts inside out, so the first block sets both corners. The upper corner needs the
  // negated maximum, since the float minimum is a tiny positive number and would be wrong for
  // negative positions.
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-lo.x, -lo.y};
  for (const auto& t : s->blueprint->tileDataList) {
    Vector2 p = origin + t->localPosition;
    lo = {std::min(lo.x, p.x - 0.5f), std::min(lo.y, p.y - 0.5f)};
    hi = {std::max(hi.x, p.x + 0.5f), std::max(hi.y, p.y + 0.5f)};
  }
  const float m = LevelScene::AREA_MARGIN;
  return Rect{lo.x - m, lo.y - m, hi.x - lo.x + 2 * m, hi.y - lo.y + 2 * m};
}

void InSceneBuilder::ViewAsPlayer(bool on) {
  if (GameObject* t = editTools.Get()) t->SetActive(!on);
  // Before _ready the grid is left as it is; HideCr clears the flag first, so ending a test there
  // does not switch the grid back on.
  if (GameObject* g = grid.Get(); g && _ready) g->SetActive(!on);
  Camera* cam = Cam();
  CameraManager* manager = CameraManager::instance;
  if (on) {
    // Saved only on entering the player's view. A second call with on set would otherwise save
    // this object's own hooks as the ones to give back.
    if (!_playerView) {
      if (cam) _editView = {cam->transform().position(), cam->orthographicSize};
      _savedArea = SceneHooks::levelArea;
      _savedInset = SceneHooks::levelTopInset;
    }
    _playerView = true;
    _area = MeasureArea();
    // The hooks are kept outside this object, so they hold a Ref and test it, and _playerView,
    // before reading anything.
    Ref<InSceneBuilder> self(this);
    SceneHooks::levelArea = [self]() -> std::optional<Rect> {
      return self && self->_playerView ? self->_area : std::nullopt;
    };
    SceneHooks::levelTopInset = [self]() -> float { return self && self->_playerView ? self->TopInsetShare() : 0.0f; };
    if (!cam || !manager || cam->aspect() <= 0) return;
    // The size is set before the position, because KeepViewInside below works from the view size
    // that results.
    cam->orthographicSize =
        CameraManager::FittedSize(manager->sizeWidth, manager->minHeight, cam->aspect(), _area, TopInsetShare());
    // Starts on the shooter, as the level does; the camera follows the bubble from there.
    LevelGenerator* g = levelGenerator.Get();
    LevelSection* s = g ? g->currentSection() : nullptr;
    std::optional<Vector2> at;
    if (s && s->blueprint)
      if (auto start = s->blueprint->GetTileOfType(BlockType::start))
        at = Vector2(s->transform().position()) + start->localPosition;
    // Without a start block the view centres on the level's area; with neither, the camera stays
    // where it is.
    if (!at && _area) at = Vector2{_area->x + _area->width / 2, _area->y + _area->height / 2};
    if (!at) return;
    if (_area) at = CameraManager::KeepViewInside(*at, cam->viewSize(), *_area, manager->TopInsetWorld());
    cam->transform().SetPosition({at->x, at->y, cam->transform().position().z});
    return;
  }
  // SetTesting(false) also runs when no test was on, as in ShowCr. There is then no saved view or
  // hook to give back.
  if (!_playerView) return;
  _playerView = false;
  SceneHooks::levelArea = _savedArea;
  SceneHooks::levelTopInset = _savedInset;
  _savedArea = nullptr;
  _savedInset = nullptr;
  // The camera manager forgets the player's size first, so that it keeps the editing view.
  if (manager) manager->FitWidth();
  // A size of 0 means no camera was there to save a view from.
  if (cam && _editView.size > 0) {
    cam->orthographicSize = _editView.size;
    cam->transform().SetPosition(_editView.position);
  }
}

void InSceneBuilder::FrameLevel() {
  Camera* cam = Cam();
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* s = g ? g->currentSection() : nullptr;
  if (!cam || !s || !s->blueprint) return;
  Vector2 origin = s->transform().position();
  // The box framed when the level has no blocks.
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
  // The size is half the view's height: the larger of what height and width need, times 1.5 to
  // leave room for the palette. An empty level is 12 by 16 with margins; at aspect 1.5 that is
  // max(8, 4) * 1.5 = 12 before clamping. The floor of 0.1 keeps a zero aspect from dividing.
  float size = std::clamp(std::max(height / 2, width / std::max(0.1f, cam->aspect()) / 2) * 1.5f,
                          LevelEditor::MIN_ZOOM, LevelEditor::MAX_ZOOM);
  cam->orthographicSize = size;
  // Lowering the camera raises the level on screen. With size 12 the centre drops by 3, from y = 6
  // to 3, so the view runs from -9 to 15 around a box from -2 to 14.
  cam->transform().SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2 - size * 0.25f, z.z});
}

// Works in both directions and may be called when the mode does not change. The section is reset
// and realigned first, so both playing and editing begin from a reset level.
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
    // Written before play starts, so the edits are already on record if the run ends during the
    // test.
    if (LevelEditor* e = levelEditor.Get()) e->WriteRecovery();
    _onDie = Subscription(Bubble::OnDie, [] {
      if (BubbleSpawnController::instance) BubbleSpawnController::instance->ScheduleRespawn();
    });
    // Winning ends the test and returns to editing.
    _onWin = Subscription(WinZone::OnWinLevel, [this] { ToggleTesting(); });
    if (spawner) {
      spawner->SetEnabled(true);
      spawner->ScheduleRespawn();
    }
    if (LevelEditor* e = levelEditor.Get()) e->gameObject().SetActive(false);
    ViewAsPlayer(true);
    // Time starts last, once the bubble is scheduled and the camera is placed.
    StopTime(false);
  } else {
    // Dropped before the bubble is killed below, so that its death cannot schedule a respawn into
    // the editing view.
    _onDie = {};
    _onWin = {};
    if (spawner) spawner->SetEnabled(false);
    if (Bubble::instance) Bubble::instance->Kill();
    if (LevelEditor* e = levelEditor.Get()) e->gameObject().SetActive(true);
    ViewAsPlayer(false);
    StopTime(true);
  }
  // Only a test follows the bubble: while editing the view is the designer's.
  if (CameraManager* m = CameraManager::instance) m->doLockToBubble = doTest && _lockToBubble;
  // Set before the event is raised, so listeners that ask isTesting() get the new state.
  _isTesting = doTest;
  OnChangeTestState.Raise(doTest);
}

// An open leave question takes precedence and blocks the other keys. Otherwise back ends a test
// first, and only a further press asks to leave. The press is consumed before it is acted on, so
// it is not handled twice.
void InSceneBuilder::Update() {
  InputPlayer* player = InputMap::GetPlayer(0);
  bool back = player && player->GetButtonDown("MenuBack");
  if (isAskingToLeave()) {
    // Backing out of the question stays.
    if (back && Settled()) {
      player->Consume("MenuBack");
      AnswerLeave(false);
    }
    return;
  }
  if (!OwnsInput()) return;
  if (back) {
    player->Consume("MenuBack");
    if (_isTesting) SetTesting(false);
    else RequestLeave();
  } else if (Input::GetKeyDown(KeyCode::t) || Input::GetKeyDown(KeyCode::f5)) {
    ToggleTesting();
  }
}

// Stops a show or hide still in progress and clears _ready at once, so input is refused until
// ShowCr has run to its end.
SequenceHandle InSceneBuilder::SetVisibility(bool setVisible) {
  StopAllSequences();
  _ready = false;
  return StartSequence(setVisible ? ShowCr() : HideCr());
}

Sequence InSceneBuilder::ShowCr() {
  co_await NextFrame{};
  // With just those two scenes loaded the editor was started alone, so it opens its own
  // editorLevel; otherwise the current level stands.
  if (SceneManager::sceneCount() == SCENES_WHEN_ALONE) CurrentLevel::SetLevel(editorLevel);
  InSceneLevelSelect::ReturnFromEditor();
  // Read before SetTesting and FrameLevel below change the size and the follow setting.
  if (Camera* cam = Cam()) _cameraSize = cam->orthographicSize;
  if (CameraManager* m = CameraManager::instance) _lockToBubble = m->doLockToBubble;
  instance = this;
  for (Ref<GameObject>& o : objectsToControl)
    if (GameObject* go = o.Get()) go->SetActive(true);
  if (GameObject* dev = devButton.Get()) dev->SetActive(DeveloperMode::isDevMode);
  if (LevelGenerator* g = levelGenerator.Get()) {
    SequenceHandle built = g->BuildCurrentSection();
    // The steps below work on the current section, so they wait for the build to finish.
    co_await built;
  }
  if (BgToolsManager* tools = bgToolsManager.Get()) tools->Init();
  // Enters editing: time stops, the spawner is off and the camera stops following.
  SetTesting(false);
  FrameLevel();
  // Unsaved work of this level from a run that ended without saving it.
  if (GameObject* p = restorePanel.Get()) {
    std::optional<LevelInfo> recovered = LevelEditor::RecoveryLevel();
    // Offered only when the recovered work belongs to the level now open; work from another level
    // keeps the panel hidden.
    p->SetActive(recovered && *recovered == CurrentLevel::levelInfo());
    // Offered, the work is restored by Return or the pad's A too: the focus starts on Restore.
    if (p->activeSelf())
      if (ui::EventSystem* es = ui::EventSystem::current())
        if (ui::Button* restore = p->GetComponentInChildren<ui::Button>())
          es->SetSelectedGameObject(&restore->gameObject());
  }
  if (GameObject* p = leavePanel.Get()) p->SetActive(false);
  co_await NextFrame{};
  if (TransitionCanvas::instance) co_await TransitionCanvas::instance->ActivateTransition(false, false);
  // Set only after the transition has finished, so no key or pointer reaches the editor behind the
  // cover.
  _ready = true;
}

// Ends a running test first, while the section and the editor are still there to be reset. The
// global state is given back after the section is gone, and the scene's objects are switched off
// last.
Sequence InSceneBuilder::HideCr() {
  _ready = false;
  if (_isTesting) SetTesting(false);
  // With nothing unsaved the recovery is thrown away; otherwise it is written again, so ShowCr can
  // offer it the next time this level is opened.
  if (LevelEditor* e = levelEditor.Get(); e && !e->hasUnsavedChanges()) LevelEditor::DiscardRecovery();
  else if (e) e->WriteRecovery();
  if (LevelGenerator* g = levelGenerator.Get())
    if (auto removal = g->RemoveCurrentSection()) co_await *removal;
  // Editing keeps time stopped, and ending a test stops it again, so it has to be released here
  // for the scenes that follow.
  StopTime(false);
  if (CameraManager* m = CameraManager::instance) m->doLockToBubble = _lockToBubble;
  // A size of 0 means ShowCr never read a camera, so there is nothing to restore.
  if (Camera* cam = Cam(); cam && _cameraSize > 0) cam->orthographicSize = _cameraSize;
  if (instance == this) instance = nullptr;
  for (Ref<GameObject>& o : objectsToControl)
    if (GameObject* go = o.Get()) go->SetActive(false);
  co_await NextFrame{};
}
