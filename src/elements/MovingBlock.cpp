/*
 * Runs one slide per catch as a sequence: MoveCr looks ahead with a ray, turns _up round if there
 * is no room, moves the block in physics steps and finishes with the arrow. _isMoving is set for
 * the whole slide, so HandleAttach ignores catches in between. ResetMe can cut in at any point,
 * which is why it stops the sequence and clears the flag itself.
 */
#include "elements/MovingBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"
#include "platform/Audio.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Tween FadeArrow(engine::SpriteRenderer& r, float alpha, float duration) {
  // The tween's callbacks hold a Ref rather than the reference, so they can test whether the
  // renderer still exists.
  engine::Ref<engine::SpriteRenderer> ref(&r);
  return engine::Tween::ToAlpha([ref] { return ref ? ref->color : engine::Color::clear(); },
                                [ref](engine::Color c) {
                                  if (ref) ref->color = c;
                                },
                                alpha, duration)
      .SetTarget(&r);
}

}  // namespace

void MovingBlock::Awake() {
  if (SBlock* block = GetComponentInParent<SBlock>()) {
    _onAttach = BlockEventHook(*block, block->OnBubbleAttach, [this](bool didAttach) { HandleAttach(didAttach); });
    _onInitialize = BlockEventHook(*block, block->OnInitialize, [this] { HandleInitialize(); });
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { HandleReset(); });
  }
}

void MovingBlock::OnEnable() { _startLocation = transform().position(); }

void MovingBlock::FinishArrowTweens() {
  if (engine::GameObject* a = arrow.Get()) engine::Tween::Complete(&a->transform());
  if (activeArrowSpriteRenderer) engine::Tween::Complete(activeArrowSpriteRenderer);
}

void MovingBlock::ResetMe() {
  // Comes before the colour and rotation are set below, because completing a tween applies its end
  // values and would overwrite them.
  FinishArrowTweens();
  _slide.Stop();
  _isMoving = false;
  // A jump, not a sweep: a kinematic body moved by its transform would shove what lies between.
  // Each call syncs the whole pose from the body, so the rotation the section just gave the block
  // goes in first.
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    body->SetRotation(transform().rotation());
    body->SetPosition({_startLocation.x, _startLocation.y});
  } else
    transform().SetPosition(_startLocation);
  // A slide may have left _up reversed, so the direction is read afresh from the restored
  // rotation.
  _up = transform().up();
  _startUp = {_up.x, _up.y, 0};
  if (activeArrowSpriteRenderer) activeArrowSpriteRenderer->color = _clearWhite;
  if (engine::GameObject* a = arrow.Get()) a->transform().SetLocalRotation(0);
}

void MovingBlock::HandleAttach(bool didAttach) {
  if (!didAttach || _isMoving) return;
  _slide = StartSequence(MoveCr());
}

engine::Sequence MovingBlock::MoveCr() {
  // 1
  _isMoving = true;
  if (activeArrowSpriteRenderer) FadeArrow(*activeArrowSpriteRenderer, 1, ARROW_FADE_TIME);

  // 2, 3
  auto probe = [this] {
    Vector3 p = transform().position();
    // The ray starts raycastOffset ahead of the block's middle, so hit.distance is counted from
    // there and not from the middle.
    return engine::Physics2D::Raycast(Vector2{p.x, p.y} + _up * raycastOffset, _up, engine::Physics2D::INFINITE_DISTANCE,
                                      collideMask);
  };
  Vector2 firstUp = _up;
  engine::RaycastHit2D hit = probe();
  // A miss counts as no room that way, as an obstacle right in front does.
  if (!hit || hit.distance < REVERSE_DISTANCE) {
    _up = -_up;
    hit = probe();
  }
  if (!hit) {
    // Open both ways: nowhere to stop, so stay.
    if (DEBUG) engine::Log("Moving block has nothing to slide to", this);
    // Undoes the reversal, so a failed search leaves the direction as it was.
    _up = firstUp;
    FinishArrowTweens();
    if (activeArrowSpriteRenderer) FadeArrow(*activeArrowSpriteRenderer, 0, ARROW_FADE_TIME);
    _isMoving = false;
    co_return;
  }

  // 4, 5
  Vector3 origin = transform().position();
  // With the default values, a block at height 0 facing an obstacle at height 5 casts from 0.5 and
  // gets a distance of 4.5. It stops at 5 - 0.5 = 4.5 after 0.1 * 4.5 = 0.45 seconds.
  Vector2 end = hit.point - _up * stopDistance;
  Vector3 target{end.x, end.y, origin.z};
  float totalTime = moveTime * hit.distance;
  if (totalTime > 0) {
    float t = 0;
    // The last pass runs with t still below totalTime, so the exact target is set after the loop.
    while (t < totalTime) {
      transform().SetPosition(Vector3::Lerp(origin, target, moveCurve.Evaluate(t / totalTime)));
      co_await engine::NextPhysicsStep{};
      t += engine::Time::fixedDeltaTime;
    }
  }
  // 6
  transform().SetPosition(target);
  // A short slide can end before the fade-in does: one unit takes 0.1 seconds by default, the fade
  // 0.2. Completing it first keeps two fades from working on the same colour.
  FinishArrowTweens();
  if (activeArrowSpriteRenderer) FadeArrow(*activeArrowSpriteRenderer, 0, ARROW_FADE_TIME);
  if (engine::GameObject* a = arrow.Get()) {
    engine::Transform& t = a->transform();
    engine::Tween::PunchScale(t, Vector3::one() * ARROW_PUNCH, ARROW_TURN_TIME, 1, 0);
    // Adds a half turn to the present angle, which is a settled one only because FinishArrowTweens
    // has completed any earlier turn.
    engine::Tween::RotateLocal(t, t.localRotation() + 180.0f, ARROW_TURN_TIME, engine::RotateMode::FastBeyond360);
  }
  Audio::Event("ui_back");
  _isMoving = false;
}
