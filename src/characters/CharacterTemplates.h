#pragma once
#include <memory>
#include <string>

#include "characters/MullooperCharacter.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class AnimatorController;
class GameObject;
}  // namespace engine
class IK;
class MullooperAnimationController;
class MullooperController;
class Prefab;
class SBlock;

// The characters' looks and animations, the speech bubble template, and the controller rig that
// goes on start and goal blocks. Art lives in Sprites/Characters (100 units to a cell, drawn on
// the cell with the feet at the bottom edge) and Sprites/Emoji.
class CharacterTemplates {
 public:
  static constexpr const char* FOLDER = "Sprites/Characters/";
  static constexpr float PIXELS_PER_UNIT = 100;
  static constexpr int ORDER_BODY = 10;  // with the block characters' order
  static constexpr int ORDER_FACE = 11;
  static constexpr int ORDER_REGISTER = 9;
  static constexpr int ORDER_SPEECH = 40;  // over everything in the level
  static constexpr int ORDER_EMOJI = 41;

  static constexpr float FEET_Y = -0.5f;                   // the cell's bottom edge
  static constexpr engine::Vector2 SPIT_POINT{0, 1.15f};   // above the head, from the feet
  static constexpr engine::Vector2 GOAL_CENTRE{0, 0.45f};  // from the feet
  static constexpr float GOAL_RADIUS = 0.42f;

  // Face values: pupils lean towards the bubble inside their eyes, the face slides on the head
  // as the head turns to the bubble.
  static constexpr float PUPIL_FOLLOW_AMOUNT = 0.012f;  // world units per unit of distance
  static constexpr float PUPIL_MAX_FOLLOW = 0.035f;     // a pupil's room inside its eye
  static constexpr float LOOK_AFTER_AMOUNT = 0.12f;     // tilt per unit of distance
  static constexpr float LOOK_AFTER_MAX = 0.6f;
  static constexpr float FACE_TURN = 0.07f;             // slide of the face at a quarter turn
  static constexpr engine::Vector2 HEAD_CENTRE{0, 0.5f};  // from the feet

  // Arm values: a short two-bone arm at each side of the body whose hands lean towards the
  // bubble (each target rests low beside the body and follows the bubble a little); the arm on
  // the bubble's side shows, the other stays mostly behind the body.
  static constexpr engine::Vector2 SHOULDER{0.3f, 0.42f};   // right side, from the feet
  static constexpr float UPPER_ARM = 0.24f, FOREARM = 0.22f;
  static constexpr engine::Vector2 HAND_REST{0.46f, 0.18f};  // right side, from the feet
  static constexpr float ARM_WIDTH = 0.08f;
  static constexpr float ARM_REACH_AMOUNT = 0.1f;  // per unit of distance to the bubble
  static constexpr float ARM_REACH_MAX = 0.22f;  // keeps the hand within the arm for most directions
  static constexpr float HAND_SIZE = 0.17f;
  static constexpr int ORDER_ARM = ORDER_BODY - 2;  // from behind the body, the hand over the arm

  // Controller values.
  static constexpr float DELAY_ON_END = 0.6f;

  // Speech bubble values.
  static constexpr float SCALE_TIME = 0.35f;
  static constexpr float HOLD_TIME = 2.2f;
  static constexpr float SPAWN_WAIT_TIME = 0.15f;
  static constexpr float SCALE_DOWN_TIME = 0.25f;
  static constexpr float MOVE_TO_SPIT_TIME = 0.25f;
  static constexpr engine::Vector2 EMOJI_OFFSET{0.7f, 1.35f};
  static constexpr float EMOJI_SIZE = 0.56f;  // world units of the picture in its bubble
  static constexpr engine::Vector2 EMOJI_LIFT{0, 0.07f};  // the bubble's body sits above its tail
  static constexpr float RELEASE_FADE_TIME = 1.6f;
  static constexpr float RELEASE_SIZE_TIME = 0.2f;
  static constexpr float RELEASE_DRAG = 1.5f;
  static constexpr float RELEASE_ANGULAR_DRAG = 1.0f;
  static constexpr float RELEASE_GRAVITY = 0.15f;

  // The shared animations: a blended idle (shooter 0, receiver 1), the spit with its event, and
  // the eight reactions, each reached from anywhere by the trigger of its name.
  static std::shared_ptr<const engine::AnimatorController> Animations();

  // One character under parent, hidden; with a goal trigger when it stands on the goal block.
  static MullooperAnimationController* BuildCharacter(engine::GameObject& parent, MullooperCharacter who,
                                                      bool withGoal, SBlock* block);
  // The controller and its three characters on the character object of a start or goal block.
  static MullooperController* BuildController(engine::GameObject& holder, SBlock* block, bool isStartKisser);

  static const Prefab& EmojiContainerPrefab();

  // A two-bone arm at shoulder (local to parent) reaching for target, drawn as a rounded line of
  // that width and colour with a hand sprite at its end; bones along +x, both of the given
  // lengths in parent units.
  struct ArmLook {
    float upper, fore, width;
    engine::Color color;
    int order;
    engine::SpritePtr hand;
    float handSize;
    bool invert = false;
  };
  static IK* BuildArm(engine::GameObject& parent, engine::Vector2 shoulder, engine::GameObject& target, const ArmLook& look);

  static engine::SpritePtr Art(const std::string& name, engine::Vector2 pivot = {0.5f, 0.5f});
};
