/*
 * Creates the root scene's long-lived objects one after another, in the order they depend on each
 * other: atlases and colours first, then camera, platform services and localization, then the
 * overlay and splash, and the scene loader last. Objects whose components need values before they
 * wake are created inactive, filled in, and then activated. Others can add their own objects
 * through OnBuild, which is raised before the first level is chosen and before the loader exists.
 */
#include "scenes/MainScene.h"

#include "level/ColorManager.h"
#include "level/SpriteAtlasLoader.h"

#include "engine/ui/EventSystem.h"
#include "menus/Selector.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/AnalyticsManager.h"
#include "platform/AppleTvControllerManager.h"
#include "platform/Audio.h"
#include "platform/FeaturesManager.h"
#include "platform/HapticsManager.h"
#include "platform/LocalizationManager.h"
#include "platform/MyLocalizationManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "play/SetInitialCurrentLevel.h"
#include "scenes/ApplicationManager.h"
#include "scenes/CameraManager.h"
#include "scenes/ExtraSplash.h"
#include "scenes/GameArt.h"
#include "scenes/SceneAssets.h"
#include "menus/Pointer.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionTemplates.h"

using namespace engine;

void MainScene::Build(Scene& scene) {
  // Sprite atlases in the screen's resolution, for the world tables below and everyone after.
  GameObject::Create("SpriteAtlasLoader")->AddComponent<SpriteAtlasLoader>();

  // The world colours everything else asks for; made before any of the askers.
  GameObject* colorObject = GameObject::Create("ColorManager", nullptr, false);
  // The palette is chosen while the object is still inactive, so it is in place once the component
  // wakes.
  colorObject->AddComponent<ColorManager>()->UseGamePalette();
  colorObject->SetActive(true);

  // Inactive until the manager has its camera and sizes, so nothing on it wakes with default
  // values.
  GameObject* cameraObject = GameObject::Create("Main Camera", nullptr, false);
  cameraObject->SetTag("MainCamera");
  // The level scene later moves this camera in x and y and keeps its z, so the distance set here
  // lasts.
  cameraObject->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = GameArt::INK;
  auto* cameraManager = cameraObject->AddComponent<CameraManager>();
  cameraManager->cam = camera;
  cameraManager->sizeWidth = CAMERA_SIZE_WIDTH;
  cameraManager->minHeight = CAMERA_MIN_HEIGHT;
  cameraManager->doLockToBubble = true;
  cameraObject->SetActive(true);

  GameObject::Create("FeaturesManager")->AddComponent<FeaturesManager>()->ApplyShippedSwitches();
  GameObject::Create("Audio")->AddComponent<Audio>();
  GameObject::Create("HapticsManager")->AddComponent<HapticsManager>();
  GameObject::Create("AppleTvControllerManager")->AddComponent<AppleTvControllerManager>();
  GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  // The language is chosen at every start: the stored choice, else the system's.
  LocalizationManager::Load();
  // Given as a function, not a value, so each call reads the level that is current at that moment.
  MyLocalizationManager::currentLevelNum = [] { return CurrentLevel::levelInfo().levelNum; };
  // Set only when nothing is installed yet, so a function supplied earlier is kept.
  if (!MyLocalizationManager::totalPercentage)
    MyLocalizationManager::totalPercentage = [] { return ProgressLoaderSaver::GetTotalProgress().totalPercentage; };
  auto* localization = GameObject::Create("MyLocalizationManager")->AddComponent<MyLocalizationManager>();
  // Texts may contain the level number or the total percentage, so they are localized again when
  // the level changes, a level is completed or another save file is chosen.
  localization->RelocalizeOn(CurrentLevel::OnChangeCurrentLevel);
  localization->RelocalizeOn(ProgressLoaderSaver::OnCompleteLevel);
  localization->RelocalizeOn(ProgressLoaderSaver::OnChangeSaveFile);
  ui::DefaultControls::CreateEventSystem()->gameObject().AddComponent<EventSystemHelper>();
  Pointer::Build();  // the optional software cursor, hidden

  TransitionTemplates::BuildTransitionCanvas();

  GameObject* splashObject = GameObject::Create("ExtraSplash", nullptr, false);
  splashObject->AddComponent<ui::RectTransform>();
  // The order of 2000 draws the splash over canvases with a lower order, such as panels at 10.
  splashObject->AddComponent<ui::Canvas>()->sortingOrder = EXTRA_SPLASH_SORTING_ORDER;
  splashObject->AddComponent<ui::CanvasScaler>()->screenMatchMode = ui::ScreenMatchMode::expand;
  auto* splashRect = ui::RectTransform::Create("SplashImage", &splashObject->transform());
  splashRect->Stretch();
  auto* splashImage = splashRect->gameObject().AddComponent<ui::Image>();
  // The image's rectangle is stretched over the whole canvas; this keeps the picture from being
  // distorted to fit it.
  splashImage->preserveAspect = true;
  auto* extraSplash = splashObject->AddComponent<ExtraSplash>();
  extraSplash->splashImage = splashImage;
  splashObject->SetActive(true);

  // Listeners must have subscribed before Build runs, because this is raised once per build. At
  // this point they can use the camera, the colours and the overlay, but the scene loader has not
  // been created.
  OnBuild.Raise(scene);

  // Before the loader announces the first load, which it answers with the first level and slice.
  GameObject::Create("SetInitialCurrentLevel")->AddComponent<SetInitialCurrentLevel>();
  GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();

  // Kept inactive until all its scene fields are set, so it cannot start on an incomplete tree.
  GameObject* loaderObject = GameObject::Create("SceneLoader", nullptr, false);
  auto* loader = loaderObject->AddComponent<SceneLoader>();
  // The loader gets the addresses of these scene assets, so the objects must stay alive as long as
  // it does.
  loader->currentBuildSettings = &SceneAssets::CurrentBuildSettings();
  loader->dummySceneSO = &SceneAssets::Dummy();
  loader->homeSceneSO = &SceneAssets::Menu();
  loader->underHomeSceneSOs = {&SceneAssets::LevelSelect()};
  loaderObject->SetActive(true);
}
