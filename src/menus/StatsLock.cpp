/*
 * Answers a click on the button of its own object by rattling the lock picture and playing the
 * locked sound; Awake hooks the click up and OnDestroy unhooks it.
 */
#include "menus/StatsLock.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/Audio.h"

using namespace engine;

void StatsLock::Awake() {
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void StatsLock::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _rattle.Kill(true);
}

void StatsLock::Click() {
  if (ui::RectTransform* lock = lockRect.Get()) {
    // Ends the earlier rattle first, so fast taps don't overlap.
    _rattle.Kill(true);
    _rattle = Tween::PunchRotation(lock->transform(), RATTLE_DEGREES, RATTLE_TIME, 10, 1).SetUpdate(true);
  }
  Audio::Event("ui_lock_locked");
}
