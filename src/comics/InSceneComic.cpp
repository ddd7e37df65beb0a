#include "comics/InSceneComic.h"

#include <algorithm>

#include "characters/ArmTarget.h"
#include "characters/CharacterTemplates.h"
#include "characters/Eye.h"
#include "characters/FollowTargetHead.h"
#include "characters/Hair.h"
#include "characters/IK.h"
#include "characters/LookAfterTargetHead.h"
#include "characters/Pupil.h"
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
constexpr Vector2 SKIP_INSET{48, 56};
// The page keeps clear of the skip button above it, the page dots below it and the column's
// edges (canvas units).
constexpr float PAGE_TOP_GAP = 56 + 120 + 28;
constexpr float PAGE_BOTTOM_GAP = Progress::ROW_Y + Progress::DOT_SIZE / 2 + 28;
constexpr float PAGE_SIDE_GAP = 28;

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

// The robot arm: its shoulder below the bottom right of the view; folded in, its target is out
// of sight, folded out it holds the magnifier over the point the camera dives into.
constexpr Vector3 ARM_SHOULDER{4.2f, -7.2f, -1};
constexpr float ARM_UPPER = 4.2f, ARM_FORE = 3.9f, ARM_WIDTH = 0.5f;
constexpr Vector3 ARM_FOLDED{6.5f, -8.5f, -1};
constexpr float ARM_FOLD_OUT_TIME = 0.7f;
constexpr Color ARM_METAL = Color::FromRGB(0x8A93AD);
constexpr float MAGNIFIER_SIZE = 2.6f;
constexpr int ORDER_CUTSCENE = 1000;

GameObject* Point(const char* name, Transform* parent, Vector3 at) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetLayer(ComicLayer());
  g->transform().SetLocalPosition(at);
  return g;
}

ArmTarget* BuildRobotArm(GameObject& root, Vector2 diveAt) {
  GameObject* rig = Point("RobotArm", &root.transform(), {0, 0, 0});
  GameObject* foldIn = Point("FoldIn", &rig->transform(), ARM_FOLDED);
  // The glass's centre lands on the dive point: the hand holds the handle to its lower right.
  GameObject* foldOut = Point("FoldOut", &rig->transform(), {diveAt.x + 1.3f, diveAt.y - 0.75f, ARM_SHOULDER.z});
  GameObject* target = Point("ArmTarget", &rig->transform(), ARM_FOLDED);
  auto* arm = target->AddComponent<ArmTarget>();
  arm->foldOutTime = ARM_FOLD_OUT_TIME;
  arm->easeMethod = Ease::OutBack;
  arm->foldInTarget = foldIn;
  arm->foldOutTarget = foldOut;

  GameObject* shoulder = Point("Shoulder", &rig->transform(), ARM_SHOULDER);
  CharacterTemplates::ArmLook look{ARM_UPPER, ARM_FORE, ARM_WIDTH, ARM_METAL, ORDER_CUTSCENE + 1, nullptr, 0, false};
  IK* ik = CharacterTemplates::BuildArm(*shoulder, {0, 0}, *target, look);
  // The magnifier in the hand, its handle along the forearm, the glass ahead.
  GameObject* glass = Point("Magnifier", &ik->hand->transform(), {0, 0, 0});
  auto* r = glass->AddComponent<SpriteRenderer>();
  r->sprite = CharacterTemplates::Art("magnifier", {0.1f, 0.5f});
  r->sortingOrder = ORDER_CUTSCENE + 2;
  glass->transform().SetLocalScale(MAGNIFIER_SIZE / std::max(r->sprite->size().x, 1e-3f));
  return arm;
}

// The reader in the corner: Zidi watches the pointer over the page, hair rising and falling with
// it, and turns to the robot arm's hand.
constexpr Vector3 READER_AT{-2.45f, -4.75f, -1};
constexpr float READER_SIZE = 1.5f;
constexpr float READER_LOOK_AMOUNT = 0.08f, READER_LOOK_MAX = 0.5f, READER_FACE_TURN = 0.09f;
constexpr float READER_MOUTH_FOLLOW = 0.01f, READER_MOUTH_MAX = 0.05f;
constexpr float HAIR_HOLDER_SCALE = 0.001f;
constexpr float HAIR_SIZE = 0.55f;  // of the drawing, in the reader's units  // the hair's twenty units per pointer unit, in the head's units

SpriteRenderer* ReaderSprite(Transform* parent, const char* name, const std::string& art, int order) {
  GameObject* g = Point(name, parent, {0, 0, 0});
  auto* r = g->AddComponent<SpriteRenderer>();
  r->sprite = CharacterTemplates::Art(art, {0.5f, 0});
  r->sortingOrder = order;
  return r;
}

void BuildReader(GameObject& root, Camera* view, GameObject& lookAt) {
  GameObject* reader = Point("Reader", &root.transform(), READER_AT);
  reader->transform().SetLocalScale(READER_SIZE);
  // Behind the body, the tuft on top of the head.
  GameObject* hairHolder = Point("HairHolder", &reader->transform(), {-0.08f, 0.8f, 0});
  hairHolder->transform().SetLocalScale(HAIR_HOLDER_SCALE);
  GameObject* hairObject = Point("Hair", &hairHolder->transform(), {0, 0, 0});
  hairObject->AddComponent<Hair>()->view = view;
  SpriteRenderer* tuft = ReaderSprite(&hairObject->transform(), "Tuft", "hair", ORDER_CUTSCENE - 11);
  tuft->transform().SetLocalScale(HAIR_SIZE / HAIR_HOLDER_SCALE);
  ReaderSprite(&reader->transform(), "Body", "zidi", ORDER_CUTSCENE - 10);

  GameObject* face = Point("Face", &reader->transform(), {0, 0, 0});
  auto* look = face->AddComponent<LookAfterTargetHead>();
  look->defaultTarget = &lookAt;
  look->lookAfterAmount = READER_LOOK_AMOUNT;
  look->lookAfterMax = READER_LOOK_MAX;
  look->faceRadius = READER_FACE_TURN;
  look->headOffset = {0, 0.5f * READER_SIZE};
  Eye* eyes[2];
  const char* sides[2] = {"L", "R"};
  for (int i = 0; i < 2; ++i) {
    SpriteRenderer* eye = ReaderSprite(&face->transform(), i ? "EyeR" : "EyeL", std::string("eyes_open_") + sides[i], ORDER_CUTSCENE - 9);
    SpriteRenderer* lid = ReaderSprite(&eye->transform(), "Lid", std::string("eyes_closed_") + sides[i], ORDER_CUTSCENE - 9);
    lid->SetEnabled(false);
    // The pupils move in world units of the page (a fiftieth of the pointer's place): their holder
    // undoes the reader's size.
    GameObject* gaze = Point("Gaze", &face->transform(), {0, 0, 0});
    gaze->transform().SetLocalScale(1 / READER_SIZE);
    GameObject* pupilObject = Point(i ? "PupilR" : "PupilL", &gaze->transform(), {0, 0, 0});
    pupilObject->AddComponent<Pupil>()->view = view;
    SpriteRenderer* pupil = ReaderSprite(&pupilObject->transform(), "PupilSprite", std::string("pupil_open_") + sides[i], ORDER_CUTSCENE - 8);
    pupil->transform().SetLocalScale(READER_SIZE);
    eyes[i] = eye->gameObject().AddComponent<Eye>();
    eyes[i]->spriteRenderer = eye;
    eyes[i]->pupil = pupil;
    eyes[i]->lid = lid;
  }
  eyes[0]->otherEye = eyes[1];
  eyes[1]->otherEye = eyes[0];
  SpriteRenderer* mouth = ReaderSprite(&face->transform(), "Mouth", "mouth_smile", ORDER_CUTSCENE - 9);
  auto* follow = mouth->gameObject().AddComponent<FollowTargetHead>();
  follow->followTarget = &lookAt;
  follow->followAmount = READER_MOUTH_FOLLOW;
  follow->maxFollow = READER_MOUTH_MAX;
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
  if (ArmTarget* arm = robotArmTarget.Get()) arm->FoldIn();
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
    if (ArmTarget* arm = robotArmTarget.Get()) co_await arm->FoldOut().WaitForCompletion();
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
  controller->robotArmTarget = BuildRobotArm(*root, ZOOM_POINT);
  BuildReader(*root, camera, controller->robotArmTarget->gameObject());

  GameObject* bookObject = GameObject::Create("Book", &root->transform(), false);
  auto* book = bookObject->AddComponent<Book>();
  book->pagePrefab = &PagePrefab();
  book->pageToNextPrefab = &PageToNextPrefab();
  book->backupComic = &ComicStrips::Backup();
  controller->book = book;
  bookObject->SetActive(true);

  // Skip and the page dots over the pages, in the portrait column of a wide screen, with the
  // column's borders of its own; the page is shown in the space between them.
  ScreenFrame frame = ScreenLayout::CreateFrame("ComicCanvas", Backdrop::none, CANVAS_SORTING_ORDER);
  Canvas* canvas = frame.canvas;
  controller->backButtonCanvas = canvas;
  RectTransform* content = frame.content;
  RectTransform* pageArea = RectTransform::Create("PageArea", content);
  pageArea->Stretch({PAGE_SIDE_GAP, PAGE_BOTTOM_GAP}, {PAGE_SIDE_GAP, PAGE_TOP_GAP});
  comicCam->pageArea = pageArea;
  Button* skip = DefaultControls::CreateButton(&content->transform(), "", SKIP_SIZE);
  ScreenLayout::Localize(skip, "Comic/Skip");
  skip->gameObject().SetName("Skip");
  RectTransform* rt = skip->rectTransform();
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetAnchoredPosition({-SKIP_INSET.x, -SKIP_INSET.y});
  skip->onClick += [controller] { controller->SkipComic(); };
  controller->skipButton = skip;
  Progress::BuildDots(content);
}
