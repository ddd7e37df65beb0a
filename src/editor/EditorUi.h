#pragma once
#include <string>

#include "editor/LevelEditor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "level/BlockType.h"

namespace engine {
class GameObject;
class LineRenderer;
class Scene;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class LocalizedText;
class Slider;
class Text;
}  // namespace engine::ui

class ToolsManager : public engine::Behaviour {
 public:
  void SetTool(LevelEditor::State state, BlockType blockType);
};

// One palette button: a tool, and for the block tool its kind. Lit while it is the current tool.
// While the pointer rests on it or the pad's selection is on it, the status line names its kind.
class ToolsButton : public engine::Behaviour,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler,
                    public engine::ui::ISelectHandler,
                    public engine::ui::IDeselectHandler {
 public:
  static inline engine::Event<ToolsButton*> OnPointed;
  engine::Ref<ToolsManager> toolsManager;
  LevelEditor::State toolType = LevelEditor::State::block;
  BlockType blockType = BlockType::regular;
  engine::Ref<engine::ui::Image> frame;

  void Click();
  void Refresh();
  void Awake() override;
  void OnDisable() override;
  void OnPointerEnter(engine::ui::PointerEventData&) override;
  void OnPointerExit(engine::ui::PointerEventData&) override;
  void OnSelect(engine::ui::BaseEventData&) override;
  void OnDeselect(engine::ui::BaseEventData&) override;
  bool hovered() const { return _hovered; }
  bool selected() const { return _selected; }

 private:
  void SetPointed(bool hovered, bool selected);
  engine::Subscription _onTool;
  bool _hovered = false, _selected = false, _selectedByPointer = false;
};

// Shows the placement angle by its own turn.
class RotateButton : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _onRotate;
};

// The test/stop button: its label says what a press does.
class TestStopButton : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::LocalizedText> label;
  static constexpr const char* PLAY_TERM = "Editor/Test";
  static constexpr const char* STOP_TERM = "Editor/Stop";
  void Awake() override;

 private:
  engine::Subscription _onTest;
};

// The current tool and kind, and the editor's last word to the designer.
class EditorStatus : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::LocalizedText> tool;
  engine::Ref<engine::ui::LocalizedText> message;
  engine::Ref<engine::ui::Image> kind;
  void Awake() override;
  void Refresh();
  // The palette button whose kind the status line names now, if any.
  ToolsButton* pointed() const;

 private:
  engine::Subscription _onTool;
  engine::Subscription _onMessage;
  engine::Subscription _onPointed;
  engine::Ref<ToolsButton> _hovered, _selected;
};

// Cell lines over the level's area and a margin around it, redrawn as the level changes.
class GridLines : public engine::Behaviour {
 public:
  static constexpr int MARGIN = 6;  // cells beyond the level's blocks
  static constexpr float LINE_PIXELS = 1.5f;  // drawn width on screen, whatever the zoom
  engine::Ref<engine::LineRenderer> columns;
  engine::Ref<engine::LineRenderer> rows;
  void Awake() override;
  void LateUpdate() override;
  void Redraw();

 private:
  engine::Subscription _onNew;
  engine::Subscription _onChange;
};

// The developer panel's zoom: the view's half height in world units.
class DevZoomSlider : public engine::Behaviour {
 public:
  static constexpr float MIN_SIZE = 4, MAX_SIZE = 40;
  engine::Ref<engine::ui::Slider> slider;
  void OnValueChanged(float value);
  void OnEnable() override;  // starts from the view as it is
};

// Hides the interface for clean pictures of the level; the developer panel stays.
class DevUIToggle : public engine::Behaviour {
 public:
  void OnValueChanged(bool value);
};

// Opens and closes the developer panel. Hidden unless something shows it (a developer build).
class DevButton : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> devPanel;
  engine::Ref<engine::ui::Text> buttonText;
  void Awake() override;
  void Click();
};

// The part of the editor's interface that the developer switch hides.
class HideWithDevUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::CanvasGroup> group;
  void Awake() override;
  void Apply(bool hide);

 private:
  engine::Subscription _onHide;
};

class EditorScene {
 public:
  // The palette: every kind in its group, with the sprite it is drawn with.
  struct PaletteEntry {
    BlockType kind;
    const char* sprite;
    int group;  // index into GROUP_TERMS
  };
  static const PaletteEntry PALETTE[30];
  static const char* const GROUP_TERMS[6];
  static engine::SpritePtr KindSprite(BlockType kind);
  static std::string KindTerm(BlockType kind);  // the kind's name for players

  static void Build(engine::Scene&);
};
