/*
 * Keeps a heart image pulsing and matched to the current level's world. The pulse is built once in
 * Start and killed in OnDestroy, while the level subscription is held from OnEnable to OnDisable.
 */
#include "menus/MenuOrgan.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "menus/PanelParts.h"
#include "play/CurrentLevel.h"

using namespace engine;

void MenuOrgan::Start() {
  _started = true;
  _sequence = TweenSequence::Create();
  _sequence.Append(Tween::PunchScale(transform(), {scalePunch, scalePunch, scalePunch}, time, vibrato, elasticity));
  _sequence.SetLoops(-1);
  _sequence.SetUpdate(true);
  _sequence.SetTarget(this);
}

void MenuOrgan::OnEnable() {
  _levelChange = Subscription(CurrentLevel::OnChangeCurrentLevel, [this] { Refresh(); });
  // Level changes made while this was disabled went unheard, so the picture is brought up to date
  // here.
  Refresh();
}

void MenuOrgan::OnDisable() { _levelChange.Reset(); }

void MenuOrgan::OnDestroy() { _sequence.Kill(); }

void MenuOrgan::Update() {
  if (++_frames < REFRESH_FRAMES) return;
  _frames = 0;
  Refresh();
}

void MenuOrgan::Refresh() {
  ui::Image* i = image.Get();
  if (!i) return;
  SpritePtr heart = PanelParts::WorldIcon(CurrentLevel::levelInfo().worldNum);
  if (i->sprite != heart) i->sprite = heart;
}
