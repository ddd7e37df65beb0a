/*
 * Builds a small room with a shooter's block 'A' and a goal block 'G' and checks who stands on
 * each, how they react and how the bubble gets spat out. The current level picks the emoji
 * sequences, and these pick the dolls, their idle blend and the resting face. A spawn request goes
 * from the spawner to the registered shooter, whose spit animation finally lets the bubble go and
 * raises OnSpawn. Order matters throughout: the level is set before the room is made or marked
 * ready again, and a spawner that is to find a shooter is made before the room.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CharacterTestSupport.h"
#include "characters/EmojiSequenceSO.h"
#include "characters/EmojiSequenceSetSO.h"
#include "characters/Face.h"
#include "elements/WinZone.h"
#include "engine/core/Log.h"
#include "play/StartPosition.h"

using engine::Vector2;

namespace {

struct CastCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores, as GoogleTest demands.
  const char* name;
  LevelInfo level;
  MullooperCharacter shooter;
  MullooperCharacter receiver;
};

// Anything but crush and sweetheart falls through to zidi, crushAndSweetheart included. A level
// with the pair therefore can't go into the CastCase table and has its own test below.
engine::Ref<MullooperAnimationController> DollFor(MullooperController* c, MullooperCharacter who) {
  switch (who) {
    case MullooperCharacter::crush: return c->crush;
    case MullooperCharacter::sweetheart: return c->sweetheart;
    default: return c->zidi;
  }
}

// Each shown doll adds one, so a result of 1 together with Shown on the expected doll proves that
// the other two are hidden.
int ShownCount(MullooperController* c) { return Shown(c->zidi) + Shown(c->crush) + Shown(c->sweetheart); }

}  // namespace

class CastTest : public CharacterTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastTest, TheLevelsSequencesPickWhoStandsOnEachBlock) {
  const CastCase& c = GetParam();
  // Must come before GoalPlay, since the dolls are picked for the current level while the room is
  // set up. The log capture also starts first, so that errors during that setup are counted.
  CurrentLevel::SetLevel(c.level);
  engine::LogCapture log;
  GoalPlay p(Room());
  EXPECT_EQ(log.Count(engine::LogLevel::error), 0u);
  MullooperController* shooter = Shooter(p);
  MullooperController* receiver = Receiver(p);
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(shooter->currentDoll(), DollFor(shooter, c.shooter).Get());
  EXPECT_EQ(receiver->currentDoll(), DollFor(receiver, c.receiver).Get());
  EXPECT_EQ(ShownCount(shooter), 1);
  EXPECT_EQ(ShownCount(receiver), 1);
  EXPECT_TRUE(Shown(DollFor(shooter, c.shooter)));
  EXPECT_TRUE(Shown(DollFor(receiver, c.receiver)));
  // Only the goal block's character is a goal; its sequence is the receiver's.
  WinZone* goal = receiver->currentDoll()->winZone.Get();
  ASSERT_NE(goal, nullptr);
  EXPECT_TRUE(goal->gameObject().activeInHierarchy());
  EXPECT_EQ(WinZone::current(), goal);
  EXPECT_FALSE(goal->currentEmojiSequence()->isPreLevel);
  EXPECT_EQ(shooter->currentDoll()->winZone.Get(), nullptr);
  EXPECT_FALSE(shooter->registerTrajectoryRendererObject->activeSelf());
  EXPECT_TRUE(receiver->registerTrajectoryRendererObject->activeSelf());
  // Idle blend: the shooter waits to spit, the receiver waits for the bubble.
  const bool shooterSide = shooter->currentSequence()->isPreLevel;
  // The expected blend follows the sequence and not the block: 0 for a pre-level sequence, 1
  // otherwise. This way the check also holds for a level where the shooter's block has to use the
  // receiver's sequence.
  EXPECT_FLOAT_EQ(shooter->currentDoll()->animator->GetFloat(MullooperAnimationController::IDLE_BLEND), shooterSide ? 0.0f : 1.0f);
  EXPECT_FLOAT_EQ(receiver->currentDoll()->animator->GetFloat(MullooperAnimationController::IDLE_BLEND), 1.0f);
  EXPECT_EQ(receiver->currentDoll()->face->defaultExpression(), receiver->currentSequence()->expressionType);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CastTest,
    ::testing::Values(
        // No sequences of its own: world 1, level 0's.
        CastCase{"DefaultsForALevelWithoutItsOwn", {7, 3}, MullooperCharacter::zidi, MullooperCharacter::sweetheart},
        CastCase{"OwnSequences", {0, 0}, MullooperCharacter::zidi, MullooperCharacter::sweetheart},
        // Only a receiver's sequence: that character stands on both blocks.
        CastCase{"ReceiverOnly", {0, 2}, MullooperCharacter::crush, MullooperCharacter::crush}),
    [](const auto& info) { return info.param.name; });

// Runs two levels on one room, to show that a block's second choice of characters undoes what the
// first one left behind: the extra doll and the sideways shift.
TEST_F(CharacterTest, ThePairStandsSideBySideBothReactAndALoneCharacterLaterStandsInTheMiddle) {
  CurrentLevel::SetLevel({0, 1});
  GoalPlay p(Room());
  MullooperController* receiver = Receiver(p);
  ASSERT_EQ(receiver->currentSequence()->mullooperCharacter, MullooperCharacter::crushAndSweetheart);
  ASSERT_EQ(receiver->currentDoll(), receiver->crush.Get());
  ASSERT_EQ(receiver->secondaryDoll(), receiver->sweetheart.Get());
  EXPECT_TRUE(Shown(receiver->crush));
  EXPECT_TRUE(Shown(receiver->sweetheart));
  EXPECT_FALSE(Shown(receiver->zidi));
  // The hidden zidi serves as the yardstick: the pair may differ from it sideways but must stand
  // at the same height.
  const float height = receiver->zidi->transform().localPosition().y;
  EXPECT_FLOAT_EQ(receiver->crush->transform().localPosition().x, -MullooperController::PAIR_OFFSET);
  EXPECT_FLOAT_EQ(receiver->sweetheart->transform().localPosition().x, MullooperController::PAIR_OFFSET);
  EXPECT_FLOAT_EQ(receiver->crush->transform().localPosition().y, height);
  EXPECT_FLOAT_EQ(receiver->sweetheart->transform().localPosition().y, height);

  // Both react to the win.
  WinZone::OnPreWinLevel.Raise();
  // The event only starts the reaction; the animators need some frames to get into its state
  // before State can report it.
  p.h.Frames(20);
  const std::string reaction = MullooperAnimations::Name(receiver->currentSequence()->deliverReceiveAnimation);
  EXPECT_EQ(State(receiver->crush.Get()), reaction);
  EXPECT_EQ(State(receiver->sweetheart.Get()), reaction);
  EXPECT_EQ(State(Shooter(p)->currentDoll()), MullooperAnimations::Name(Shooter(p)->currentSequence()->deliverReceiveAnimation));

  // The same block in a later level with crush alone.
  CurrentLevel::SetLevel({0, 2});
  // Makes the existing controller choose again without a new room, so the new level must already
  // be set. Crush has to come back from -PAIR_OFFSET to 0, and the secondary doll must be cleared
  // as well as hidden.
  p.level.Block('G')->MarkReady();
  EXPECT_EQ(receiver->currentDoll(), receiver->crush.Get());
  EXPECT_EQ(receiver->secondaryDoll(), nullptr);
  EXPECT_FALSE(Shown(receiver->sweetheart));
  EXPECT_FLOAT_EQ(receiver->crush->transform().localPosition().x, 0);
}

TEST_F(CharacterTest, TheSpawnerWaitsThenTheShooterSpitsTheBubbleFromItsMouth) {
  // The spawner has to exist before the room gets ready, because that is when the shooter
  // registers with it. The test without a registered shooter turns this order round.
  MakeSpawner();
  GoalPlay p(Room());
  MullooperController* shooter = Shooter(p);
  ASSERT_EQ(spawner->currentStartPosition(), shooter);
  int spitStarts = 0;
  engine::Subscription s(MullooperController::OnStartSpawnAnimation, [&] { ++spitStarts; });
  spawner->ScheduleRespawn();
  int frames = p.h.RunUntil([&] { return spitStarts > 0; }, 120);
  // RunUntil gives the number of frames it ran, and 60 of them make a second. The tolerance of
  // 0.05 s is three frames.
  EXPECT_NEAR(static_cast<float>(frames) / 60.0f, RESPAWN_TIME, 0.05f);
  EXPECT_TRUE(p.h.bubble().isHidden()) << "the spit animation lets the bubble go, not the request";
  p.h.Frame();
  EXPECT_EQ(State(shooter->currentDoll()), MullooperAnimationController::SPIT_STATE);
  ASSERT_GT(p.h.RunUntil([&] { return p.h.CountEvent("OnSpawn") > 0; }, 60), 0);
  Vector2 mouth = shooter->currentDoll()->startPosition->transform().position();
  EXPECT_NEAR(p.h.bubble().position().x, mouth.x, 1e-4f);
  EXPECT_NEAR(p.h.bubble().position().y, mouth.y, 1e-4f);
  EXPECT_EQ(shooter->startPosition.Get(), shooter->currentDoll()->startPosition.Get());
  p.h.Frames(60);
  EXPECT_EQ(State(shooter->currentDoll()), "idle");
  // The frames run since the spit would have shown a second bubble, so one request gives exactly
  // one spawn.
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 1);
}

TEST_F(CharacterTest, TwoQuickRequestsSpitTwiceTheSecondAfterTheFirstSpitEnds) {
  MakeSpawner();
  GoalPlay p(Room());
  MullooperController* shooter = Shooter(p);
  std::vector<int> spitFrames;
  engine::Subscription s(MullooperController::OnStartSpawnAnimation, [&] { spitFrames.push_back(p.h.frame()); });
  spawner->ScheduleRespawn();
  p.h.RunUntil([&] { return !spitFrames.empty(); }, 120);
  // Three frames are enough to enter the spit state and far too few to finish it, so the second
  // request arrives in the middle of the first spit.
  p.h.Frames(3);
  ASSERT_EQ(State(shooter->currentDoll()), MullooperAnimationController::SPIT_STATE);
  shooter->SpitWhenDoneWithAnimation();
  EXPECT_EQ(spitFrames.size(), 1u) << "waits while the spit plays";
  p.h.RunUntil([&] { return p.h.CountEvent("OnSpawn") == 2; }, 120);
  ASSERT_EQ(spitFrames.size(), 2u);
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 2);
  // A spit of 0.6 s lasts 36 frames at 60 a second. Asking for 30 leaves some slack yet still
  // fails if the second spit cuts the first one short.
  EXPECT_GE(spitFrames[1] - spitFrames[0], 30) << "about the spit's length (0.6 s) apart";
}

TEST_F(CharacterTest, WithoutARegisteredShooterTheSpawnIsReportedAndNothingSpawns) {
  GoalPlay p(Room());
  MakeSpawner();  // made after the section was ready: nobody registered
  engine::LogCapture log;
  spawner->Spawn();
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Missing start position for spawn"));
  // A second is longer than a whole spit, so a bubble that came late would still be counted.
  p.h.Frames(60);
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 0);
}

TEST_F(CharacterTest, AHiddenShooterDoesNotSpit) {
  GoalPlay p(Room());
  MullooperAnimationController* doll = Shooter(p)->currentDoll();
  doll->gameObject().SetActive(false);
  doll->Spit();
  p.h.Frame();
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 0);
  doll->gameObject().SetActive(true);
  doll->Spit();
  // No frame runs between the call and this check: Spit raises the event itself, at once. The
  // count of 1 also shows that the call made while hidden was dropped and not saved up for later.
  EXPECT_EQ(p.h.CountEvent("OnSpawn"), 1);
}

TEST_F(CharacterTest, TheSectionResetReappliesTheSequenceToTheMainCharacter) {
  GoalPlay p(Room());
  MullooperController* receiver = Receiver(p);
  WinZone* goal = receiver->currentDoll()->winZone.Get();
  // Spoils two things that the sequence sets, the goal's active state and the idle blend, so that
  // the checks below can only pass if it is applied again.
  goal->gameObject().SetActive(false);
  receiver->currentDoll()->animator->SetFloat(MullooperAnimationController::IDLE_BLEND, 0.3f);
  // Spawning the bubble is what sets off the section's reset here; the test doesn't call the
  // controller itself.
  p.h.Spawn(p.level.Find('A') + Vector2{0, 1});
  EXPECT_TRUE(goal->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(receiver->currentDoll()->animator->GetFloat(MullooperAnimationController::IDLE_BLEND), 1.0f);
}
