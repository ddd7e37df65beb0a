/*
 * Checks when gems are visible, how they are numbered, which look they get from saved progress and
 * how often they can be taken. A test sets the play type, and the records if it needs them, before
 * it builds a GoalPlay, then moves the bubble onto the gems and reads the ids raised through
 * Gem::OnPickup. Challenge play reads a different record from replay, and story play has no gems
 * at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "elements/Gem.h"
#include "elements/GoalTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "play/CurrentLevel.h"

using engine::Vector2;

namespace {

Gem* GemOf(SBlock* block) { return block ? block->GetComponent<Gem>() : nullptr; }

bool Shown(Gem* gem) { return gem->theGem && gem->theGem->activeInHierarchy(); }

// A gem without a renderer yields the clear colour, so a check against white fails normally
// instead of reading through a null pointer.
engine::Color Tint(Gem* gem) {
  return gem->renderersToColor.empty() || !gem->renderersToColor[0] ? engine::Color::clear() : gem->renderersToColor[0]->color;
}

struct Takes {
  std::vector<int> ids;
  // The handler holds this, so a Takes must stay where it was made and not be copied. The
  // subscription is declared after ids and is therefore destroyed first, which keeps the handler
  // from writing to a dead vector.
  engine::Subscription s{Gem::OnPickup, [this](int id) { ids.push_back(id); }};
};

}  // namespace

class GemTest : public GoalTest {
 protected:
  // Three gems in reading order: top right first, then the two below from the left.
  static std::vector<std::string> Room() {
    // The order gives the index for Find and Block: V 0 is at column 8 of row 0, V 1 at column 4
    // of row 2 and V 2 at column 8 of row 2.
    return {
        "#.......V.#",
        "#.........#",
        "#.@.V...V.#",
        "###########",
    };
  }
};

TEST_F(GemTest, InStoryPlayTheGemsAreHiddenAndCannotBeTaken) {
  CurrentLevel::playType = PlayType::story;
  GoalPlay p(Room());
  Takes takes;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(GemOf(p.level.Block('V', i)))) << i;
  p.h.Spawn();
  for (int i = 0; i < 3; ++i) {
    p.MoveBubble(p.level.Find('V', i));
    // The bubble rests on the gem for two frames, so that a pickup would have had time to happen.
    p.h.Frames(2);
  }
  EXPECT_TRUE(takes.ids.empty());
  EXPECT_EQ(p.h.audio.CountEvent("heart_collect"), 0u);
}

TEST_F(GemTest, GemsAreNumberedInTileOrderWhenTheSectionRealigns) {
  CurrentLevel::playType = PlayType::replay;
  GoalPlay p(Room());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GemOf(p.level.Block('V', i))->myId(), i);
  // The generator holds the next free id, so it stands at 3 after handing out 0, 1 and 2.
  EXPECT_EQ(Gem::idGenerator(), 3);
  // Numbering starts over with every realignment.
  p.level.section()->RealignSection();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GemOf(p.level.Block('V', i))->myId(), i);
}

struct RecordCase {
  const char* name;
  PlayType playType;
  std::array<bool, 3> normal;
  std::array<bool, 3> challenge;
  std::array<bool, 3> collectedLook;
};

class GemLookTest : public GemTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(GemLookTest, AGemTakenInAnEarlierRunShowsTheCollectedLookAndCanBeTakenAgain) {
  const RecordCase& c = GetParam();
  CurrentLevel::playType = c.playType;
  // Both records are filled before the level is built, because the gems already have their look
  // when the checks below run, ahead of the spawn.
  for (size_t i = 0; i < 3; ++i) {
    CurrentLevel::progress()->levelStats.gems[i] = c.normal[i];
    CurrentLevel::progress()->levelStatsChallenge.gems[i] = c.challenge[i];
  }
  GoalPlay p(Room());
  Takes takes;
  for (int i = 0; i < 3; ++i) {
    Gem* gem = GemOf(p.level.Block('V', i));
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(Shown(gem)) << i;
    const bool collected = c.collectedLook[static_cast<size_t>(i)];
    EXPECT_EQ(Tint(gem), collected ? PickupParts::GEM_COLLECTED_COLOR : engine::Color::white()) << i;
    EXPECT_FLOAT_EQ(gem->transform().localScale().x, collected ? PickupParts::GEM_COLLECTED_SCALE : 1.0f) << i;
    EXPECT_FLOAT_EQ(gem->transform().localScale().y, collected ? PickupParts::GEM_COLLECTED_SCALE : 1.0f) << i;
  }

  p.h.Spawn();
  p.h.ClearRecords();
  for (int i = 0; i < 3; ++i) {
    p.MoveBubble(p.level.Find('V', i));
    p.h.Frames(2);
  }
  // Gems with the collected look must raise their ids like the others, in the order in which the
  // bubble visits them.
  EXPECT_EQ(takes.ids, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(p.h.audio.CountEvent("heart_collect"), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown(GemOf(p.level.Block('V', i))));
    EXPECT_TRUE(GemOf(p.level.Block('V', i))->hasBeenPickedUp());
  }
}

// The two records differ in every case, so reading the wrong one shows up. With nothing taken in
// replay, for example, the challenge record is all true, and the gems must still look new.
INSTANTIATE_TEST_SUITE_P(
    Records, GemLookTest,
    ::testing::Values(RecordCase{"ReplayNothingTaken", PlayType::replay, {false, false, false}, {true, true, true}, {false, false, false}},
                      RecordCase{"ReplayTwoTaken", PlayType::replay, {true, false, true}, {false, false, false}, {true, false, true}},
                      RecordCase{"ChallengeReadsItsOwnRecord", PlayType::challenge, {true, true, true}, {false, true, false},
                                 {false, true, false}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GemTest, ATakenGemIsShownAgainAfterTheRespawnAndCountsOncePerLife) {
  CurrentLevel::playType = PlayType::replay;
  GoalPlay p(Room());
  Takes takes;
  Gem* gem = GemOf(p.level.Block('V', 1));
  p.h.Spawn();
  p.MoveBubble(p.level.Find('V', 1));
  p.h.Frames(2);
  // Out and in again: taken once.
  p.MoveBubble(p.h.Find('@'));
  p.h.Frames(2);
  p.MoveBubble(p.level.Find('V', 1));
  p.h.Frames(2);
  // The second visit adds no id, because a taken gem stays taken until the bubble's next life.
  EXPECT_EQ(takes.ids, std::vector<int>{1});
  EXPECT_FALSE(Shown(gem));

  p.h.bubble().Kill();
  // The death takes some frames to finish, so the bubble must be hidden before it is spawned
  // again.
  p.h.RunUntil([&] { return p.h.bubble().isHidden(); }, 30);
  p.h.Spawn();
  EXPECT_TRUE(Shown(gem));
  EXPECT_FALSE(gem->hasBeenPickedUp());
  p.MoveBubble(p.level.Find('V', 1));
  p.h.Frames(2);
  // The same id comes a second time: the respawn cleared the gem's picked-up state.
  EXPECT_EQ(takes.ids, (std::vector<int>{1, 1}));
}
