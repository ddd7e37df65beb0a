#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "level/LevelInfo.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Canvas;
}
class Background;
class BgToolsManager;
class LevelEditor;
class LevelGenerator;
class SceneButton;

// Controller of the editor scene: builds the level being edited, frames it, and switches between
// editing (time stopped, the editor's tools on) and testing in place with the real bubble, seen
// as the player will see it (the tools out of the way, the level's own camera). Leaving with
// unsaved work asks first; the work stays offered back either way.
class InSceneBuilder : public InScene {
 public:
  static inline InSceneBuilder* instance = nullptr;
  static inline engine::Event<bool> OnChangeTestState;
  // The level opened when the editor scene is started alone (`mulloop --editor W:L`).
  static inline LevelInfo levelWhenAlone{1, 0};

  LevelInfo editorLevel{1, 0};
  engine::Ref<LevelGenerator> levelGenerator;
  engine::Ref<LevelEditor> levelEditor;
  engine::Ref<SceneButton> backButton;  // goes back; the Back button asks RequestLeave first
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::GameObject> editTools;  // shown only while editing: palette, undo, status...
  engine::Ref<engine::GameObject> grid;
  engine::Ref<engine::GameObject> leavePanel;  // "leave with unsaved work?"
  engine::Ref<engine::ui::Button> leaveButton;
  engine::Ref<engine::ui::Button> stayButton;
  engine::Ref<BgToolsManager> bgToolsManager;
  engine::Ref<Background> background;
  engine::Ref<engine::GameObject> restorePanel;  // the offer to restore unsaved work
  std::vector<engine::Ref<engine::GameObject>> objectsToControl;
  engine::Ref<engine::GameObject> devButton;  // shown in developer mode

  bool isTesting() const { return _isTesting; }
  // Shown, its level built and the screen uncovered.
  bool isReady() const { return _ready; }
  void SetTesting(bool doTest);
  void ToggleTesting() { SetTesting(!_isTesting); }
  // Whether the pointer and keys belong to the editor now: its scene on top, nothing moving, no
  // question open.
  bool OwnsInput() const;
  // The Back button, Escape, Backspace or the pad's B while editing: leaves the editor, asking
  // first when there is unsaved work.
  void RequestLeave();
  bool isAskingToLeave() const;
  // The answer to that question.
  void AnswerLeave(bool leave);
  // The share of the screen's height the top row of buttons takes while testing.
  float TopInsetShare() const;
  void FrameLevel();

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Sequence ShowCr();
  bool Settled() const;
  void Leave();
  // Testing shows the level as it is played: the level's area and top band for the camera, the
  // camera fitted and placed as the level scene does; editing gets its own view back.
  void ViewAsPlayer(bool on);
  std::optional<engine::Rect> MeasureArea() const;

  struct EditView {
    engine::Vector3 position;
    float size = 0;
  };
  bool _playerView = false;
  bool _lockToBubble = true;  // the camera manager's own setting, given back when the editor goes
  EditView _editView;
  std::optional<engine::Rect> _area;
  std::function<std::optional<engine::Rect>()> _savedArea;
  std::function<float()> _savedInset;
  engine::Sequence HideCr();

  bool _isTesting = false;
  bool _ready = false;
  float _cameraSize = 0;
  engine::Subscription _onDie;
  engine::Subscription _onWin;
  engine::Subscription _onNewSection;
};
