#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "level/LevelInfo.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
}
class Background;
class BgToolsManager;
class LevelEditor;
class LevelGenerator;
class SceneButton;

// Controller of the editor scene: builds the level being edited, frames it, and switches between
// editing (time stopped, the editor's tools on) and testing in place with the real bubble.
class InSceneBuilder : public InScene {
 public:
  static inline InSceneBuilder* instance = nullptr;
  static inline engine::Event<bool> OnChangeTestState;
  // The level opened when the editor scene is started alone (`mulloop --editor W:L`).
  static inline LevelInfo levelWhenAlone{1, 0};

  LevelInfo editorLevel{1, 0};
  engine::Ref<LevelGenerator> levelGenerator;
  engine::Ref<LevelEditor> levelEditor;
  engine::Ref<SceneButton> backButton;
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
  // Whether the pointer and keys belong to the editor now: its scene on top, nothing moving.
  bool OwnsInput() const;
  void FrameLevel();

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Sequence ShowCr();
  engine::Sequence HideCr();

  bool _isTesting = false;
  bool _ready = false;
  float _cameraSize = 0;
  engine::Subscription _onDie;
  engine::Subscription _onWin;
  engine::Subscription _onNewSection;
};
