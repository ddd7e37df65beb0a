#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
namespace engine::ui {
class Image;
}
class BackgroundElementData;
class Blueprint;
class LevelEditor;

// The decoration sprites of one world, matched to a blueprint's records by position.
struct BackgroundSetSO {
  std::vector<engine::SpritePtr> sprites;
};

// One decoration: shows and edits its blueprint record in place.
class BackgroundElement : public engine::Behaviour {
 public:
  static inline engine::Event<> OnUpdate;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Init(engine::SpritePtr sprite, int index, std::shared_ptr<BackgroundElementData> data);
  void Move(engine::Vector2 delta);
  void Rotate(float degrees);
  void SetActive(bool isActive);
  bool ToggleActive();
  bool GetActive() const;
  void FlipX();
  void FlipY();
  float angle() const;  // degrees about the screen normal
  const std::shared_ptr<BackgroundElementData>& data() const { return _data; }

 private:
  void UpdateTransform();
  void HandleUpdate();
  std::shared_ptr<BackgroundElementData> _data;
  engine::Subscription _onApply;
};

// What lies behind a level: the colour plate, and the default backdrop or the decorations of the
// current world's set that the blueprint places.
class Background : public engine::Behaviour {
 public:
  static inline Background* instance = nullptr;
  static inline engine::Event<> OnChange;

  engine::Ref<engine::GameObject> defaultBackground;
  engine::Ref<engine::SpriteRenderer> colorBackground;
  std::vector<BackgroundSetSO> backgroundSets;  // by world number; the last for worlds beyond
  // The world whose set is used; the current level's world unless set.
  std::function<int()> currentWorld;

  void GenerateBackground(const std::shared_ptr<Blueprint>& blueprint);
  void Clear();
  void Regenerate();
  BackgroundElement* Select(int index);
  const BackgroundSetSO* GetCurrentBackgroundSet() const;
  const std::vector<engine::Ref<BackgroundElement>>& elements() const { return _backgroundElements; }

  // The sets the game ships: a themed set per world, a neutral one for the rest (also the last).
  static std::vector<BackgroundSetSO> DefaultSets();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<BackgroundElement>> _backgroundElements;
  std::shared_ptr<Blueprint> _currentBlueprint;
  const BackgroundSetSO* _currentBackgroundSetSo = nullptr;
  engine::Subscription _onUpdate;
};

class BgToolsManager;

class BgToolsButton : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> image;
  void Init(int index, engine::SpritePtr sprite, BgToolsManager* manager);
  void Click();
  int index() const { return _index; }

 private:
  int _index = 0;
  engine::Ref<BgToolsManager> _bgToolsManager;
};

// The editor's background panel: one button per decoration sprite of the set, at most
// buttonSpawnCount.
class BgToolsManager : public engine::Behaviour {
 public:
  int buttonSpawnCount = 18;
  engine::Ref<LevelEditor> levelEditor;
  void Init();
  void SelectBackgroundElement(int index);
  const std::vector<engine::Ref<BgToolsButton>>& buttons() const { return _buttons; }

 private:
  std::vector<engine::Ref<BgToolsButton>> _buttons;
};

// Frames the selected decoration on screen.
class BgHighlighter : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> highlightImage;
  engine::Ref<engine::ui::Image> enabledImage;  // shown while the decoration is visible
  void SetElement(BackgroundElement* element);
  void ToggleVisible();
  void FlipX();
  void FlipY();
  BackgroundElement* element() const { return _currentBackgroundElement.Get(); }
  void LateUpdate() override;

 private:
  engine::Ref<BackgroundElement> _currentBackgroundElement;
};
