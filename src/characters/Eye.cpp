/*
 * Runs the blinking of a pair of eyes. The first eye to update in a frame counts both timers down,
 * and when its own drops below zero it flips both eyes between open and closed.
 */
#include "characters/Eye.h"

#include "engine/core/GameObject.h"
#include <random>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

// Blinks draw from their own generator: the game's shared one drives play, and replays must not
// change with how many eyes are on screen.
float Eye::OpenTime() {
  // The fixed seed gives the same series of waits on each run.
  static std::minstd_rand generator(27);
  return MIN_OPEN_TIME + OPEN_TIME_RANGE * std::uniform_real_distribution<float>(0, 1)(generator);
}

void Eye::Awake() {
  // A positive blinkTime set beforehand is kept as the first wait.
  if (blinkTime <= 0) blinkTime = OpenTime();
}

void Eye::Update() {
  if (frameCount == engine::Time::frameCount) return;
  Eye* other = otherEye.Get();
  frameCount = engine::Time::frameCount;
  // Stamping the partner makes its own Update return early; otherwise both timers would run down
  // twice a frame.
  if (other) other->frameCount = frameCount;

  blinkTime -= engine::Time::deltaTime;
  if (other) other->blinkTime -= engine::Time::deltaTime;
  if (blinkTime < 0) {
    if (blink) {
      blink = false;
      blinkTime = OpenTime();
      if (other) {
        other->blink = false;
        other->blinkTime = OpenTime();
      }
    } else {
      blink = true;
      blinkTime = BLINK_TIME;
      if (other) {
        other->blink = true;
        other->blinkTime = BLINK_TIME;
      }
    }
  }
  Show();
  if (other) other->Show();
}

void Eye::Show() {
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(!blink);
  if (engine::SpriteRenderer* p = pupil.Get()) p->SetEnabled(!blink);
  if (engine::SpriteRenderer* l = lid.Get()) l->SetEnabled(blink);
}
