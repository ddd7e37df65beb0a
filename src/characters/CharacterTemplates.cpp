/*
 * Builds the characters of start and goal blocks out of game objects, sprites and keyframed clips.
 * BuildController readies the block's character object and calls BuildCharacter once per
 * character, which stacks body, face and arms under one root and gives them an animator. The clips
 * reach those parts by name: curves address the child called "Body", and the integer track "face"
 * is bound to Face::ShowPose, so the constants for both names serve the clips and the rig alike.
 * Every character runs the one controller returned by Animations. The speech bubble is a separate
 * prefab, handed to the controller by address.
 */
#include "characters/CharacterTemplates.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "characters/Arm.h"
#include "characters/EmojiContainer.h"
#include "characters/EmojiSequenceSetSO.h"
#include "characters/ExtraSpitAnimation.h"
#include "characters/Eye.h"
#include "characters/Face.h"
#include "characters/FollowBubble.h"
#include "characters/IK.h"
#include "characters/LookAfterBubble.h"
#include "characters/MullooperAnimation.h"
#include "characters/MullooperAnimationController.h"
#include "characters/MullooperController.h"
#include "bubble/RegisterTrajectory.h"
#include "effects/RegisterReaction.h"
#include "elements/WinZone.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockLayers.h"
#include "level/Prefab.h"
#include "level/SBlock.h"
#include "play/StartPosition.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimationProperty;
using engine::GameObject;
using engine::Keyframe;
using engine::Vector2;

namespace {

// Names the target of the body curves in Clip and also the child made in BuildCharacter. The two
// have to agree, or the curves have no object to move.
constexpr const char* BODY = "Body";
// Integer track written by the clips and read through BindInt in BuildCharacter.
constexpr const char* FACE_POSE = "face";
// Face poses are plain integers: ExpressionType values and the extra Face::POSE_PUFF and
// Face::POSE_SPIT travel on the same track.
constexpr int IDLE_FACE = static_cast<int>(ExpressionType::idle);
constexpr float REACTION_FADE = 0.15f;

using Keys = std::initializer_list<std::pair<float, float>>;

// Flat tangents: every key is a turning point, so swings and hops ease in and out.
AnimationCurve Curve(Keys keys) {
  std::vector<Keyframe> frames;
  // Nothing sorts the keys here, so the tables below list them in ascending time.
  for (auto [t, v] : keys) frames.emplace_back(t, v);
  return AnimationCurve(std::move(frames));
}

// The body's pose over time: position y (hops), rotation about the feet, and squash.
struct BodyMotion {
  // An initializer_list does not own its numbers. The arrays behind these last until the end of
  // the Clip call that spells them out, so a BodyMotion must be used up there and not stored.
  Keys y, rotation, scaleX, scaleY;
};

// Scales and rotations act about the feet because the body art has its pivot at the bottom centre:
// a squash lowers the head and leaves the feet on the ground.
AnimationClip Clip(const char* name, float length, bool loop, const BodyMotion& m, int face) {
  AnimationClip c(name, length, loop);
  c.SetCurve(BODY, AnimationProperty::POSITION_Y, Curve(m.y));
  c.SetCurve(BODY, AnimationProperty::ROTATION, Curve(m.rotation));
  c.SetCurve(BODY, AnimationProperty::SCALE_X, Curve(m.scaleX));
  c.SetCurve(BODY, AnimationProperty::SCALE_Y, Curve(m.scaleY));
  // One key at time 0 holds the same face for the whole clip. The spit, which changes face midway,
  // sets its own keys afterwards.
  c.SetIntKeys(FACE_POSE, {{0.0f, face}});
  return c;
}

// Looping clips end on the values they start with, so the repeat shows no jump; keep first and
// last key equal when changing one. The clips that don't loop are the spit, which ends in the
// neutral pose, and shocked, which ends stretched at 0.92 by 1.12.
std::shared_ptr<engine::AnimatorController> BuildAnimations() {
  auto c = std::make_shared<engine::AnimatorController>();
  // Waiting to spit: slow breaths.
  AnimationClip shooterIdle = Clip("idleShooter", 2.4f, true,
                                   {{{0, 0}, {2.4f, 0}},
                                    {{0, -1.5f}, {1.2f, 1.5f}, {2.4f, -1.5f}},
                                    {{0, 1}, {1.2f, 0.97f}, {2.4f, 1}},
                                    {{0, 1}, {1.2f, 1.04f}, {2.4f, 1}}},
                                   IDLE_FACE);
  // Waiting for the bubble: little eager hops.
  AnimationClip receiverIdle = Clip("idleReceiver", 1.2f, true,
                                    {{{0, 0}, {0.3f, 0.07f}, {0.6f, 0}, {1.2f, 0}},
                                     {{0, -3}, {0.6f, 3}, {1.2f, -3}},
                                     {{0, 1}, {0.3f, 0.96f}, {0.6f, 1.05f}, {0.8f, 1}, {1.2f, 1}},
                                     {{0, 1}, {0.3f, 1.05f}, {0.6f, 0.94f}, {0.8f, 1}, {1.2f, 1}}},
                                    IDLE_FACE);
  // Starts at 0, which is the shooter's breathing; 1 gives the receiver's hops.
  c->AddFloat(MullooperAnimationController::IDLE_BLEND, 0);
  c->AddBlendState("idle", MullooperAnimationController::IDLE_BLEND,
                   {{0, std::make_shared<AnimationClip>(std::move(shooterIdle))},
                    {1, std::make_shared<AnimationClip>(std::move(receiverIdle))}});

  // Cheeks fill, then the bubble pops out of the mouth as the body stretches up.
  AnimationClip spit = Clip("spit", 0.6f, false,
                            {{{0, 0}, {0.6f, 0}},
                             {{0, 0}, {0.25f, -4}, {0.33f, 2}, {0.6f, 0}},
                             {{0, 1}, {0.25f, 1.14f}, {0.33f, 0.9f}, {0.6f, 1}},
                             {{0, 1}, {0.25f, 0.86f}, {0.33f, 1.16f}, {0.6f, 1}}},
                            Face::POSE_PUFF);
  // The face follows the body: cheeks stay puffed through the deepest squash at 0.25, the mouth
  // opens at 0.3 and the idle face is back at 0.52, shortly before the clip ends at 0.6.
  spit.SetIntKeys(FACE_POSE, {{0.0f, Face::POSE_PUFF}, {0.3f, Face::POSE_SPIT}, {0.52f, IDLE_FACE}});
  // Fires after the mouth has opened at 0.3 and just before the body is at its tallest at 0.33.
  // Moving those keys means moving this event too.
  spit.AddEvent(0.32f, MullooperAnimationController::SPIT_EVENT);
  c->AddState(MullooperAnimationController::SPIT_STATE, std::move(spit));
  c->AddTrigger(MullooperAnimationController::SPIT_TRIGGER);
  // A second trigger during a spit doesn't restart the clip, so it can't play the event at 0.32
  // twice by starting over.
  c->AddAnyStateTransition(MullooperAnimationController::SPIT_STATE)
      .If(MullooperAnimationController::SPIT_TRIGGER)
      .CanTransitionToSelf(false);  // at once: the spawner reads the spit as the current state
  // Waits for the full clip, then blends back to idle. The reactions below get no such way out.
  c->AddTransition(MullooperAnimationController::SPIT_STATE, "idle").ExitTime(1).Duration(0.1f);

  auto face = [](ExpressionType e) { return static_cast<int>(e); };
  // Collected first and registered in one loop below, so that every reaction gets the same kind of
  // state, trigger and transition.
  std::vector<std::pair<MullooperAnimation, AnimationClip>> reactions;
  reactions.emplace_back(MullooperAnimation::sad,
                         Clip("sad", 2.0f, true,
                              {{{0, 0}, {2, 0}},
                               {{0, -4}, {1, 4}, {2, -4}},
                               {{0, 1.03f}, {1, 1.05f}, {2, 1.03f}},
                               {{0, 0.93f}, {1, 0.9f}, {2, 0.93f}}},
                              face(ExpressionType::sad)));
  // Sinks into a puddle: at 0.3 the body is 1.23 wide and 0.66 tall, with the feet in place.
  reactions.emplace_back(MullooperAnimation::devastated,
                         Clip("devastated", 0.6f, true,
                              {{{0, 0}, {0.6f, 0}},
                               {{0, 0}, {0.6f, 0}},
                               {{0, 1.18f}, {0.3f, 1.23f}, {0.6f, 1.18f}},
                               {{0, 0.72f}, {0.3f, 0.66f}, {0.6f, 0.72f}}},
                              face(ExpressionType::sad)));
  // Ducks to about half height and trembles: the tilt swings from -2 to 2 and back twice in each
  // 0.8 loop.
  reactions.emplace_back(MullooperAnimation::hiding,
                         Clip("hiding", 0.8f, true,
                              {{{0, 0}, {0.8f, 0}},
                               {{0, -2}, {0.2f, 2}, {0.4f, -2}, {0.6f, 2}, {0.8f, -2}},
                               {{0, 0.95f}, {0.8f, 0.95f}},
                               {{0, 0.5f}, {0.4f, 0.46f}, {0.8f, 0.5f}}},
                              face(ExpressionType::shocked)));
  // Jumps 0.35 high at 0.18 while stretched, lands at 0.4 squashed to 1.1 by 0.9, then stays
  // upright and thin from 0.6 on.
  reactions.emplace_back(MullooperAnimation::shocked,
                         Clip("shocked", 1.2f, false,
                              {{{0, 0}, {0.18f, 0.35f}, {0.4f, 0}, {1.2f, 0}},
                               {{0, 0}, {1.2f, 0}},
                               {{0, 1}, {0.18f, 0.85f}, {0.4f, 1.1f}, {0.6f, 0.92f}, {1.2f, 0.92f}},
                               {{0, 1}, {0.18f, 1.2f}, {0.4f, 0.9f}, {0.6f, 1.12f}, {1.2f, 1.12f}}},
                              face(ExpressionType::shocked)));
  reactions.emplace_back(MullooperAnimation::cute,
                         Clip("cute", 1.6f, true,
                              {{{0, 0}, {1.6f, 0}},
                               {{0, -10}, {0.8f, 10}, {1.6f, -10}},
                               {{0, 1}, {0.4f, 0.97f}, {0.8f, 1}, {1.2f, 0.97f}, {1.6f, 1}},
                               {{0, 1}, {0.4f, 1.05f}, {0.8f, 1}, {1.2f, 1.05f}, {1.6f, 1}}},
                              face(ExpressionType::loving)));
  // One swing to the other side and back takes 0.24, so it shakes about four times a second with
  // the feet still.
  reactions.emplace_back(MullooperAnimation::angryShake1,
                         Clip("angryShake1", 0.24f, true,
                              {{{0, 0}, {0.24f, 0}},
                               {{0, -7}, {0.12f, 7}, {0.24f, -7}},
                               {{0, 1.04f}, {0.24f, 1.04f}},
                               {{0, 1.05f}, {0.24f, 1.05f}}},
                              face(ExpressionType::angry)));
  // Stamps: the body is squashed to 1.15 by 0.85 on the ground at 0.12 and 0.37, with a small hop
  // of 0.08 between them at 0.25.
  reactions.emplace_back(MullooperAnimation::angryShake2,
                         Clip("angryShake2", 0.5f, true,
                              {{{0, 0}, {0.12f, 0}, {0.25f, 0.08f}, {0.37f, 0}, {0.5f, 0}},
                               {{0, -4}, {0.25f, 4}, {0.5f, -4}},
                               {{0, 1}, {0.12f, 1.15f}, {0.25f, 0.94f}, {0.37f, 1.15f}, {0.5f, 1}},
                               {{0, 1}, {0.12f, 0.85f}, {0.25f, 1.08f}, {0.37f, 0.85f}, {0.5f, 1}}},
                              face(ExpressionType::angry)));
  // Two hops to one sway. The hops peak at 0.2 and 0.6, when the tilt passes through 0 on its way
  // between -12 and 12, and the landings fall on the full tilts.
  reactions.emplace_back(MullooperAnimation::dancing,
                         Clip("dancing", 0.8f, true,
                              {{{0, 0}, {0.2f, 0.12f}, {0.4f, 0}, {0.6f, 0.12f}, {0.8f, 0}},
                               {{0, -12}, {0.4f, 12}, {0.8f, -12}},
                               {{0, 1.04f}, {0.2f, 0.96f}, {0.4f, 1.04f}, {0.6f, 0.96f}, {0.8f, 1.04f}},
                               {{0, 0.95f}, {0.2f, 1.06f}, {0.4f, 0.95f}, {0.6f, 1.06f}, {0.8f, 0.95f}}},
                              face(ExpressionType::happy)));
  for (auto& [animation, clip] : reactions) {
    // The state and its trigger share the name taken from the enum; the text given to Clip above
    // doesn't choose either of them.
    std::string name = MullooperAnimations::Name(animation);
    c->AddState(name, std::move(clip));
    c->AddTrigger(name);
    // Reactions can interrupt idle, the spit or one another, with a short blend. Asking again for
    // the one already playing doesn't restart it. Among the transitions set up here, only another
    // trigger leaves a reaction.
    c->AddAnyStateTransition(name).If(name).CanTransitionToSelf(false).Duration(REACTION_FADE);
  }
  c->SetDefaultState("idle");
  return c;
}

// Picture name, without its folder, for Art. Any value other than the two listed falls back to
// zidi, as in the two functions after it.
const char* BodyArt(MullooperCharacter who) {
  switch (who) {
    case MullooperCharacter::crush: return "crush";
    case MullooperCharacter::sweetheart: return "sweetheart";
    default: return "zidi";
  }
}

const char* CharacterName(MullooperCharacter who) {
  switch (who) {
    case MullooperCharacter::crush: return "Crush";
    case MullooperCharacter::sweetheart: return "Sweetheart";
    default: return "Zidi";
  }
}

// The darker rim of each character's body.
engine::Color ArmColor(MullooperCharacter who) {
  switch (who) {
    case MullooperCharacter::crush: return engine::Color::FromRGB(0x2A86A6);
    case MullooperCharacter::sweetheart: return engine::Color::FromRGB(0xA3123C);
    default: return engine::Color::FromRGB(0xB86A12);
  }
}

// Adds a child with a sprite on the parent's layer. The sprite may be null, as for brows and the
// emoji, which get their picture later. Callers reach the new object through the returned
// renderer.
engine::SpriteRenderer* AddSprite(GameObject& parent, const char* name, engine::SpritePtr sprite, int order) {
  GameObject* child = GameObject::Create(name, &parent.transform());
  child->SetLayer(parent.layer());
  auto* r = child->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  return r;
}

// The parts of a face drawing (tools/make_face_parts.py splits them); only open-eyed drawings
// have pupils, and only some have brows.
Face::ExpressionPtr Expression(const std::string& eyes, const std::string& mouth, bool pupils, bool brows) {
  // The parts share the feet pivot and are drawn on the whole cell, so they line up with the body
  // at local position zero and need no offsets of their own.
  constexpr Vector2 FEET{0.5f, 0};
  auto e = std::make_shared<ExpressionSO>();
  // The eyes' name also picks pupils and brows, while the mouth is named separately. For example
  // "glad" with "grin" and pupils loads eyes_glad_L, eyes_glad_R, pupil_glad_L, pupil_glad_R and
  // mouth_grin.
  e->eyeL = CharacterTemplates::Art("eyes_" + eyes + "_L", FEET);
  e->eyeR = CharacterTemplates::Art("eyes_" + eyes + "_R", FEET);
  if (pupils) {
    e->pupilL = CharacterTemplates::Art("pupil_" + eyes + "_L", FEET);
    e->pupilR = CharacterTemplates::Art("pupil_" + eyes + "_R", FEET);
  }
  if (brows) {
    e->browL = CharacterTemplates::Art("brow_" + eyes + "_L", FEET);
    e->browR = CharacterTemplates::Art("brow_" + eyes + "_R", FEET);
  }
  e->mouth = CharacterTemplates::Art("mouth_" + mouth, FEET);
  e->hasPupils = pupils;
  return e;
}

// Loads the expressions, then builds one set of renderers that starts out showing the neutral one.
// Pupils are siblings of the eyes, one order above them, while each lid is a child of its eye.
Face* BuildFace(GameObject& faceObject) {
  using T = CharacterTemplates;
  constexpr Vector2 FEET{0.5f, 0};
  auto* face = faceObject.AddComponent<Face>();
  face->happyExpression = Expression("glad", "grin", true, false);
  face->lovingExpression = Expression("loving", "smile", false, false);
  face->sadExpression = Expression("sad", "sad", true, true);
  face->angryExpression = Expression("angry", "angry", true, true);
  face->shockedExpression = Expression("shocked", "shocked", true, true);
  face->neutralExpression = Expression("open", "smile", true, false);
  face->puffExpression = Expression("squeeze", "puff", false, false);
  face->spitExpression = Expression("open", "spit", true, false);
  // Refers into an object that the face keeps alive, so neutralExpression must not be replaced
  // before this function ends.
  const ExpressionSO& rest = *face->neutralExpression;

  Eye* eyes[2];
  engine::SpriteRenderer* pupils[2];
  const char* sides[2] = {"L", "R"};
  for (int i = 0; i < 2; ++i) {
    engine::SpriteRenderer* eye = AddSprite(faceObject, (std::string("Eye") + sides[i]).c_str(), i ? rest.eyeR : rest.eyeL, T::ORDER_FACE);
    engine::SpriteRenderer* lid = AddSprite(eye->gameObject(), "Lid", T::Art(std::string("eyes_closed_") + sides[i], FEET), T::ORDER_FACE);
    // Eyes start open; the lid is handed to Eye below.
    lid->SetEnabled(false);
    pupils[i] = AddSprite(faceObject, (std::string("Pupil") + sides[i]).c_str(), i ? rest.pupilR : rest.pupilL, T::ORDER_FACE + 1);
    auto* follow = pupils[i]->gameObject().AddComponent<FollowBubble>();
    // The lean reaches its cap when the bubble is about 2.9 units away (0.035 / 0.012), and stays
    // there beyond that.
    follow->followAmount = T::PUPIL_FOLLOW_AMOUNT;
    follow->maxFollow = T::PUPIL_MAX_FOLLOW;
    eyes[i] = eye->gameObject().AddComponent<Eye>();
    eyes[i]->spriteRenderer = eye;
    eyes[i]->pupil = pupils[i];
    eyes[i]->lid = lid;
  }
  // Linked after the loop because both eyes have to exist first.
  eyes[0]->otherEye = eyes[1];
  eyes[1]->otherEye = eyes[0];
  face->eyeL = eyes[0]->spriteRenderer;
  face->eyeR = eyes[1]->spriteRenderer;
  face->pupilL = pupils[0];
  face->pupilR = pupils[1];
  // Brows start without a picture because the neutral expression has none.
  face->browL = AddSprite(faceObject, "BrowL", nullptr, T::ORDER_FACE + 1);
  face->browR = AddSprite(faceObject, "BrowR", nullptr, T::ORDER_FACE + 1);
  face->mouth = AddSprite(faceObject, "Mouth", rest.mouth, T::ORDER_FACE);

  auto* look = faceObject.AddComponent<LookAfterBubble>();
  // At 0.12 per unit of distance the cap of 0.6 is reached 5 units from the bubble.
  look->lookAfterAmount = T::LOOK_AFTER_AMOUNT;
  look->lookAfterMax = T::LOOK_AFTER_MAX;
  look->faceRadius = T::FACE_TURN;
  look->headOffset = T::HEAD_CENTRE;
  return face;
}

}  // namespace

// Takes a name without folder. At 100 pixels to a unit, a picture 100 pixels wide covers one cell.
// The pivot defaults to the centre; body and face parts pass the feet instead.
engine::SpritePtr CharacterTemplates::Art(const std::string& name, Vector2 pivot) {
  engine::SpriteLoadOptions options;
  options.pixelsPerUnit = PIXELS_PER_UNIT;
  options.pivot = pivot;
  return engine::SpriteCache::Load(FOLDER + name, options);
}

std::shared_ptr<const engine::AnimatorController> CharacterTemplates::Animations() {
  // Built on the first call and shared by all characters from then on. It is handed out as const,
  // so a single character can't alter the clips of the others.
  static const std::shared_ptr<const engine::AnimatorController> controller = BuildAnimations();
  return controller;
}

// Creates the root inactive. What should hop and squash with the character hangs under the body;
// the spit point and the goal trigger hang under the root, so the animation doesn't move them.
MullooperAnimationController* CharacterTemplates::BuildCharacter(GameObject& parent, MullooperCharacter who,
                                                                 bool withGoal, SBlock* block) {
  constexpr Vector2 FEET{0.5f, 0};
  GameObject* root = GameObject::Create(CharacterName(who), &parent.transform(), false);
  root->SetLayer(parent.layer());
  root->transform().SetLocalPosition({0, FEET_Y});
  auto* controller = root->AddComponent<MullooperAnimationController>();

  GameObject* body = GameObject::Create(BODY, &root->transform());
  body->SetLayer(root->layer());
  auto* bodyRenderer = body->AddComponent<engine::SpriteRenderer>();
  bodyRenderer->sprite = Art(BodyArt(who), FEET);
  bodyRenderer->sortingOrder = ORDER_BODY;

  GameObject* faceObject = GameObject::Create("Face", &body->transform());
  faceObject->SetLayer(root->layer());
  Face* face = BuildFace(*faceObject);
  controller->face = face;

  // An arm at each side hangs beside the body and reaches a little towards the bubble.
  for (float side : {1.0f, -1.0f}) {
    // One pass per side, with x mirrored: the right target rests at 0.46 and the left at -0.46.
    // The target is a child of the body, so it moves along with hops and tilts.
    GameObject* reach = GameObject::Create(side > 0 ? "HandTargetR" : "HandTargetL", &body->transform());
    reach->SetLayer(root->layer());
    reach->transform().SetLocalPosition({HAND_REST.x * side, HAND_REST.y});
    auto* follow = reach->AddComponent<FollowBubble>();
    follow->followAmount = ARM_REACH_AMOUNT;
    follow->maxFollow = ARM_REACH_MAX;
    // Shoulder and resting hand are about 0.29 apart and the bones add up to 0.46, so the elbow is
    // bent at rest and some length is left for reaching. Inverting one side makes the elbows bend
    // as mirror images.
    BuildArm(*body, {SHOULDER.x * side, SHOULDER.y}, *reach,
             {UPPER_ARM, FOREARM, ARM_WIDTH, ArmColor(who), ORDER_ARM, Art("hand"), HAND_SIZE, side > 0});
  }

  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(Animations());
  // The animator keeps the callback below, so it holds a Ref and looks the face up each time;
  // without a face the pose is ignored.
  engine::Ref<Face> faceRef(face);
  animator->BindInt(FACE_POSE, [faceRef](int pose) {
    if (Face* f = faceRef.Get()) f->ShowPose(pose);
  });
  controller->animator = animator;

  GameObject* spitPoint = GameObject::Create("SpitPoint", &root->transform());
  spitPoint->SetLayer(root->layer());
  // Measured from the feet: -0.5 + 1.15 puts it 0.65 above the block's centre.
  spitPoint->transform().SetLocalPosition(SPIT_POINT);
  controller->startPosition = spitPoint->AddComponent<StartPosition>();

  if (withGoal) {
    // Created inactive and on the goal layer rather than the character's. Its centre lies 0.05
    // below the block's centre (-0.5 + 0.45), so with radius 0.42 the circle stays within the
    // cell.
    GameObject* goal = GameObject::Create("WinZone", &root->transform(), false);
    goal->SetLayer(BlockLayers::Goal());
    goal->transform().SetLocalPosition(GOAL_CENTRE);
    goal->AddComponent<engine::CircleCollider2D>(GOAL_RADIUS)->SetTrigger(true);
    auto* zone = goal->AddComponent<WinZone>();
    zone->animator = animator;
    zone->sBlock = block;
    controller->winZone = zone;
  }
  return controller;
}

MullooperController* CharacterTemplates::BuildController(GameObject& holder, SBlock* block, bool isStartKisser) {
  // The block template's stand-in look and trigger give way to the characters.
  if (engine::Transform* stand = holder.transform().Find("Sprite")) stand->gameObject().SetActive(false);
  // Only switched off, and a holder without such a collider is fine.
  if (auto* trigger = holder.GetComponent<engine::CircleCollider2D>()) trigger->SetEnabled(false);

  auto* controller = holder.AddComponent<MullooperController>();
  controller->isStartKisser = isStartKisser;
  controller->delayOnEnd = DELAY_ON_END;
  controller->emojis = EmojiSequenceSetSO::Default();
  // Keeping the address is fine because the prefab is a function's static object and isn't
  // destroyed while the game runs.
  controller->emojiContainerPrefab = &EmojiContainerPrefab();
  controller->sBlock = block;
  bool withGoal = !isStartKisser;
  // All three are built up front and stay hidden, so a change of character needs no building. Goal
  // triggers come only with the receiving side.
  controller->zidi = BuildCharacter(holder, MullooperCharacter::zidi, withGoal, block);
  controller->crush = BuildCharacter(holder, MullooperCharacter::crush, withGoal, block);
  controller->sweetheart = BuildCharacter(holder, MullooperCharacter::sweetheart, withGoal, block);
  // A default that fits the others too, since every character has its spit point at the same local
  // place. EmojiContainer::Close flies a start bubble to this position.
  controller->startPosition = controller->zidi->startPosition;

  // The aim preview lights the goal when it would reach it.
  GameObject* ring = GameObject::Create("RegisterHighlight", &holder.transform(), false);
  ring->SetLayer(holder.layer());
  auto* ringRenderer = ring->AddComponent<engine::SpriteRenderer>();
  ringRenderer->sprite = Art("goal_ring");
  ringRenderer->sortingOrder = ORDER_REGISTER;
  // Both kinds of block get the ring object, but only the goal gets the parts that react to the
  // aim preview. The ring starts inactive either way.
  if (!isStartKisser) {
    holder.AddComponent<RegisterTrajectory>();
    ring->AddComponent<RegisterReaction>()->spriteRenderer = ringRenderer;
  }
  controller->registerTrajectoryRendererObject = ring;
  return controller;
}

// The joints are nested, upper arm to forearm to hand, each placed at the far end of the bone
// before it along +x. Turning a joint therefore carries everything after it.
IK* CharacterTemplates::BuildArm(GameObject& parent, Vector2 shoulder, GameObject& target, const ArmLook& look) {
  GameObject* upper = GameObject::Create("UpperArm", &parent.transform());
  upper->SetLayer(parent.layer());
  upper->transform().SetLocalPosition(shoulder);
  GameObject* fore = GameObject::Create("Forearm", &upper->transform());
  fore->SetLayer(parent.layer());
  fore->transform().SetLocalPosition({look.upper, 0});
  GameObject* hand = GameObject::Create("Hand", &fore->transform());
  hand->SetLayer(parent.layer());
  hand->transform().SetLocalPosition({look.fore, 0});
  if (look.hand) {
    engine::SpriteRenderer* h = AddSprite(*hand, "HandSprite", look.hand, look.order + 1);
    // Scales the picture so that its width becomes handSize: one 0.34 wide with a handSize of 0.17
    // gets 0.5. A picture without width keeps scale 1, which avoids dividing by zero. The scale
    // sits on a child, so the hand joint itself stays unscaled.
    float size = look.hand->size().x > 0 ? look.handSize / look.hand->size().x : 1;
    h->transform().SetLocalScale(size);
  }

  auto* ik = upper->AddComponent<IK>();
  ik->targetPos = &target;
  ik->elbow = fore;
  ik->hand = hand;
  ik->invert = look.invert;
  auto* line = upper->AddComponent<engine::LineRenderer>();
  line->startWidth = line->endWidth = look.width;
  line->startColor = line->endColor = look.color;
  line->numCapVertices = 4;
  // With ORDER_ARM the line draws at 8 and the hand at 9, both behind the body at 10.
  line->sortingOrder = look.order;
  upper->AddComponent<Arm>();
  return ik;
}

const Prefab& CharacterTemplates::EmojiContainerPrefab() {
  static const Prefab prefab("EmojiContainer", [](GameObject& root) {
    auto* container = root.AddComponent<EmojiContainer>();
    container->scaleTime = SCALE_TIME;
    container->holdTime = HOLD_TIME;
    container->spawnWaitTime = SPAWN_WAIT_TIME;
    container->scaleDownEase = engine::Ease::InBack;
    container->scaleDownTime = SCALE_DOWN_TIME;
    container->moveToSpitEase = engine::Ease::InQuad;
    container->moveToSpitTime = MOVE_TO_SPIT_TIME;
    container->emojiOffset = EMOJI_OFFSET;
    // With the releaseFade curve below, the content has lost only a tenth of its size after 0.88
    // of the 1.6 seconds (0.55 of the time) and shrinks mostly in the rest.
    container->releaseFadeTime = RELEASE_FADE_TIME;
    container->releaseSizeTime = RELEASE_SIZE_TIME;
    // Holds the size while the emoji flies, then shrinks it away.
    container->releaseFade = AnimationCurve({Keyframe(0, 0), Keyframe(0.55f, 0.1f), Keyframe(1, 1)});
    container->releaseDrag = RELEASE_DRAG;
    container->releaseAngularDrag = RELEASE_ANGULAR_DRAG;
    container->releaseGravity = RELEASE_GRAVITY;
    container->saySprite = Art("speech_say");
    container->thinkSprite = Art("speech_think");

    // Two levels of scale: the root pops up and closes, while this inner object shrinks on a
    // release. The two tweens can then overlap without fighting over one value.
    GameObject* content = GameObject::Create("Content", &root.transform());
    container->content = content;
    container->containerRenderer = AddSprite(*content, "Container", container->saySprite, ORDER_SPEECH);
    // The picture is filled in by EmojiContainer::Init, which also flips the lift below its centre
    // for a bubble that hangs down.
    engine::SpriteRenderer* emoji = AddSprite(*content, "Emoji", nullptr, ORDER_EMOJI);
    emoji->transform().SetLocalScale(EMOJI_SIZE);
    emoji->transform().SetLocalPosition(EMOJI_LIFT);
    emoji->gameObject().AddComponent<ExtraSpitAnimation>();
    container->emojiRenderer = emoji;
  });
  return prefab;
}
