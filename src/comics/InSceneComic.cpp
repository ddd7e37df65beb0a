#include "comics/InSceneComic.h"

#include "comics/Book.h"
#include "comics/ComicCam.h"
#include "comics/MenuComicLoader.h"
#include "comics/Page.h"
#include "comics/PageToNext.h"
#include "comics/Progress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "level/Prefab.h"
#include "platform/Audio.h"
#include "play/InSceneLevel.h"
#include "scenes/CameraManager.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color BACKGROUND = Color::FromRGB(0x1B2238);
constexpr Color PAPER = Color::FromRGB(0xF4ECDD);
constexpr Vector2 ZOOM_POINT{0, -0.35f};
constexpr float BUBBLE_SIZE = 0.5f;
constexpr Vector2 SKIP_SIZE{300, 120};

// The comic camera sees only its own layer: the level under the comic stays out of the view.
int ComicLayer() { return Layers::NameToLayer("Comic"); }

void BuildPage(GameObject& root, bool closing) {
  root.SetLayer(ComicLayer());
  for (const char* side : {"Front", "Back"}) {
    GameObject* g = GameObject::Create(side, &root.transform());
    g->SetLayer(ComicLayer());
    auto* r = g->AddComponent<MeshRenderer>();
    r->cullBackFaces = true;
    if (std::string(side) == "Back") r->color = PAPER;
  }
  auto* page = root.AddComponent<Page>();
  page->initialBookState = BookState::flippable;
  page->transitionStyle = Page::TransitionStyle::comicStrip;
  if (closing) root.AddComponent<PageToNext>();
}

Camera* MainGameCamera() {
  if (CameraManager::instance)
    if (Camera* c = CameraManager::instance->cam.Get()) return c;
  return nullptr;
}

}  // namespace

const Prefab& InSceneComic::PagePrefab() {
  static const Prefab prefab("Page", [](GameObject& root) { BuildPage(root, false); });
  return prefab;
}

const Prefab& InSceneComic::PageToNextPrefab() {
  static const Prefab prefab("PageToNext", [](GameObject& root) { BuildPage(root, true); });
  return prefab;
}

void InSceneComic::Awake() { instance = this; }

void InSceneComic::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The level's view comes back even when the scene goes without being hidden.
  if (_mainCameraWasOn)
    if (Camera* main = MainGameCamera()) main->SetEnabled(true);
}

SequenceHandle InSceneComic::SetVisibility(bool setVisible) {
  if (GameObject* c = cutsceneStuff.Get()) c->SetActive(false);
  if (setVisible) {
    if (ComicCam* cam = comicCam.Get()) {
      cam->FitPage({Page::PLANE_HALF * 0.6f, Page::PLANE_HALF * 0.8f});
      cam->ZoomOut();
    }
    if (Camera* main = MainGameCamera(); main && main->enabled()) {
      main->SetEnabled(false);
      _mainCameraWasOn = true;
    }
    OnSetVisible.Raise(this);
    StartSequence(OpenCr());
    // Opened straight from a screen (not by a level or the comics menu, which lift the cover
    // themselves): nobody else will uncover it.
    bool opener = (InSceneLevel::instance && InSceneLevel::instance->isDoingComic()) ||
                  (MenuComicLoader::instance && MenuComicLoader::instance->isPlayingComic());
    if (!opener && TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  } else {
    if (Camera* main = MainGameCamera(); main && _mainCameraWasOn) main->SetEnabled(true);
    _mainCameraWasOn = false;
    OnSetInvisible.Raise();
  }
  return {};
}

// The book asks to be turned once it has opened.
Sequence InSceneComic::OpenCr() {
  if (ComicCam* cam = comicCam.Get()) co_await WaitUnscaledSeconds{cam->zoomInTime};
  if (Book* b = book.Get(); b && b->pageNumber() == 0) b->ActivateFlippable();
}

bool InSceneComic::IsOnTop() const {
  SceneBehaviour* current = SceneBehaviour::current();
  return current && current->inScene() == this;
}

void InSceneComic::Update() {
  // Nothing answers while the cover is up (being lifted after the load, or closing at the end).
  bool covered = TransitionCanvas::instance && TransitionCanvas::instance->isActive();
  if (Button* skip = skipButton.Get()) skip->SetInteractable(!covered && !_isExiting);
  if (_isExiting || covered || !IsOnTop()) return;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  InputPlayer* player = InputMap::GetPlayer(0);
  if (player && player->GetButtonDown("MenuBack")) SkipComic();
}

void InSceneComic::ExitComic() {
  if (_isExiting) return;
  StartSequence(ExitComicCr(true));
}

void InSceneComic::SkipComic() {
  if (_isExiting) return;
  Audio::Event("ui_pop_up");
  StartSequence(ExitComicCr(false));
}

Sequence InSceneComic::ExitComicCr(bool dive) {
  _isExiting = true;
  if (Canvas* c = backButtonCanvas.Get()) c->gameObject().SetActive(false);
  if (dive) {
    if (GameObject* c = cutsceneStuff.Get()) c->SetActive(true);
    Audio::Event("ui_zidi_dive_in");
    Vector2 target = zoomInTransform ? Vector2(zoomInTransform->transform().position()) : Vector2{0, 0};
    if (ComicCam* cam = comicCam.Get()) cam->ZoomIn(target);
    co_await WaitUnscaledSeconds{timeToLoadGame};
  }
  if (TransitionCanvas::instance) co_await TransitionCanvas::instance->ActivateTransition(true, dive);
  if (Book* b = book.Get()) b->DespawnPages();
  co_await NextFrame{};
  if (SceneLoader::instance) SceneLoader::instance->Back(false);
}

void InSceneComic::Build(Scene&) {
  GameObject* root = GameObject::Create("Comic");
  auto* controller = root->AddComponent<InSceneComic>();

  GameObject* camObject = GameObject::Create("ComicCam", &root->transform());
  camObject->transform().SetPosition({0, 0, -10});
  auto* camera = camObject->AddComponent<Camera>();
  camera->orthographic = false;
  camera->SetFieldOfView(60);
  camera->depth = CAMERA_DEPTH;
  camera->backgroundColor = BACKGROUND;
  camera->cullingMask = 1u << ComicLayer();
  auto* comicCam = camObject->AddComponent<ComicCam>();
  comicCam->cam = camera;
  controller->comicCam = comicCam;

  GameObject* zoom = GameObject::Create("ZoomIn", &root->transform());
  zoom->transform().SetPosition({ZOOM_POINT.x, ZOOM_POINT.y, 0});
  controller->zoomInTransform = zoom;

  // The bubble that dives in with the camera.
  GameObject* cutscene = GameObject::Create("Cutscene", &zoom->transform());
  cutscene->transform().SetLocalPosition({0, 0, -0.5f});
  cutscene->transform().SetLocalScale({BUBBLE_SIZE, BUBBLE_SIZE, 1});
  cutscene->SetLayer(ComicLayer());
  auto* bubble = cutscene->AddComponent<SpriteRenderer>();
  bubble->sprite = SpriteCache::Load("Sprites/Characters/zidi");
  bubble->sortingOrder = 1000;
  cutscene->SetActive(false);
  controller->cutsceneStuff = cutscene;

  GameObject* bookObject = GameObject::Create("Book", &root->transform(), false);
  auto* book = bookObject->AddComponent<Book>();
  book->pagePrefab = &PagePrefab();
  book->pageToNextPrefab = &PageToNextPrefab();
  book->backupComic = &ComicStrips::Backup();
  controller->book = book;
  bookObject->SetActive(true);

  // Skip and the page dots over the pages.
  Canvas* canvas = DefaultControls::CreateCanvas("ComicCanvas", CANVAS_SORTING_ORDER);
  controller->backButtonCanvas = canvas;
  RectTransform* content = RectTransform::Create("Content", &canvas->transform());
  content->Stretch();
  Button* skip = DefaultControls::CreateButton(&content->transform(), "", SKIP_SIZE);
  ScreenLayout::Localize(skip, "Comic/Skip");
  skip->gameObject().SetName("Skip");
  RectTransform* rt = skip->rectTransform();
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetAnchoredPosition({-48, -56});
  skip->onClick += [controller] { controller->SkipComic(); };
  controller->skipButton = skip;
  Progress::BuildDots(content);
}
