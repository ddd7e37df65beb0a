#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

// The bubble's look that the life cycle drives: fades the visual child in on spawn and out when
// the goal swallows the bubble, by scaling it.
class AnimateBubble : public engine::Behaviour {
 public:
  static constexpr float FADE_TIME = 0.25f;
  // From this size of its look (fading in or out) the bubble counts as seen.
  static constexpr float VISIBLE_SCALE = 0.5f;

  float fadeTime = FADE_TIME;

  // Does nothing while the object is inactive.
  void Fade(bool doFadeIn);
  // Whether the look is big enough to be seen (always, without a visual child).
  bool isVisible() const;

  void Awake() override;

 private:
  engine::Sequence FadeCr(bool doFadeIn);
  engine::Transform* _child = nullptr;  // the first child, which carries the visuals
  engine::SequenceHandle _fade;
};
