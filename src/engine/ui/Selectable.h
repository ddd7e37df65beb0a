#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Selectable;

enum class SelectionState { normal, highlighted, pressed, selected, disabled };
enum class Transition { none, colorTint };

// How a selectable reacts to navigation. automatic (and the one-axis variants) picks the nearest
// interactable selectable in the pushed direction; explicitLinks follows the given links only.
enum class NavigationMode { none, horizontal, vertical, automatic, explicitLinks };

struct Navigation {
  NavigationMode mode = NavigationMode::automatic;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
};

// Tints of the target graphic per state, reached over fadeDuration seconds of unscaled time.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

// Base of the controls: interactable (and allowed by the canvas groups above it), a look per state
// (normal, highlighted under the pointer, pressed, selected, disabled), selection by the event
// system and navigation between selectables with a controller or the keys.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  Navigation navigation;
  Transition transition = Transition::colorTint;
  ColorBlock colors;
  // The graphic the tints go to; the object's own graphic when not set.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return _isPointerInside; }
  bool isPointerDown() const { return _isPointerDown; }
  bool hasSelection() const { return _hasSelection; }

  // The selectable a push in this direction leads to, or null.
  virtual Selectable* FindSelectableOnLeft();
  virtual Selectable* FindSelectableOnRight();
  virtual Selectable* FindSelectableOnUp();
  virtual Selectable* FindSelectableOnDown();
  // Nearest interactable, navigable selectable in a world direction from this one's edge.
  Selectable* FindSelectable(Vector2 direction);
  // Makes this the event system's selected object.
  void Select();

  // Live selectables in the order they were enabled.
  static const std::vector<Selectable*>& allSelectables();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  friend class UISystem;
  friend class UIWalker;
  // Moves the look to a state; instant skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Re-evaluates the state and transitions when it changed (the UI does it every frame).
  void UpdateSelectionState();
  // Shows the pressed look for a moment (a controller submit has no pointer to hold it).
  void FlashPressed(float seconds);
  Graphic* TargetGraphic() const;

 private:
  static void ClearRegistry();
  void Navigate(AxisEventData& eventData, Selectable* target);

  bool _interactable = true;
  bool _isPointerInside = false;
  bool _isPointerDown = false;
  bool _hasSelection = false;
  float _pressedUntil = -1;
  SelectionState _shownState = SelectionState::normal;
  bool _stateShown = false;  // false: the next transition is instant
  Ref<Graphic> _tinted;      // the graphic the shown state went to
};

}  // namespace engine::ui
