/*
 * Shows two kinds of reminder on one shared canvas, each with its own stored count of showings.
 * Both entry points go through Activate, which picks the text by that count, and the next swipe
 * hides the canvas again.
 */
#include "tutorials/ShittyReminder.h"

#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "platform/Audio.h"

void ShittyReminder::Awake() {
  if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
  instance = this;
  // Held from creation: the overlay's object may be off while the level is hidden.
  _onStartSwipe = engine::Subscription(ShotManager::OnStartSwipe, [this] { HandleStartSwipe(); });
  _timesActivatedTop = engine::StoredSettings::GetInt(TOP_KEY, 0);
  _timesActivatedSpeed = engine::StoredSettings::GetInt(SPEED_KEY, 0);
}

void ShittyReminder::OnDestroy() {
  _punch.Kill();
  _onStartSwipe.Reset();
  // A newer reminder may have taken over the instance in its own Awake, and that one must stay.
  if (instance == this) instance = nullptr;
}

void ShittyReminder::ActivateTop() { Activate(_timesActivatedTop, localizationTermsTop, TOP_KEY, v27Top); }

void ShittyReminder::ActivateSpeed() {
  Activate(_timesActivatedSpeed, localizationTermsSpeed, SPEED_KEY, v27Speed);
}

// The count comes in by reference, so the member and the stored setting rise together. A call
// while a reminder is up is dropped without using up a showing.
void ShittyReminder::Activate(int& times, const std::array<std::string, MAX_SHOWINGS>& terms, const char* key,
                              const engine::SpritePtr& sprite) {
  // A count outside 0..1 (a hand-edited settings file) counts as used up.
  if (times < 0 || times >= MAX_SHOWINGS || _isActive) return;
  // The count before the increase is the index: the first showing takes term 0, the second term 1.
  if (engine::ui::LocalizedText* l = localizer.Get()) l->SetTerm(terms[static_cast<size_t>(times)]);
  if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(true);
  _isActive = true;
  ++times;
  engine::StoredSettings::SetInt(key, times);
  if (engine::ui::Image* image = v27Image.Get()) {
    image->sprite = sprite;
    _punch.Kill();
    // A punch killed midway can leave the image off its size, so the new one starts from 1.
    image->transform().SetLocalScale(1.0f);
    _punch = engine::Tween::PunchScale(image->transform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1).SetTarget(image);
  }
  Audio::Event("ui_message_pre");
}

void ShittyReminder::Deactivate() {
  if (engine::ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
  _isActive = false;
}

void ShittyReminder::HandleStartSwipe() {
  if (_isActive) Deactivate();
}
