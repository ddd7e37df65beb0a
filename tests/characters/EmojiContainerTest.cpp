/*
 * Follows emoji bubbles through a level: shown at the start, swallowed when the shooter spits,
 * flung on at the win, and placed beside their character. The flow tests drive this through the
 * level hook, the spawner and the win zone, stepping frames and comparing positions, scales and
 * recorded sounds. The placement tests spawn a container from the pool and call Init themselves.
 * Durations are turned into frames at 60 a second, so waits follow the constants of
 * CharacterTemplates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "characters/CharacterHooks.h"
#include "characters/CharacterTemplates.h"
#include "characters/CharacterTestSupport.h"
#include "characters/EmojiSequenceSO.h"
#include "elements/WinZone.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SimplePool.h"
#include "play/StartPosition.h"

using engine::Vector2;

namespace {

Vector2 Pos(const engine::Component* c) { return c->transform().position(); }

}  // namespace

class EmojiFlowTest : public CharacterTest {};

TEST_F(EmojiFlowTest, TheStartBubbleStaysUntilTheSpitIsSwallowedAndIsNotShownAgainAfterADeath) {
  MakeSpawner();
  GoalPlay p(Room());
  MullooperController* shooter = Shooter(p);
  // The sequence must be a pre-level one of the shooter's own; the borrowed case has its own test
  // further down.
  const EmojiSequenceSO& sequence = *shooter->currentSequence();
  ASSERT_TRUE(sequence.isPreLevel);
  CharacterHooks::OnStartNewLevel.Raise();
  EmojiContainer* bubble = SpeechBubble(EmojiPositioning::start);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(SpeechBubbles().size(), 1u);
  EXPECT_EQ(bubble->emojiRenderer->sprite, sequence.emoji());
  EXPECT_TRUE(bubble->containerRenderer->enabled());
  // The sound is checked after one frame has run, not straight after the hook.
  p.h.Frame();
  EXPECT_EQ(p.h.audio.CountEvent(EmojiSoundCodes::Name(sequence.soundCode)), 1u);
  p.h.Frames(30);
  EXPECT_NEAR(bubble->transform().localScale().x, 1.0f, 1e-3f);
  // Long after a win bubble would have gone, it is still there: it waits for the spit.
  p.h.Frames(static_cast<int>((CharacterTemplates::HOLD_TIME + 1) * 60));
  // Compares pointers, so a bubble that closed and was replaced by a new one would fail too.
  ASSERT_EQ(SpeechBubble(EmojiPositioning::start), bubble);

  spawner->ScheduleRespawn();
  ASSERT_GT(p.h.RunUntil([&] { return bubble->isClosing(); }, 120), 0);
  // Swallowed: it shrinks towards the shooter's mouth and goes.
  Vector2 mouth = Pos(shooter->startPosition.Get());
  // The distance is taken as closing begins; five frames later it must be smaller, which shows
  // movement towards the mouth and not just shrinking in place.
  float before = (Pos(bubble) - mouth).magnitude();
  p.h.Frames(5);
  EXPECT_LT((Pos(bubble) - mouth).magnitude(), before);
  p.h.Frames(30);
  EXPECT_TRUE(SpeechBubbles().empty());
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 1);

  // A death and a respawn: the shooter spits again, with nothing to swallow.
  p.h.bubble().Kill();
  spawner->ScheduleRespawn();
  // Looks at each of the 120 frames, because a bubble that came and went between two checks would
  // be missed by a single look at the end.
  for (int i = 0; i < 120; ++i) {
    p.h.Frame();
    ASSERT_TRUE(SpeechBubbles().empty()) << "frame " << i;
  }
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 2);
}

TEST_F(EmojiFlowTest, AtTheWinTheShootersEmojiFliesOnWithTheBubbleAndTheReceiversFollowsBesideIt) {
  GoalPlay p(Room());
  MullooperController* shooter = Shooter(p);
  MullooperController* receiver = Receiver(p);
  WinZone* goal = receiver->currentDoll()->winZone.Get();
  p.RunUntilTime(1.2f);
  // A copy, taken before the throw, so the spawn point does not depend on where the goal is later.
  const Vector2 target = Pos(goal);
  p.h.Spawn(target - Vector2{2, 0});
  p.h.ClearRecords();
  int preWinFrame = -1;
  Vector2 bubbleAtWin, velocityAtWin;
  // The bubble's state is read inside the callback, at the moment of the touch. Once RunUntil
  // returns, its position and velocity may already have changed.
  engine::Subscription s(WinZone::OnPreWinLevel, [&] {
    preWinFrame = p.h.frame();
    bubbleAtWin = p.h.bubble().position();
    velocityAtWin = p.h.bubble().velocityBeforeCollision();
  });
  p.h.bubble().Jump({10, 1});
  ASSERT_GT(p.h.RunUntil([&] { return preWinFrame >= 0; }, 60), 0);

  // The shooter's emoji at once, where the bubble met the receiver, moving on with it.
  EmojiContainer* flung = SpeechBubble(EmojiPositioning::spitRelease);
  ASSERT_NE(flung, nullptr);
  EXPECT_EQ(SpeechBubble(EmojiPositioning::end), nullptr);
  EXPECT_NEAR((Pos(flung) - bubbleAtWin).magnitude(), 0, 0.3f);
  EXPECT_FALSE(flung->containerRenderer->enabled()) << "a flung emoji has no speech bubble";
  EXPECT_EQ(flung->emojiRenderer->sprite, shooter->currentSequence()->emoji());
  auto* rb = flung->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  // Keeps the spin check below meaningful: the spin is -100 times the horizontal speed, so 10
  // gives -1000, while a bubble at rest would pass with no spin at all.
  EXPECT_GT(velocityAtWin.x, 5.0f);
  EXPECT_NEAR(rb->angularVelocity(), velocityAtWin.x * -100, 1.0f);
  const float startX = Pos(flung).x;
  p.h.Frames(10);
  EXPECT_GT(Pos(flung).x, startX + 0.5f);
  EXPECT_EQ(p.h.audio.CountEvent(EmojiSoundCodes::Name(shooter->currentSequence()->soundCode)), 1u);

  // It pops to its size and stays visible for a while before it shrinks away; meanwhile the
  // receiver's comes delayOnEnd seconds of real time after the touch, beside the receiver.
  int endFrame = -1;
  const int fadeFrames = static_cast<int>(CharacterTemplates::RELEASE_FADE_TIME * 60);
  for (int i = 0; i < fadeFrames; ++i) {
    p.h.Frame();
    // Keeps the first frame in which the receiver's bubble is seen; the check for a negative
    // endFrame stops later frames from overwriting it.
    if (endFrame < 0 && SpeechBubble(EmojiPositioning::end)) endFrame = p.h.frame();
    // The container holds its size of 0.9 while the content inside it does the shrinking, so the
    // two scales are checked separately.
    if (i == 10) {
      EXPECT_NEAR(flung->transform().localScale().x, 0.9f, 1e-3f);
      EXPECT_GT(flung->content->transform().localScale().x, 0.8f);
    }
  }
  // The container must still exist here, since its content is read after the whole fade.
  EXPECT_LT(flung->content->transform().localScale().x, 0.02f);
  ASSERT_GT(endFrame, 0);
  // The tolerance of 0.05 seconds is three frames.
  EXPECT_NEAR(static_cast<float>(endFrame - preWinFrame) / 60.0f, CharacterTemplates::DELAY_ON_END, 0.05f);
  EmojiContainer* beside = SpeechBubble(EmojiPositioning::end);
  const EmojiSequenceSO& rs = *receiver->currentSequence();
  // The offset's signs follow the sequence: neither right nor down puts the bubble at -x, +y from
  // the receiver, that is, to the left and above.
  Vector2 expected = Pos(receiver) + Vector2{rs.isRight ? CharacterTemplates::EMOJI_OFFSET.x : -CharacterTemplates::EMOJI_OFFSET.x,
                                             rs.isDown ? -CharacterTemplates::EMOJI_OFFSET.y : CharacterTemplates::EMOJI_OFFSET.y};
  EXPECT_NEAR(Pos(beside).x, expected.x, 1e-4f);
  EXPECT_NEAR(Pos(beside).y, expected.y, 1e-4f);
  EXPECT_TRUE(beside->containerRenderer->enabled());
  EXPECT_EQ(p.h.audio.CountEvent(EmojiSoundCodes::Name(rs.soundCode)), 1u);

  // Both close by themselves.
  p.h.Frames(static_cast<int>((CharacterTemplates::HOLD_TIME + CharacterTemplates::SCALE_DOWN_TIME) * 60) + 10);
  EXPECT_TRUE(SpeechBubbles().empty());
}

TEST_F(EmojiFlowTest, AStartBubbleWithTheReceiversSequenceIsSwallowedToo) {
  // Level (0, 2) has only a receiver's sequence, which the shooter then uses.
  CurrentLevel::SetLevel({0, 2});
  MakeSpawner();
  GoalPlay p(Room());
  ASSERT_FALSE(Shooter(p)->currentSequence()->isPreLevel);
  CharacterHooks::OnStartNewLevel.Raise();
  // Without this check the last expectation would also hold if no bubble had ever been shown.
  ASSERT_NE(SpeechBubble(EmojiPositioning::start), nullptr);
  spawner->ScheduleRespawn();
  p.h.Frames(90);
  EXPECT_TRUE(SpeechBubbles().empty());
}

// One way to place a bubble. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct PlacementCase {
  const char* name;
  bool isRight, isDown, isThink;
  EmojiPositioning positioning;
};

class EmojiPlacementTest : public CharacterTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(EmojiPlacementTest, ABubbleSitsOnItsSideOfTheCharacterMirroredToPointAtIt) {
  const PlacementCase& c = GetParam();
  GoalPlay p(Room());
  auto sequence = std::make_shared<EmojiSequenceSO>();
  sequence->emojiName = "hearts";
  sequence->isRight = c.isRight;
  sequence->isDown = c.isDown;
  sequence->isThink = c.isThink;
  MullooperController* creator = Receiver(p);
  engine::GameObject* go = SimplePool::Spawn(CharacterTemplates::EmojiContainerPrefab(), {0, 0, 0}, 0);
  auto* bubble = go->GetComponent<EmojiContainer>();
  bubble->Init(sequence, c.positioning, creator);
  Vector2 offset = Pos(bubble) - Pos(creator);
  EXPECT_NEAR(offset.x, c.isRight ? CharacterTemplates::EMOJI_OFFSET.x : -CharacterTemplates::EMOJI_OFFSET.x, 1e-4f);
  EXPECT_NEAR(offset.y, c.isDown ? -CharacterTemplates::EMOJI_OFFSET.y : CharacterTemplates::EMOJI_OFFSET.y, 1e-4f);
  EXPECT_EQ(bubble->containerRenderer->sprite, c.isThink ? bubble->thinkSprite : bubble->saySprite);
  EXPECT_EQ(bubble->containerRenderer->flipX, !c.isRight);
  EXPECT_EQ(bubble->containerRenderer->flipY, c.isDown);
  // No frame has run since Init, so this is the starting scale; 40 frames later it must be 1.
  EXPECT_FLOAT_EQ(bubble->transform().localScale().x, 0) << "pops up from nothing";
  p.h.Frames(40);
  EXPECT_NEAR(bubble->transform().localScale().x, 1, 1e-3f);
  // The emoji itself keeps pulsing about its size.
  bool pulsed = false;
  // A pulse passes through its middle size again and again, so one sample could miss it; the loop
  // samples up to 40 frames and stops at the first clear difference.
  for (int i = 0; i < 40 && !pulsed; ++i) {
    p.h.Frame();
    pulsed = std::fabs(bubble->emojiRenderer->transform().localScale().x - CharacterTemplates::EMOJI_SIZE) > 0.005f;
  }
  EXPECT_TRUE(pulsed);
}

// The four cases cover each pairing of left or right with above or below, with say and think
// bubbles on both sides and both heights.
INSTANTIATE_TEST_SUITE_P(Sides, EmojiPlacementTest,
                         ::testing::Values(PlacementCase{"LeftAbove", false, false, false, EmojiPositioning::start},
                                           PlacementCase{"RightAbove", true, false, true, EmojiPositioning::start},
                                           PlacementCase{"LeftBelow", false, true, true, EmojiPositioning::end},
                                           PlacementCase{"RightBelow", true, true, false, EmojiPositioning::end}),
                         [](const auto& info) { return info.param.name; });

// Runs once and without a parameter, being a TEST_F on the parameterized fixture, so GetParam()
// must not be called here.
TEST_F(EmojiPlacementTest, APositioningOutOfRangeIsReported) {
  GoalPlay p(Room());
  auto sequence = std::make_shared<EmojiSequenceSO>();
  engine::GameObject* go = SimplePool::Spawn(CharacterTemplates::EmojiContainerPrefab(), {0, 0, 0}, 0);
  // The capture starts after the spawn, so the message has to come from Init.
  engine::LogCapture log;
  go->GetComponent<EmojiContainer>()->Init(sequence, static_cast<EmojiPositioning>(7), Receiver(p));
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Out of range: emojiPositioning"));
}
