/*
 * Builds the level scene and runs it through events: a new section frames the camera and puts the
 * iris on the start, and the scene's visibility events switch its canvas. Finish starts a sequence
 * that closes the iris on the goal and then loads the completion scene. TilePosition serves both
 * ends, turning a block type into a world position for the iris. The flag _finishing keeps a
 * second Finish out while the first is under way.
 */
#include "scenes/PlaceholderLevel.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "level/Blueprint.h"
#include "level/LevelGenerator.h"
#include "level/LevelRig.h"
#include "level/LevelSection.h"
#include "level/TileData.h"
#include "play/CurrentLevel.h"
#include "scenes/CameraManager.h"
#include "scenes/GameArt.h"
#include "scenes/Hole.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneButton.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"
#include "scenes/TransitionTemplates.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color LEVEL_SKY_TOP = Color::FromRGB(0x3B2A63);
constexpr Color LEVEL_SKY_BOTTOM = Color::FromRGB(0x1C1330);

// Keeps a backdrop sprite over the whole view of the main camera, wherever it looks.
class BackdropFollowsView : public Behaviour {
 public:
  // Works in LateUpdate, after the frame's ordinary updates, so camera moves made there are
  // already in. The scale is view size over sprite size plus 2 % to cover the edges: a view 12
  // wide over a sprite 4 wide gives 12 / 4 * 1.02 = 3.06. The object has no parent, so local scale
  // equals world scale.
  void LateUpdate() override {
    Camera* cam = CameraManager::instance ? CameraManager::instance->cam.Get() : Camera::main();
    auto* r = GetComponent<SpriteRenderer>();
    if (!cam || !r || !r->sprite) return;
    Vector2 view = cam->viewSize();
    Vector2 size = r->sprite->size();
    Vector3 p = cam->transform().position();
    transform().SetPosition({p.x, p.y, 0});
    transform().SetLocalScale({view.x / size.x * 1.02f, view.y / size.y * 1.02f, 1});
  }
};

}  // namespace

void PlaceholderLevel::Awake() {
  InSceneLevel::Awake();
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
  // The event is static and reaches every level object, so one that is not the shown level ignores
  // it.
  _onNewSection = Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) {
    if (!isShown()) return;
    FrameCamera();
    // Until a shooter marks the start, the iris opens on the start block.
    if (Hole* h = hole.Get())
      if (auto start = TilePosition(BlockType::start)) h->transform().SetPosition({start->x, start->y, 0});
  });
  // One level scene at a time: its screen goes with it.
  _onVisible = Subscription(OnSceneVisible, [this] {
    if (Canvas* c = canvas.Get()) c->SetEnabled(true);
  });
  _onInvisible = Subscription(OnSceneInvisible, [this] {
    if (Canvas* c = canvas.Get()) c->SetEnabled(false);
  });
}

// Each show or hide clears the flag, so a level that is shown again can be finished again.
SequenceHandle PlaceholderLevel::SetVisibility(bool setVisible) {
  _finishing = false;
  return InSceneLevel::SetVisibility(setVisible);
}

void PlaceholderLevel::Finish() {
  // Ignores a repeated press, a level that is not the current one, and a press while the loader is
  // busy with another change.
  if (_finishing || !isShown() || (SceneLoader::instance && SceneLoader::instance->isWorking())) return;
  // Set before the sequence starts, because the sequence waits over several steps and another
  // press could arrive in between.
  _finishing = true;
  StartSequence(FinishCr());
}

// The order matters: the iris moves to the goal, closes fully, and only then does the loading
// begin, so the change happens behind it. A section without a goal block closes the iris where it
// stands. Without a loader or a completion scene, the sequence just clears the flag.
Sequence PlaceholderLevel::FinishCr() {
  if (Hole* h = hole.Get()) {
    if (auto goal = TilePosition(BlockType::end)) h->transform().SetPosition({goal->x, goal->y, 0});
    Sequence closing = h->ZoomOut();
    co_await closing;
  }
  if (SceneLoader::instance && completeLevelScene) {
    SequenceHandle complete = SceneLoader::instance->LoadScene(completeLevelScene, false);
    co_await complete;
  }
  _finishing = false;
}

// Adds the tile's local position to the section's: a section at (0, 20) with the tile at (3, -2)
// gives (3, 18). The section's rotation and scale are not applied. Callers must handle the empty
// result, returned when there is no section, no blueprint or no such tile.
std::optional<Vector2> PlaceholderLevel::TilePosition(BlockType type) const {
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* section = g ? g->currentSection() : nullptr;
  if (!section || !section->blueprint) return std::nullopt;
  auto tile = section->blueprint->GetTileOfType(type);
  if (!tile) return std::nullopt;
  return Vector2(section->transform().position()) + tile->localPosition;
}

// Centres the camera on the box around all the section's tiles. Only x and y change; z and the
// view size stay as they were.
void PlaceholderLevel::FrameCamera() {
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* section = g ? g->currentSection() : nullptr;
  Camera* cam = CameraManager::instance ? CameraManager::instance->cam.Get() : Camera::main();
  // An empty tile list has to stop here, since the box would keep its extreme starting values and
  // the centre would mean nothing.
  if (!section || !section->blueprint || section->blueprint->tileDataList.empty() || !cam) return;
  // Starts inside out, lowest corner at the largest float and highest at its negative, so the
  // first tile replaces both.
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-lo.x, -lo.y};
  Vector2 origin = section->transform().position();
  for (const auto& tile : section->blueprint->tileDataList) {
    Vector2 p = origin + tile->localPosition;
    // Positions are cell centres, so half a cell is added on each side. Tiles at x 0 and 10 span
    // -0.5 to 10.5, which puts the centre at 5.
    lo = {std::min(lo.x, p.x - 0.5f), std::min(lo.y, p.y - 0.5f)};
    hi = {std::max(hi.x, p.x + 0.5f), std::max(hi.y, p.y + 0.5f)};
  }
  Vector2 centre = (lo + hi) * 0.5f;
  cam->transform().SetPosition({centre.x, centre.y, cam->transform().position().z});
}

void PlaceholderLevel::Build(Scene&) {
  auto* backdrop = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
  backdrop->sprite = GameArt::Gradient(LEVEL_SKY_TOP, LEVEL_SKY_BOTTOM);
  backdrop->sortingLayerName = "Background";
  backdrop->gameObject().AddComponent<BackdropFollowsView>();

  LevelRig rig = LevelRig::Create();
  GameObject* generatorObject = rig.generatorObject;
  LevelGenerator* generator = rig.generator;
  generatorObject->SetActive(true);

  Hole* hole = TransitionTemplates::BuildHole();

  ScreenFrame frame = ScreenLayout::CreateFrame("LevelUI", Backdrop::none);
  RectTransform* column = frame.content;
  Canvas* canvas = frame.canvas;
  // Up past the base scene to the scene that opened the level; only while no screen is over it.
  SceneButton* back = ScreenLayout::CreateBackButton(column, true);
  back->goUpSceneHierarchy = 2;
  back->onlyClickableInThisScene = &SceneAssets::LevelBase();
  Button* pause = DefaultControls::CreateButton(&column->transform(), "Pause", ScreenLayout::BACK_BUTTON_SIZE);
  pause->gameObject().SetName("Pause");
  RectTransform* pauseRect = pause->rectTransform();
  // Anchors and pivot share the top right corner, so the offset below moves the button 48 left and
  // 56 down from it on a screen of any size.
  pauseRect->SetAnchors({1, 1}, {1, 1});
  pauseRect->SetPivot({1, 1});
  pauseRect->SetAnchoredPosition({-48, -56});
  auto* pauseButton = pause->gameObject().AddComponent<SceneButton>();
  pauseButton->gotoScene = &SceneAssets::Settings();
  pauseButton->pauseOnTrigger = true;
  pauseButton->triggerOnPause = true;
  pauseButton->triggerOnButton = "Start";
  pauseButton->onlyClickableInThisScene = &SceneAssets::LevelBase();
  Button* finish = DefaultControls::CreateButton(&column->transform(), "Finish", ScreenLayout::BACK_BUTTON_SIZE);
  finish->gameObject().SetName("Finish");
  RectTransform* finishRect = finish->rectTransform();
  // Anchored by its bottom centre, so it stays in the middle, 40 above the lower edge.
  finishRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  finishRect->SetPivot({0.5f, 0});
  finishRect->SetAnchoredPosition({0, 40});

  // The controller goes on the first root object, where the tree looks for it.
  GameObject* controllerObject = GameObject::Create("Level", nullptr, false);
  controllerObject->transform().SetAsFirstSibling();
  auto* controller = controllerObject->AddComponent<PlaceholderLevel>();
  // All references are set while the object is inactive. Awake hides the canvas through one of
  // them, and would leave the screen visible if it ran before this.
  controller->levelGenerator = generator;
  controller->hole = hole;
  controller->canvas = canvas;
  controller->baseScene = &SceneAssets::LevelBase();
  controller->levelSelectScene = &SceneAssets::LevelSelect();
  controller->comicScene = &SceneAssets::Comic();
  controller->completeLevelScene = &SceneAssets::Complete();
  controller->endScene = &SceneAssets::End();
  controller->menuScene = &SceneAssets::Menu();
  controllerObject->SetActive(true);
  // The button holds a Ref, not a raw pointer, so a click after the controller is gone does
  // nothing.
  finish->onClick += [ref = Ref<PlaceholderLevel>(controller)] {
    if (PlaceholderLevel* c = ref.Get()) c->Finish();
  };
}

// The base scene gets only this controller; Back and Pause above name the same scene as the one
// they can be clicked in.
void PlaceholderLevel::BuildBase(Scene&) { GameObject::Create("LevelBase")->AddComponent<InSceneDummy>(); }
