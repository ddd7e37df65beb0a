#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editor/EditHistory.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/BlockType.h"
#include "level/LevelChecker.h"
#include "level/LevelInfo.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class BackgroundElement;
class BgHighlighter;
class LevelGenerator;
class LevelSection;
class SBlock;
struct TileData;

// The editing tool of the editor scene: places, paints and erases blocks on the grid of the level
// being shown, turns new blocks in quarter turns, keeps the undo history, pans and zooms the view,
// saves through the registry and keeps a recovery copy of unsaved work in the user data dir.
class LevelEditor : public engine::Behaviour {
 public:
  enum class State { erase = 0, block = 1, eraseWater = 2, background = 3 };
  static const char* StateName(State state);

  static inline bool DEBUG = false;
  static inline LevelEditor* instance = nullptr;

  static inline engine::Event<bool> OnEditMode;
  static inline engine::Event<float> OnRotate;
  // The tool or the kind changed (labels follow).
  static inline engine::Event<> OnToolChange;
  // A localized term to show the designer (saved, refused and why).
  static inline engine::Event<const std::string&> OnMessage;

  static constexpr float AUTOSAVE_INTERVAL = 30;  // unscaled seconds between recovery copies
  static constexpr const char* RECOVERY_FILE = LevelChecker::EDITOR_RECOVERY_FILE;
  static constexpr float MIN_ZOOM = 2, MAX_ZOOM = 30;
  static constexpr float ZOOM_STEP = 1.15f;

  engine::Ref<LevelGenerator> levelGenerator;
  engine::Ref<engine::GameObject> toolsPanel;
  engine::Ref<engine::GameObject> backgroundPanel;
  engine::Ref<BgHighlighter> bgHighlighter;
  float bgRotateSpeed = 10;  // degrees of decoration turn per world unit of vertical drag
  // Pointer edits are taken only while this says the pointer is free to edit (the scene is on
  // top, nothing covers it, the pointer is not over the interface).
  std::function<bool()> canEdit;

  void SetState(State newState);
  void SetBlockType(BlockType newBlockType);
  void ToggleMode();
  void Rotate90();
  void SetRotation(float angle);
  // Writes the level through the registry unless it lacks its start or goal; the answer goes out
  // through OnMessage. True when written.
  bool SaveToFile();
  void SwitchLevel(bool doIncrement);
  // Background tools: the decoration at that index (made when missing) becomes the selected one,
  // moved by dragging; or turned by dragging up and down.
  BackgroundElement* SelectBackgroundElement(int index);
  void SetTranslateUpdate() { _bgRotate = false; }
  void SetRotateUpdate() { _bgRotate = true; }
  BackgroundElement* selectedBackgroundElement() const;

  // The pointer's operation at a world point, as one frame of a held button.
  void ApplyAt(engine::Vector2 worldPos);
  void BeginStroke() { _history.BeginStep(); }
  void EndStroke() { _history.EndStep(); }
  // Runs an edit of the selected decoration as one undoable step.
  void EditBackground(const std::function<void()>& edit);
  bool Undo();
  bool Redo();

  // Recovery copy: written now (true when written); the level it holds; restore into the level.
  bool WriteRecovery();
  static std::filesystem::path RecoveryPath();
  static std::optional<LevelInfo> RecoveryLevel();
  bool RestoreRecovery();
  static void DiscardRecovery();

  State state() const { return _state; }
  BlockType selectedBlockType() const { return _selectedBlockType; }
  float rotation() const { return _rotation; }
  bool hasUnsavedChanges() const { return _dirty; }
  const EditHistory& history() const { return _history; }
  LevelSection* section() const;
  // Centre of the cell holding a world point.
  static engine::Vector2 Snap(engine::Vector2 worldPos);
  // The tile in that cell: a water-layer one (water, current) or any other.
  TileData* TileAt(engine::Vector2 worldPos, bool waterLayer) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void PlaceBlock(BlockType kind);
  void PlaceWater(BlockType kind);
  void Erase(bool waterLayer);
  SBlock* Add(BlockType kind, engine::Vector2 cell);
  void Remove(TileData* tile);
  void HandleKeys();
  void HandlePointer();
  void PanAndZoom();
  void HandleBackgroundPointer();
  engine::Camera* Cam() const;

  State _state = State::block;
  BlockType _selectedBlockType = BlockType::regular;
  float _rotation = 0;
  engine::Vector2 _worldPos;
  bool _dirty = false;
  float _sinceAutosave = 0;
  bool _stroking = false;
  bool _bgRotate = false;
  engine::Ref<BackgroundElement> _selectedBackgroundElement;
  std::optional<engine::Vector2> _dragLastFramePosition;
  std::optional<EditHistory::Change::Decoration> _bgDragBefore;  // the selection when the drag began
  void RecordBackground(const EditHistory::Change::Decoration& before);
  std::optional<engine::Vector2> _panFrom;  // screen point of the last frame of a pan
  EditHistory _history;
  engine::Subscription _onNewSection;
  engine::Subscription _onChangeLevel;
};
