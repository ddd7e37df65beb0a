#pragma once
#include "bubble/BubbleMaterial.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Renderer;
class SpriteRenderer;
class Transform;
}  // namespace engine
class Prefab;

// The bubble's picture (on the sprite object under the bubble's visual child): squashes on launch
// and landing by the impact, stretches along its flight, breathes, faces its surface or its
// flight, sinks a little into the wall it holds, swaps its idle, flight and ground pictures, and
// blinks white and shows its highlight when it gets a jump back. It never touches the motion.
class AnimateBubble2 : public engine::Behaviour {
 public:
  float stickToWallness = 0;
  float outlineStickToWallness = 0;
  float airVelocityStretchX = 0;
  float airVelocityStretchY = 0;
  float breatheAmount = 0;
  float breatheFreq = 0;
  float blinkTime = 0;
  float landSquashAmountX = 0, landSquashAmountY = 0, landSquashDuration = 0;
  float jumpSquashAmountX = 0, jumpSquashAmountY = 0, jumpSquashDuration = 0;
  float bounceSquashDuration = 0;
  engine::SpritePtr idleSprite, jumpSprite, groundSprite;
  const Prefab* blinkJuice = nullptr;
  engine::SpriteRenderer* secondarySpriteRenderer = nullptr;
  engine::Renderer* highlight = nullptr;
  engine::Transform* jumpIndicator = nullptr;
  BubbleMaterial* slimeMaterial = nullptr;  // tints the outline sprite, the spit around the bubble

  static constexpr float INDICATOR_SHOT_TIME = 0.4f;
  static constexpr float INDICATOR_BACK_TIME = 0.3f;
  static constexpr float INDICATOR_SCALE = 0.33f;
  static constexpr float SCALE_LERP = 0.1f;  // per physics step towards the target shape

  float breatheScale() const { return _breatheScale; }
  // Punches the shape by the bubble's speed into the surface with that normal.
  void Squash(engine::Vector2 normal, float duration);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ResetLook();
  void PlaceOnSurface();
  void InAir();
  void Launch(engine::Vector2 impulse);
  void Land();
  void Bounce(engine::Vector2 normal);
  void AfterMove();
  void Regain();
  void Blink();
  void Show(const engine::SpritePtr& sprite);

  engine::SpriteRenderer* _spriteRenderer = nullptr;
  engine::Color _orgColor = engine::Color::white();
  engine::Color _secondaryColor = engine::Color::white();
  float _breatheScale = 1;
  bool _bounceFrame = false;
  engine::Ref<engine::GameObject> _currentBlink;
  engine::Tween _scaleTween;  // the running squash or stretch punch, if any
  engine::Subscription _onSpawn, _onHide, _onShot, _onUnattach, _onEndAir, _onHitWall, _onAttach, _onAfterMove,
      _onBounce, _onRegain, _onUseAll, _onSlomo;
};
