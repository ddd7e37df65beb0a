/*
 * Puts the comics page in the menu and plays a chosen strip over it. Each chapter button checks
 * its world's progress and, when unlocked, hands its strip to MenuComicLoader. That sets the
 * current level and strip, covers the screen, loads the comic scene on top, waits until it is gone
 * and then restores the level. While this runs, isPlayingComic tells the comic scene to leave
 * lifting the cover to the loader.
 */
#include "comics/MenuComicLoader.h"

#include <algorithm>

#include "comics/ComicLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/BlueprintHolder.h"
#include "platform/Audio.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/GameArt.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr const char* LOCK_ICON = "Sprites/Menus/lock";
constexpr const char* SECRET_PICTURE = "Comics/secret";
constexpr const char* SECRET_COMPLETE_PICTURE = "Comics/secret_complete";
}  // namespace

void MenuComicLoader::Awake() { instance = this; }

void MenuComicLoader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuComicLoader::LoadComic(const ComicStripSO* strip) {
  // One strip plays at a time; a request during another strip or a scene load is dropped, not
  // queued.
  if (_isplayingComic || !strip || !comicSceneSo) return;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  StartSequence(PlayComic(strip));
}

Sequence MenuComicLoader::PlayComic(const ComicStripSO* strip) {
  _isplayingComic = true;
  // The strip's level stands in as the current one while the comic is open, and the player's own
  // level is put back at the end.
  const LevelInfo before = CurrentLevel::levelInfo();
  CurrentLevel::SetLevel(strip->levelInfo);
  ComicLoader::currentComic = strip;
  TransitionCanvas* cover = TransitionCanvas::instance;
  if (cover) co_await cover->ActivateTransition(true, false);
  if (SceneLoader::instance) co_await SceneLoader::instance->LoadScene(comicSceneSo, false);
  // The cover may have gone during a wait, so it is looked up again after each one instead of
  // reusing the old pointer.
  if ((cover = TransitionCanvas::instance)) co_await cover->ActivateTransition(false, false);
  // The comic scene unloads itself when the reader leaves, after closing the cover. This wait
  // notices that, and the second lift below uncovers the menu again.
  co_await WaitUntil{[this] { return !SceneLoader::instance || !SceneLoader::instance->IsLoaded(comicSceneSo); }};
  if ((cover = TransitionCanvas::instance)) co_await cover->ActivateTransition(false, false);
  CurrentLevel::SetLevel(before);
  _isplayingComic = false;
}

bool ChapterButton::OnTopScene() const {
  SceneBehaviour* current = SceneBehaviour::current();
  // The button's scene is taken from its topmost ancestor, then compared with the current scene.
  // With no current scene the press is let through.
  const Transform* t = &transform();
  while (t->parent()) t = t->parent();
  return !current || current->myScene() == t->gameObject().scene();
}

void ChapterButton::Refresh() {
  if (!stripToLoad) return;
  const int world = stripToLoad->levelInfo.worldNum;
  const int levels = BlueprintHolder::LevelCountOf(world);
  // A chapter opens once its whole world is done: with 12 levels, 11 completed keeps it locked and
  // 12 opens it. The levels > 0 test keeps a world without levels locked, where 0 == 0 would
  // otherwise open it.
  _isUnlocked = levels > 0 && levels == ProgressLoaderSaver::GetWorldProgress(world).levelsCompleted;
  if (ui::Image* image = chapterImage.Get()) image->SetColor(_isUnlocked ? Color::white() : Color::black());
  if (GameObject* lock = lockIcon.Get()) lock->SetActive(!_isUnlocked);
}

void ComicSecret::OnEnable() {
  std::shared_ptr<LevelProgress> progress = ProgressLoaderSaver::GetLevelProgress(SECRET_LEVEL);
  // No stored progress counts as not completed, and the picture stays as it was.
  if (!progress || !progress->levelStats.isCompleted) return;
  if (ui::Image* i = image.Get()) i->sprite = completeSprite;
}

void ChapterButton::Click() {
  // A press that reaches the page under another screen (or during a load) does nothing.
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  if (!OnTopScene()) return;
  // Progress may have changed since the page was built, so the lock is worked out again before it
  // decides what the press does.
  Refresh();
  Transform* shake = shakeWhenLockedTransform ? &shakeWhenLockedTransform->transform() : &transform();
  // The previous punch is ended before a new one starts, so quick presses don't leave two tweens
  // working on the same transform.
  _punch.Kill(true);
  if (_isUnlocked) {
    _punch = Tween::PunchScale(*shake, {-0.1f, -0.1f, -0.1f}, 0.2f, 10, 1).SetUpdate(true);
    Audio::Event("ui_select_general_bird");
    if (MenuComicLoader::instance) MenuComicLoader::instance->LoadComic(stripToLoad);
  } else {
    _punch = Tween::PunchRotation(*shake, 10, 0.5f, 10, 1).SetUpdate(true);
    Audio::Event("ui_lock_locked");
  }
}

MenuComicLoader* ComicsPage::AddLoader(GameObject& page) {
  auto* loader = page.AddComponent<MenuComicLoader>();
  loader->comicSceneSo = &SceneAssets::Comic();
  return loader;
}

// The strip needs at least one page, since the first one is the button's picture. The chapter
// keeps a pointer to the strip, so the strip must outlive the button; those from
// ComicStrips::All() do.
ChapterButton* ComicsPage::MakeChapter(Button* b, const ComicStripSO& strip, Vector2 pictureSize, Vector2 picturePosition) {
  ui::Image* picture = DefaultControls::CreateImage(&b->transform(), SpriteCache::Load(strip.frames.front().texture), pictureSize);
  picture->raycastTarget = false;
  picture->rectTransform()->SetAnchoredPosition(picturePosition);
  // The lock sits on the picture's middle, a third of its width.
  float side = std::min(pictureSize.x, pictureSize.y) / 3;
  ui::Image* lock = DefaultControls::CreateImage(&picture->transform(), SpriteCache::Load(LOCK_ICON), {side, side});
  lock->raycastTarget = false;
  lock->preserveAspect = true;
  lock->gameObject().SetName("Lock");
  auto* chapter = b->gameObject().AddComponent<ChapterButton>();
  chapter->lockIcon = &lock->gameObject();
  chapter->stripToLoad = &strip;
  chapter->button = b;
  chapter->chapterImage = picture;
  chapter->shakeWhenLockedTransform = &b->gameObject();
  chapter->Refresh();
  // The chapter sits on the same object as the button, so the captured pointer lasts as long as
  // the button does.
  b->onClick += [chapter] { chapter->Click(); };
  return chapter;
}

ComicSecret* ComicsPage::MakeSecret(RectTransform* parent, Vector2 size, Vector2 position) {
  ui::Image* picture = DefaultControls::CreateImage(&parent->transform(), SpriteCache::Load(SECRET_PICTURE), size);
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  picture->gameObject().SetName("Secret");
  picture->rectTransform()->SetAnchoredPosition(position);
  auto* secret = picture->gameObject().AddComponent<ComicSecret>();
  secret->image = picture;
  secret->completeSprite = SpriteCache::Load(SECRET_COMPLETE_PICTURE);
  // Added to an active page: its first showing already knows the progress.
  secret->OnEnable();
  return secret;
}

RectTransform* ComicsPage::Build(RectTransform* parent) {
  RectTransform* page = RectTransform::Create("Comics page", parent);
  page->Stretch();
  AddLoader(page->gameObject());
  Text* title = DefaultControls::CreateText(&page->transform(), "", 96, GameArt::INK);
  ScreenLayout::Localize(title, "Menu/Comics");
  title->rectTransform()->SetSizeDelta({900, 140});
  title->rectTransform()->SetAnchoredPosition({0, 520});
  // Taken by reference, because the chapters keep the addresses of these strips; a local copy
  // would leave them dangling.
  const auto& strips = ComicStrips::All();
  for (size_t i = 0; i < strips.size(); ++i) {
    const ComicStripSO& strip = strips[i];
    // Centres the row on the page: three strips stand at -1, 0 and 1 times the spacing, two would
    // stand at -0.5 and 0.5.
    float x = (static_cast<float>(i) - (static_cast<float>(strips.size()) - 1) / 2) * CHAPTER_SPACING;
    Button* b = DefaultControls::CreateButton(&page->transform(), "", {CHAPTER_WIDTH, CHAPTER_HEIGHT + 120});
    b->gameObject().SetName("Chapter " + std::to_string(i + 1));
    b->rectTransform()->SetAnchoredPosition({x, 0});
    ScreenLayout::Localize(b, strip.titleTerm);
    // The picture is 160 units shorter than its button and raised by 50, which leaves 30 units
    // above it and 130 below for the title.
    MakeChapter(b, strip, {CHAPTER_WIDTH - 40, CHAPTER_HEIGHT - 40}, {0, 50});
  }
  return page;
}
