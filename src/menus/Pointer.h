#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Controller.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class InputPlayer;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

// A software cursor drawn by the game over everything: under the mouse with a mouse, at the
// selected control's corner with a pad (for a television, a recording, a big screen). Hidden
// unless someone asks for it: the developers' key toggles it.
class Pointer : public engine::Behaviour {
 public:
  enum class State { mouse = 0, controller = 1 };
  static constexpr engine::KeyCode TOGGLE_KEY = engine::KeyCode::f8;
  static constexpr float FAR_AWAY = 100000;
  static constexpr int SORTING_ORDER = 32000;  // over transitions and splashes

  static Pointer* instance() { return _instance.Get(); }

  engine::Ref<engine::ui::Image> pointerImage;
  engine::Ref<engine::ui::RectTransform> pointerRect;
  engine::SpritePtr pointerNeutral, pointerPress;
  float lerpSpeed = 0.1f;

  bool isVisible() const { return _isVisible; }
  State state() const { return _state; }

  void SetVisible(bool visible);
  void ToggleVisible();
  void SetState(State state);
  void Init();

  // Its canvas, over every screen, in the root scene.
  static Pointer* Build();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Apply(const engine::ControllerPtr& controller);

  static inline engine::Ref<Pointer> _instance;
  bool _isVisible = false;
  State _state = State::mouse;
  std::array<engine::Vector2, 4> corners{};
  engine::Ref<engine::GameObject> _currentSelectedObject;
  bool _hasSelection = false;
  int _hideNextFrame = 0;
  engine::InputPlayer* _player = nullptr;
  engine::Subscription _controllerChange, _pause;
};
