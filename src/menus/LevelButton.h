#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "level/BlueprintToSpriteOptionsSO.h"
#include "level/LevelInfo.h"

namespace engine {
class GameObject;
class InputPlayer;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
struct LevelProgress;
struct SceneSO;
class LevelButtonSpawner;

// One level on a world page: its thumbnail, number, star or lock. The first click selects it
// (showing the play symbol and the level's panel), the second loads the level. The selected
// button also takes the controller while it has the focus: stick up and down walk the world's
// levels, sideways the worlds, "A" clicks.
class LevelButton : public engine::ui::Selectable, public engine::ui::IPointerClickHandler {
 public:
  enum class DevMode { none = 0, custom = 1, dev = 2 };
  static constexpr float STICK_THRESHOLD = 0.3f;
  static constexpr float VERTICAL_REPEAT = 0.13f;
  static constexpr float HORIZONTAL_REPEAT = 0.2f;
  static constexpr float FIRST_REPEAT_EXTRA = 0.15f;
  static constexpr float PLAY_PUNCH = 0.2f;
  static constexpr float CLICK_PUNCH = -0.1f;
  static constexpr float LOCK_WIGGLE_DEGREES = 30;
  static constexpr float LOCK_WIGGLE_TIME = 0.5f;
  static constexpr int REMOVE_PRESSES = 3;

  static LevelButton* selectedLevelButton() { return _selected.Get(); }
  static inline engine::Event<LevelButton*> OnSelectNew;
  // The stick or the keys pushed sideways past the first (-1) or the last (1) page: the focus
  // leaves the levels for the screen's other controls.
  static inline engine::Event<LevelButton*, int> OnLeavePages;
  static float lastControllerInput() { return _lastControllerInput; }

  float selectScale = 1.06f;  // the ring stays inside its row's slot
  float selectTime = 0.15f;
  const SceneSO* levelScene = nullptr;
  const SceneSO* builderScene = nullptr;
  BlueprintToSpriteOptionsSO blueprintToSpriteOptions;
  engine::SpritePtr playSprite, lonelynessSprite;
  engine::Ref<engine::GameObject> devButtons, customButtons;
  engine::Ref<engine::ui::Image> silhuetteImage, playImage, lockedImage, buttonImage, starImage, selectedImage;
  engine::Ref<engine::ui::RectTransform> playImageContainer;
  engine::Ref<engine::ui::Text> levelText;

  LevelInfo levelInfo() const { return _levelInfo; }
  engine::SpritePtr silhuetteSprite() const { return _silhuetteSprite; }
  DevMode devMode() const { return _devMode; }
  bool isLocked() const { return _isLocked; }
  bool isSelected() const { return _selected.Get() == this; }
  const std::shared_ptr<LevelProgress>& levelProgress() const { return _levelProgress; }
  LevelButtonSpawner* spawner() const { return _levelButtonSpawner.Get(); }

  void Initialize(int worldNum, int levelNum, LevelButtonSpawner* spawner);
  void Redraw();
  void Select();
  void Deselect();
  void Click();
  void UpdateProgressStatus();
  void UpdatePlayButtonSprite();
  // The editing commands of developer and custom worlds.
  void MoveLevel(bool moveLeft);
  void MoveWorld(bool moveLeft);
  void Duplicate();
  void Remove();

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  // The focus brought here from another control selects this level.
  void OnSelect(engine::ui::BaseEventData& eventData) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence RedrawSpriteCr();
  void DrawThumbnail();
  void HandleController();
  // Selects a button of another page or of this one and brings it into view.
  static void Goto(LevelButton* target, bool instantWorld);

  static inline engine::Ref<LevelButton> _selected;
  static inline float _lastControllerInput = -1;
  static inline bool _walking = false;  // a stick step from one level button to another

  LevelInfo _levelInfo;
  engine::SpritePtr _silhuetteSprite;
  DevMode _devMode = DevMode::none;
  std::shared_ptr<LevelProgress> _levelProgress;
  engine::Ref<LevelButtonSpawner> _levelButtonSpawner;
  int _removeButton = 0;
  bool _isLocked = false;
  engine::InputPlayer* _player = nullptr;
  engine::Tween _selectFade, _selectScaleTween, _playPunch, _lockPunch;
};

// The thumbnails share one texture: the generator's atlas, copied over slot by slot as they are
// drawn.
class LevelThumbnails {
 public:
  static engine::SpritePtr Generate(LevelInfo level, const BlueprintToSpriteOptionsSO& options);
};
