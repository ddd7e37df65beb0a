#pragma once
#include "bubble/BubbleMaterial.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

// The bubble's colour and size: swings the slime between two colours, turns the trail and the
// drips to a warning colour while no jump is left, and fades the visual child in on spawn and out
// when the goal swallows the bubble, by scaling it.
class AnimateBubble : public engine::Behaviour {
 public:
  static constexpr float FADE_TIME = 0.25f;
  // From this size of its look (fading in or out) the bubble counts as seen.
  static constexpr float VISIBLE_SCALE = 0.5f;
  static constexpr float CHANGE_FREQ = 1;  // radians per second of the slime's swing

  engine::Color normalColor1 = engine::Color::white();
  engine::Color normalColor2 = engine::Color::white();
  engine::Color noJumpsColor = engine::Color::white();
  float changeFreq = CHANGE_FREQ;
  BubbleMaterial* particleMaterial = nullptr;
  BubbleMaterial* trailMaterial = nullptr;
  BubbleMaterial* slimeMaterial = nullptr;
  // Over 0..1 of the fade, a little past full size and back; ends on its final value.
  engine::AnimationCurve fadeCurve{engine::Keyframe(0, 0, 0, 3.5f), engine::Keyframe(0.6f, 1.1f), engine::Keyframe(1, 1)};
  float fadeTime = FADE_TIME;

  // The swinging colour of this frame, and the colour in force (the warning colour when no jump is
  // left).
  engine::Color normalColor() const { return _normalColor; }
  engine::Color currentColor() const { return _currentColor; }

  // Does nothing while the object is inactive.
  void Fade(bool doFadeIn);
  // Whether the look is big enough to be seen (always, without a visual child).
  bool isVisible() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence FadeCr(bool doFadeIn);
  engine::Transform* _child = nullptr;  // the first child, which carries the visuals
  engine::SequenceHandle _fade;
  engine::Color _normalColor = engine::Color::white();
  engine::Color _currentColor = engine::Color::white();
};
