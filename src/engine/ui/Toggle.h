#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

enum class ToggleTransition { none, fade };

// An on/off switch: a tap or a submit flips isOn and raises onValueChanged(isOn); the graphic
// (a check mark) shows while it is on. In a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  static constexpr float FADE_DURATION = 0.1f;

  ToggleTransition toggleTransition = ToggleTransition::fade;
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return _group.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void InternalToggle();
  void PlayEffect(bool instant);

  bool _isOn = true;
  Ref<ToggleGroup> _group;
};

}  // namespace engine::ui
