#pragma once
#include "comics/ComicStripSO.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "level/LevelInfo.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
}  // namespace engine::ui
struct SceneSO;

// Plays a strip again from the menu: the comic scene over the menu, the current level kept.
class MenuComicLoader : public engine::Behaviour {
 public:
  static inline MenuComicLoader* instance = nullptr;

  const SceneSO* comicSceneSo = nullptr;

  // Dropped while a comic plays or the scene loader is busy.
  void LoadComic(const ComicStripSO* stripToLoad);
  bool isPlayingComic() const { return _isplayingComic; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence PlayComic(const ComicStripSO* strip);
  bool _isplayingComic = false;
};

// A chapter of the comics page: open (its picture in colour) once every level of its world is
// completed, and then it plays its strip; locked it is black and shakes.
class ChapterButton : public engine::Behaviour {
 public:
  const ComicStripSO* stripToLoad = nullptr;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> chapterImage;
  engine::Ref<engine::GameObject> shakeWhenLockedTransform;
  engine::Ref<engine::GameObject> lockIcon;  // over the picture while the chapter is closed

  void Click();
  bool isUnlocked() const { return _isUnlocked; }
  void Refresh();

  void OnEnable() override { Refresh(); }
  void OnDestroy() override { _punch.Kill(); }

 private:
  bool OnTopScene() const;
  bool _isUnlocked = false;
  engine::Tween _punch;
};

// A picture of the comics page that shows completeSprite once the story's last level of world 5,
// (5, 15), is completed; until then its own sprite.
class ComicSecret : public engine::Behaviour {
 public:
  static constexpr LevelInfo SECRET_LEVEL{5, 15};
  engine::Ref<engine::ui::Image> image;
  engine::SpritePtr completeSprite;

  void OnEnable() override;
};

// The comics page of the main menu: one chapter button per strip under a title; a builder for the
// menu to place (it adds the menu's comic loader to the page).
class ComicsPage {
 public:
  static constexpr float CHAPTER_WIDTH = 420, CHAPTER_HEIGHT = 560, CHAPTER_SPACING = 470;
  static engine::ui::RectTransform* Build(engine::ui::RectTransform* parent);

  // The page's parts, for a page laid out elsewhere: the loader that plays the strips, and a
  // button made into the chapter of a strip (its first picture at that place and size).
  static MenuComicLoader* AddLoader(engine::GameObject& page);
  static ChapterButton* MakeChapter(engine::ui::Button* button, const ComicStripSO& strip, engine::Vector2 pictureSize,
                                    engine::Vector2 picturePosition);
  // The secret picture, at that place and size of parent.
  static ComicSecret* MakeSecret(engine::ui::RectTransform* parent, engine::Vector2 size, engine::Vector2 position);
};
