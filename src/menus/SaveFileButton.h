#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class InputPlayer;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// One of the three save slots. A short tap makes it the active slot (the progress is reloaded
// from it); holding it (or the pad's B while it has the focus) turns it into its clear button,
// which deletes that slot's progress and no other. The second release after that turns it back.
// Sits on the slot's button object; the clear button is a child drawn over it.
class SaveFileButton : public engine::Behaviour,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerExitHandler,
                       public engine::ui::IPointerClickHandler,
                       public engine::ui::ISubmitHandler {
 public:
  static inline bool DEBUG = false;
  // The enabled slot buttons.
  static inline std::vector<SaveFileButton*> saveFileButtons;

  static constexpr float TIME_TO_TRANSFORM = 0.6f;
  static constexpr float CLEAR_FADE_TIME = 1.0f;
  // The current slot wears the current language's teal and a tick: the yellow frame is the focus.
  static constexpr engine::Color SELECT_COLOR = engine::Color::FromRGB(0x2EC4B6);
  static constexpr engine::Color CLEAR_COLOR = engine::Color::FromRGB(0xE63946);

  engine::Ref<engine::ui::Button> button;
  int saveFile = 0;
  float timeToTransform = TIME_TO_TRANSFORM;
  engine::Ref<engine::ui::Image> selectedImage;
  engine::Ref<engine::ui::Button> clearButton;
  engine::Ref<engine::GameObject> currentBadge;  // the tick on the current slot
  float pushScale = 0.92f;
  float pushAniTime = 0.08f;
  engine::Ease pushEase = engine::Ease::OutQuad;
  float transformScale = 1.08f;
  float transformAniTime = 0.15f;
  engine::Ease transformEase = engine::Ease::OutBack;
  float releaseAniTime = 0.15f;
  engine::Ease relEase = engine::Ease::OutBack;
  engine::Color selectColor = SELECT_COLOR;

  bool isSelected() const { return _isSelected; }
  bool isTransformed() const { return _isTransformed; }
  bool isPressed() const { return _isPressed; }

  void Select();
  void DeSelect();
  void Choose();
  void Highlight(bool on);
  void TransformButton(bool toClear);
  void ClearSaveFile();
  void ControllerPress();

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnSubmit(engine::ui::BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ScaleTo(float scale, float time, engine::Ease ease);
  void SetFaceShown(bool shown);
  bool HasFocus() const;
  static bool AnyReleaseThisFrame(const engine::InputPlayer* player);

  float _pointerDownTime = 0;
  bool _isSelected = false;
  bool _isTransformed = false;
  bool _isPressed = false;
  int _trashCounter = 0;
  engine::InputPlayer* _player = nullptr;
  engine::EventToken _clearToken = 0;
  engine::Tween _scale;
  engine::Tween _punch;
  engine::Tween _flash;
};
