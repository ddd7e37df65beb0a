#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Turns input into UI events, first thing in every frame (before the Updates): pointers (the
// mouse, or the touches while there are any) go to the topmost UI element under them, and
// controller or key navigation goes to the one selected object.
//
// Pointers: enter/exit as they move over elements; down on press; up and click on release over
// the same element; a press on something draggable first gets "initialize potential drag", then
// begin drag once it has moved pixelDragThreshold pixels (a drag cancels the click), drag while
// moving, end drag (and drop on what is under it) on release; the mouse wheel scrolls.
// A press on empty space, or on something that cannot be selected, clears the selection.
//
// Navigation (player 0 of the input map): axes "X"/"Y" (stick, d-pad, arrows) move the selection,
// once at the push, again after repeatDelay and then inputActionsPerSecond times a second while
// held; button "A" (Return, Space) submits, "B" (Backspace) or the Escape key cancels.
//
// One event system is current at a time: the first enabled one.
class EventSystem : public UIBehaviour {
 public:
  static EventSystem* current();

  Ref<GameObject> firstSelectedGameObject;  // selected on the first frame
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;
  std::string horizontalAxis = "X";
  std::string verticalAxis = "Y";
  std::string submitButton = "Confirm";
  std::string cancelButton = "MenuBack";
  float inputActionsPerSecond = 10;
  float repeatDelay = 0.5f;
  float moveDeadZone = 0.6f;  // how far a stick must be pushed to navigate

  GameObject* currentSelectedGameObject() const { return _selected.Get(); }
  // Deselects the old object and selects the new one (either may be null).
  void SetSelectedGameObject(GameObject* selected);
  bool alreadySelecting() const { return _selecting; }

  // Whether that pointer (Input::MOUSE_POINTER_ID or a touch's fingerId) is over a UI element
  // this frame, so game input can leave it to the UI. A finger that lifted this frame still counts.
  static bool IsPointerOverUI(int pointerId = Input::MOUSE_POINTER_ID);
  // Whether any pointer is.
  static bool IsAnyPointerOverUI();
  // Hit tests a screen point now, against the current layout.
  static bool IsScreenPointOverUI(Vector2 screenPoint);
  // Every UI element under a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // What the event system knows of a pointer this frame; null when it is not down or tracked.
  const PointerEventData* GetPointerEventData(int pointerId) const;

  // One frame of input to events; the UI runs it from Engine::beforeUpdate.
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

 private:
  friend class UISystem;
  friend class UIWalker;
  static void ClearRegistry();
  PointerEventData& GetPointerData(int id, bool& created);
  void ProcessTouches();
  void ProcessMouse();
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* currentOverGo);
  bool SendUpdateSelected();
  bool SendMove();
  void SendSubmitAndCancel();
  RaycastResult RaycastFirst(Vector2 screenPoint) const;
  bool MouseIsTheTouch();

  Ref<GameObject> _selected;
  bool _selecting = false;
  std::map<int, std::unique_ptr<PointerEventData>> _pointers;
  std::vector<int> _endedTouches;  // dropped at the start of the next frame
  // Navigation repeat.
  Vector2 _lastMoveVector;
  Vector2 _lastRawMove;
  int _consecutiveMoveCount = 0;
  float _prevActionTime = -1000;
  // Mouse events SDL makes from touches leave the mouse where the finger lifted; it is not
  // treated as hovering there until it really moves.
  bool _mouseParkedByTouch = false;
  Vector2 _parkedMousePosition;
};

}  // namespace engine::ui
