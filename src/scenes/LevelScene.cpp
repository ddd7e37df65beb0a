#include "scenes/LevelScene.h"

#include "level/WorldDependentColor.h"
#include "level/WorldPalette.h"

#include "menus/AppearOnController.h"
#include "menus/Stick.h"

#include <algorithm>
#include <limits>

#include "bubble/BubbleHooks.h"
#include "editor/BackgroundRig.h"
#include "level/ColorManager.h"
#include "level/WorldDependentSprite.h"
#include "scenes/GroundDisplay.h"
#include "tutorials/TutorialTemplates.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotTemplate.h"
#include "bubble/ShotTimeManager.h"
#include "comics/ComicLoader.h"
#include "effects/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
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
#include "characters/MullooperController.h"
#include "play/BubbleSpawnController.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevelBase.h"
#include "play/StatsRecorder.h"
#include "play/Timer.h"
#include "play/TimerManager.h"
#include "scenes/CameraManager.h"
#include "scenes/GameArt.h"
#include "scenes/HideOnZoom.h"
#include "scenes/Hole.h"
#include "scenes/LoadingEmojisController.h"
#include "scenes/MaskingCamera.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneButton.h"
#include "scenes/SceneHooks.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneTreeDependent.h"
#include "scenes/ScreenSizeDependentSprite.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"
#include "scenes/TransitionTemplates.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The sky darkens to about half its colour at the bottom.
constexpr Color LEVEL_SKY_SHADE = Color::FromRGB(0x7A7A7A);

// Keeps the backdrop sprite over the whole view of the main camera, wherever it looks: it spans the
// view's width (fitted by ScreenSizeDependentSprite, again when the view's width changes) and is
// stretched to its height.
class BackdropFollowsView : public Behaviour {
 public:
  void LateUpdate() override {
    Camera* cam = CameraManager::instance ? CameraManager::instance->cam.Get() : Camera::main();
    auto* r = GetComponent<SpriteRenderer>();
    if (!cam || !r || !r->sprite) return;
    Vector2 view = cam->viewSize();
    if (view.x != _fittedWidth) {
      if (auto* fit = GetComponent<ScreenSizeDependentSprite>()) fit->Fit();
      _fittedWidth = view.x;
      _scaleX = transform().localScale().x * OVERLAP;
    }
    Vector2 size = r->sprite->size();
    Vector3 p = cam->transform().position();
    transform().SetPosition({p.x, p.y, 0});
    transform().SetLocalScale({_scaleX, view.y / size.y * OVERLAP, 1});
  }

 private:
  static constexpr float OVERLAP = 1.02f;  // no seam at the view's edges
  float _fittedWidth = -1;
  float _scaleX = 1;
};

}  // namespace

void LevelScene::Awake() {
  InSceneLevel::Awake();
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
  _onNewSection = Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) {
    if (!isShown()) return;
    MeasureArea();
    FrameCamera();
    // The iris opens on the start block, where the shooter stands.
    if (Hole* h = hole.Get())
      if (auto start = TilePosition(BlockType::start)) h->transform().SetPosition({start->x, start->y, 0});
    // The mask's snapshot takes in the whole level.
    if (MaskingCamera* m = maskingCamera.Get(); m && _area.width > 0) {
      Vector3 p = m->transform().position();
      m->transform().SetPosition({_area.x + _area.width / 2, _area.y + _area.height / 2, p.z});
      if (auto* cam = m->GetComponent<Camera>()) cam->orthographicSize = std::max(_area.height, _area.width / cam->aspect()) / 2;
    }
  });
  // One level scene at a time: its screen and its area go with it.
  _onVisible = Subscription(OnSceneVisible, [this] {
    if (Canvas* c = canvas.Get()) c->SetEnabled(true);
    SceneHooks::levelArea = [self = Ref<LevelScene>(this)]() -> std::optional<Rect> {
      if (!self || !self->isShown() || self->_area.width <= 0) return std::nullopt;
      return self->_area;
    };
    SceneHooks::levelTopInset = [self = Ref<LevelScene>(this)]() -> float {
      return self && self->isShown() ? self->TopInsetShare() : 0.0f;
    };
  });
  _onInvisible = Subscription(OnSceneInvisible, [this] {
    if (Canvas* c = canvas.Get()) c->SetEnabled(false);
    SceneHooks::levelArea = nullptr;
    SceneHooks::levelTopInset = nullptr;
  });
}

// Back and Pause in the top corners, the timers under them when they are on, and a little air.
float LevelScene::TopInsetShare() const {
  Canvas* c = canvas.Get();
  if (!c || Screen::height() <= 0) return 0;
  float units = ScreenLayout::CORNER_INSET.y + ScreenLayout::BACK_BUTTON_SIZE.y + ScreenLayout::TOP_GAP;
  if (TimerManager::enableTimer()) units += Timer::TEXT_SIZE.y + ScreenLayout::TOP_GAP;
  float scale = c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
  return units * scale / static_cast<float>(Screen::height());
}

std::optional<Vector2> LevelScene::TilePosition(BlockType type) const {
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* section = g ? g->currentSection() : nullptr;
  if (!section || !section->blueprint) return std::nullopt;
  auto tile = section->blueprint->GetTileOfType(type);
  if (!tile) return std::nullopt;
  return Vector2(section->transform().position()) + tile->localPosition;
}

void LevelScene::MeasureArea() {
  _area = {};
  LevelGenerator* g = levelGenerator.Get();
  LevelSection* section = g ? g->currentSection() : nullptr;
  if (!section || !section->blueprint || section->blueprint->tileDataList.empty()) return;
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-lo.x, -lo.y};
  Vector2 origin = section->transform().position();
  for (const auto& tile : section->blueprint->tileDataList) {
    Vector2 p = origin + tile->localPosition;
    lo = {std::min(lo.x, p.x - 0.5f), std::min(lo.y, p.y - 0.5f)};
    hi = {std::max(hi.x, p.x + 0.5f), std::max(hi.y, p.y + 0.5f)};
  }
  _area = {lo.x - AREA_MARGIN, lo.y - AREA_MARGIN, hi.x - lo.x + 2 * AREA_MARGIN, hi.y - lo.y + 2 * AREA_MARGIN};
}

// Starts on the shooter, so the first frames show where play begins; the camera follows the
// bubble from there.
void LevelScene::FrameCamera() {
  CameraManager* manager = CameraManager::instance;
  Camera* cam = manager ? manager->cam.Get() : Camera::main();
  if (!cam) return;
  std::optional<Vector2> start = TilePosition(BlockType::start);
  if (!start) return;
  if (manager) manager->FitWidth();  // for this level's size
  float inset = manager ? manager->TopInsetWorld() : 0;
  Vector2 at = _area.width > 0 ? CameraManager::KeepViewInside(*start, cam->viewSize(), _area, inset) : *start;
  cam->transform().SetPosition({at.x, at.y, cam->transform().position().z});
}

namespace {

// The bubble, its aiming rig and slow motion, the particle emitters, the spawner and the stats:
// switched on and off with the scene.
std::vector<Ref<GameObject>> BuildPlay(LevelGenerator* generator, Transform* parent) {
  std::vector<Ref<GameObject>> parts;
  parts.emplace_back(EffectTemplates::CreateEmitters(parent));
  GameObject* time = GameObject::Create("ShotTime", parent, false);
  time->AddComponent<ShotTimeManager>();
  time->SetActive(true);
  parts.emplace_back(time);
  parts.emplace_back(ShotTemplate::Create(parent));

  GameObject* spawner = GameObject::Create("BubbleSpawnController", parent, false);
  spawner->AddComponent<BubbleSpawnController>()->respawnTime = LevelScene::RESPAWN_TIME;
  spawner->AddComponent<StatsRecorder>();
  spawner->SetActive(true);
  parts.emplace_back(spawner);

  BubbleTemplate::Create(parent);
  BubbleHooks::currentSection = [g = Ref<LevelGenerator>(generator)] { return g ? g->currentSection() : nullptr; };
  return parts;
}

}  // namespace

void LevelScene::Build(Scene&) {
  auto* backdrop = GameObject::Create("Backdrop", nullptr, false)->AddComponent<SpriteRenderer>();
  // A white-to-shade gradient the world's "background" colour tints.
  backdrop->sprite = GameArt::Gradient(Color::white(), LEVEL_SKY_SHADE);
  backdrop->sortingLayerName = "Background";
  auto* sky = backdrop->gameObject().AddComponent<WorldDependentColor>();
  sky->colors = WorldPalette::Table("background").worldColors;
  sky->followSections = true;
  backdrop->gameObject().AddComponent<ScreenSizeDependentSprite>();
  backdrop->gameObject().AddComponent<BackdropFollowsView>();
  backdrop->gameObject().SetActive(true);

  // The world's faint pattern over its sky, over exactly the camera's view.
  GameObject* pattern = GameObject::Create("WorldPattern", nullptr, false);
  auto* patternRenderer = pattern->AddComponent<SpriteRenderer>();
  patternRenderer->sortingLayerName = "Background";
  patternRenderer->sortingOrder = backdrop->sortingOrder + 1;
  pattern->AddComponent<GroundDisplay>();
  if (ColorManager::instance)
    pattern->AddComponent<WorldDependentSprite>()->sprites = ColorManager::instance->GetWorldSpriteSO("backdrop").worldSprites;
  pattern->SetActive(true);

  LevelRig rig = LevelRig::Create();
  GameObject* generatorObject = rig.generatorObject;
  LevelGenerator* generator = rig.generator;
  generatorObject->SetActive(true);
  // The world's decorations, or the plain backdrop for a level without them.
  BackgroundRig::Create(*generator, &backdrop->gameObject());

  Hole* hole = TransitionTemplates::BuildHole();

  // A snapshot of the level for the materials that take its shape as a mask; off but for the one
  // frame after each change of the level.
  GameObject* maskObject = GameObject::Create("MaskingCamera", nullptr, false);
  maskObject->transform().SetLocalPosition({0, 0, -10});
  auto* maskCam = maskObject->AddComponent<Camera>();
  maskCam->backgroundColor = Color::clear();
  maskCam->depth = -1;
  auto* masking = maskObject->AddComponent<MaskingCamera>();
  masking->renderTextureName = LEVEL_MASK_TEXTURE;
  masking->textureName = LEVEL_MASK_TEXTURE;
  masking->applyMaterial = levelMask;
  maskObject->SetActive(true);

  ScreenFrame frame = ScreenLayout::CreateFrame("LevelUI", Backdrop::none);
  RectTransform* column = frame.content;
  Canvas* canvas = frame.canvas;
  // Up past the base scene to the scene that opened the level; only while no screen is over it.
  SceneButton* back = ScreenLayout::CreateBackButton(column, true);
  back->goUpSceneHierarchy = 2;
  back->onlyClickableInThisScene = &SceneAssets::LevelBase();
  // Back and Pause step aside while the iris closes on the goal and come back with the next bubble.
  back->triggerOnEscape = false;  // escape pauses; the pause panel leads out of the level
  back->gameObject().AddComponent<HideOnZoom>()->button = back->GetComponent<Button>();
  Button* pause = DefaultControls::CreateButton(&column->transform(), "", ScreenLayout::BACK_BUTTON_SIZE);
  ScreenLayout::Localize(pause, "Level/Pause");
  pause->gameObject().SetName("Pause");
  RectTransform* pauseRect = pause->rectTransform();
  pauseRect->SetAnchors({1, 1}, {1, 1});
  pauseRect->SetPivot({1, 1});
  pauseRect->SetAnchoredPosition({-ScreenLayout::CORNER_INSET.x, -ScreenLayout::CORNER_INSET.y});
  auto* pauseButton = pause->gameObject().AddComponent<SceneButton>();
  pauseButton->gotoScene = &SceneAssets::Settings();
  pauseButton->pauseOnTrigger = true;
  pauseButton->triggerOnPause = true;
  pauseButton->triggerOnButton = "Pause";  // Escape among its keys
  pauseButton->onlyClickableInThisScene = &SceneAssets::LevelBase();
  pause->gameObject().AddComponent<HideOnZoom>()->button = pause;
  // Keys and pads never walk onto these (escape pauses, the pause panel leads out), so that the
  // focus cannot step off the pause panel onto the buttons beneath it.
  back->GetComponent<Button>()->navigation.mode = NavigationMode::none;
  pause->navigation.mode = NavigationMode::none;
  // The pad hint of the first level.
  AppearOnController::BuildHint(column);
  // The touch player's stick, anywhere on the window.
  Stick::Build(canvas->GetComponent<RectTransform>());

  TutorialTemplates::BuildLevelParts(generator);

  GameObject* playObject = GameObject::Create("Play", nullptr, false);

  // The controller goes on the first root object, where the tree looks for it.
  GameObject* controllerObject = GameObject::Create("Level", nullptr, false);
  controllerObject->transform().SetAsFirstSibling();
  auto* controller = controllerObject->AddComponent<LevelScene>();
  controller->levelGenerator = generator;
  controller->hole = hole;
  controller->comicLoader = GameObject::Create("ComicLoader")->AddComponent<ComicLoader>();
  controller->comicLoader->MakeReadyOn({&InSceneLevel::OnEndComic, &InSceneLevel::OnSceneVisible});
  // Shown while one level makes way for the next.
  controller->lodingEmojisController = TransitionTemplates::BuildLoadingEmojis();
  controller->canvas = canvas;
  controller->maskingCamera = masking;
  controller->objectsToControl = BuildPlay(generator, &playObject->transform());
  controller->statsRecorder = playObject->GetComponentInChildren<StatsRecorder>(true);
  controller->playType = playTypeWhenAlone;
  controller->levelInfo = levelWhenAlone;
  controller->screenShotAllLevels = screenshotTour;
  controller->baseScene = &SceneAssets::LevelBase();
  controller->levelSelectScene = &SceneAssets::LevelSelect();
  controller->comicScene = &SceneAssets::Comic();
  controller->completeLevelScene = &SceneAssets::Complete();
  controller->endScene = &SceneAssets::End();
  controller->menuScene = &SceneAssets::Menu();
  for (Ref<GameObject>& part : controller->objectsToControl)
    if (GameObject* g = part.Get()) g->SetActive(false);
  playObject->SetActive(true);
  controllerObject->SetActive(true);
}

// What the level shows only while it is played: the timers, which also make way for the
// completion screen.
void LevelScene::BuildBase(Scene&) {
  GameObject* controllerObject = GameObject::Create("LevelBase", nullptr, false);
  auto* base = controllerObject->AddComponent<InSceneLevelBase>();
  Timer* timer = Timer::Create();
  timer->gameObject().SetActive(false);
  base->objectsToEnable = {Ref<GameObject>(&timer->gameObject())};
  auto* beside = controllerObject->AddComponent<SceneTreeDependent>();
  beside->dependent = Ref<GameObject>(&timer->gameObject());
  beside->dependOnSceneSO = &SceneAssets::Complete();
  beside->inverselyDependent = true;
  controllerObject->SetActive(true);
}
