#include "tutorials/ReminderOkButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void ReminderOkButton::Awake() {
  _awake = true;
  StartPulse();
}

// The sequence is killed when the button goes off; it starts again when it comes back.
void ReminderOkButton::OnEnable() {
  if (_awake && !_sequence.IsActive()) StartPulse();
}

void ReminderOkButton::OnDisable() {
  _sequence.Kill();
  transform().SetLocalScale(1.0f);
}

void ReminderOkButton::StartPulse() {
  _sequence.Kill();
  _sequence = engine::TweenSequence::Create();
  _sequence.Append(engine::Tween::Scale(transform(), 1.05f, HALF_TIME).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::Scale(transform(), 0.95f, HALF_TIME).SetEase(engine::Ease::InOutSine))
      .SetLoops(-1)
      .SetUpdate(true)
      .SetTarget(&transform());
}
