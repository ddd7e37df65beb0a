/*
 * Checks how a set of emoji sequences is searched, how it is read from JSON, and whether the
 * packaged data fits the pictures and the sound bank. The lookup tests use a small set built in
 * code, the parsing tests use inline text, and the packaged test loads the real resources through
 * the engine. Log captures show that bad data is reported while loading still yields a usable,
 * possibly empty, set.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>

#include "characters/EmojiSequenceSetSO.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "support/EngineTest.h"

namespace {

std::shared_ptr<const EmojiSequenceSO> Sequence(const char* name, LevelInfo level, bool isPreLevel) {
  auto s = std::make_shared<EmojiSequenceSO>();
  s->name = name;
  s->levelInfo = level;
  s->isPreLevel = isPreLevel;
  return s;
}

// A level and side to ask for, and the name of the sequence that must come back.
struct LookupCase {
  LevelInfo level;
  bool isPreLevel;
  const char* expected;  // nullptr: none
};

}  // namespace

class EmojiSequenceLookupTest : public ::testing::TestWithParam<LookupCase> {
 protected:
  static EmojiSequenceSetSO Set() {
    EmojiSequenceSetSO set;
    // Order matters: "both pre" stands before "both pre again" for the same level and side, which
    // proves that the first match wins.
    set.emojiSequences = {Sequence("both post", {2, 0}, false), Sequence("both pre", {2, 0}, true),
                          Sequence("both pre again", {2, 0}, true), Sequence("only post", {2, 1}, false),
                          Sequence("only pre", {2, 2}, true), Sequence("other world", {3, 0}, false)};
    return set;
  }
};

TEST_P(EmojiSequenceLookupTest, FindsTheFirstSequenceOfTheSideAndLetsTheShooterBorrowTheReceivers) {
  const LookupCase& c = GetParam();
  // The set is a temporary that is gone after this statement; the shared pointer keeps the found
  // sequence alive for the checks below.
  std::shared_ptr<const EmojiSequenceSO> found = Set().GetSequence(c.level, c.isPreLevel);
  if (!c.expected) {
    EXPECT_EQ(found, nullptr);
    return;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, c.expected);
}

// Borrowing works one way. Level (2, 1) has only a post sequence, which both sides get; level (2,
// 2) has only a pre sequence, and asking for the post side gives null. Level (0, 2) has no entry
// and gives null instead of another level's sequence.
INSTANTIATE_TEST_SUITE_P(Cases, EmojiSequenceLookupTest,
                         ::testing::Values(LookupCase{{2, 0}, true, "both pre"}, LookupCase{{2, 0}, false, "both post"},
                                           LookupCase{{2, 1}, true, "only post"}, LookupCase{{2, 1}, false, "only post"},
                                           LookupCase{{2, 2}, true, "only pre"}, LookupCase{{2, 2}, false, nullptr},
                                           LookupCase{{0, 2}, true, nullptr}, LookupCase{{3, 0}, true, "other world"}));

TEST(EmojiSequenceSetJson, ReadsEnumerationsByNameOrNumberAndSkipsBadEntries) {
  engine::LogCapture log;
  // Of the five entries, the first gives its enumerations by name and the second by number. The
  // last three each have one fault: an unknown name, a number past the end, and a missing level.
  auto set = EmojiSequenceSetSO::FromJson(R"({"emojiSequences":[
    {"name":"a","levelInfo":{"worldNum":4,"levelNum":7},"isPreLevel":true,"isThink":true,"isRight":true,"isDown":true,
     "emoji":"heart","mullooperCharacter":"crushAndSweetheart","expressionType":"angry",
     "deliverReceiveAnimation":"angryShake2","soundCode":"emo_springboom"},
    {"name":"b","levelInfo":{"worldNum":4,"levelNum":8},"mullooperCharacter":2,"expressionType":4,
     "deliverReceiveAnimation":3,"soundCode":17},
    {"name":"unknown character","levelInfo":{"worldNum":4,"levelNum":9},"mullooperCharacter":"ghost"},
    {"name":"number out of range","levelInfo":{"worldNum":4,"levelNum":9},"soundCode":26},
    {"name":"no level"}
  ]})");
  ASSERT_EQ(set->emojiSequences.size(), 2u);
  const EmojiSequenceSO& a = *set->emojiSequences[0];
  EXPECT_EQ(a.levelInfo, LevelInfo(4, 7));
  EXPECT_TRUE(a.isPreLevel && a.isThink && a.isRight && a.isDown);
  EXPECT_EQ(a.emojiName, "heart");
  EXPECT_EQ(a.mullooperCharacter, MullooperCharacter::crushAndSweetheart);
  EXPECT_EQ(a.expressionType, ExpressionType::angry);
  EXPECT_EQ(a.deliverReceiveAnimation, MullooperAnimation::angryShake2);
  EXPECT_EQ(a.soundCode, EmojiSoundCode::emo_springboom);
  const EmojiSequenceSO& b = *set->emojiSequences[1];
  // Entry b leaves out all four flags, and each must then read as false.
  EXPECT_FALSE(b.isPreLevel || b.isThink || b.isRight || b.isDown);
  EXPECT_EQ(b.mullooperCharacter, MullooperCharacter::sweetheart);
  EXPECT_EQ(b.expressionType, ExpressionType::shocked);
  EXPECT_EQ(b.deliverReceiveAnimation, MullooperAnimation::shocked);
  EXPECT_EQ(b.soundCode, EmojiSoundCode::emo_laugh);
  // One error for each skipped entry; the three checks below tie them to the fields at fault.
  EXPECT_EQ(log.Count(engine::LogLevel::error), 3u);
  EXPECT_TRUE(log.ContainsSubstring("mullooperCharacter"));
  EXPECT_TRUE(log.ContainsSubstring("soundCode"));
  EXPECT_TRUE(log.ContainsSubstring("levelInfo"));
}

// Whether the text fails to parse or parses into the wrong shape, the result is a set without
// entries and the same error, never a null pointer.
TEST(EmojiSequenceSetJson, AnUnreadableDocumentGivesAnEmptySet) {
  for (const char* text : {"", "[1, 2]", "{\"emojiSequences\": 3}", "{not json"}) {
    engine::LogCapture log;
    EXPECT_TRUE(EmojiSequenceSetSO::FromJson(text)->emojiSequences.empty()) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Emoji sequences are not readable")) << text;
  }
  engine::LogCapture log;
  EXPECT_TRUE(EmojiSequenceSetSO::Load("Emoji/NoSuchFile")->emojiSequences.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Missing emoji sequences: Emoji/NoSuchFile"));
}

class PackagedEmojiSequences : public EngineTest {};

TEST_F(PackagedEmojiSequences, LoadCleanlyWithDefaultsAPictureAndAKnownVoiceEach) {
  engine::LogCapture log;
  auto set = EmojiSequenceSetSO::Load(EmojiSequenceSetSO::DEFAULT_PATH);
  EXPECT_EQ(log.Count(engine::LogLevel::error), 0u);
  ASSERT_FALSE(set->emojiSequences.empty());
  // The default level needs a sequence of its own for each side. As a pre request may be answered
  // with a post sequence, the isPreLevel checks below make sure that nothing was borrowed.
  auto pre = set->GetSequence(EmojiSequenceSetSO::DEFAULT_LEVEL, true);
  auto post = set->GetSequence(EmojiSequenceSetSO::DEFAULT_LEVEL, false);
  ASSERT_NE(pre, nullptr);
  ASSERT_NE(post, nullptr);
  EXPECT_TRUE(pre->isPreLevel);
  EXPECT_FALSE(post->isPreLevel);

  std::optional<std::string> bank = engine::Resources::LoadText("Audio/soundbank");
  ASSERT_TRUE(bank);
  nlohmann::json events = nlohmann::json::parse(*bank)["events"];
  // Holds the level and side pairs seen so far. Inserting a pair a second time returns false in
  // second, which exposes a duplicate that GetSequence would silently pass over.
  std::set<std::pair<std::int64_t, bool>> sides;
  for (const auto& s : set->emojiSequences) {
    EXPECT_TRUE(sides.insert({s->levelInfo.ToInt(), s->isPreLevel}).second) << "one sequence per level and side: " << s->name;
    EXPECT_NE(s->emoji(), nullptr) << s->name;
    // The name of a sound code doubles as its event key in the sound bank, so renaming one without
    // the other fails here.
    EXPECT_TRUE(events.contains(EmojiSoundCodes::Name(s->soundCode))) << s->name;
  }
}

TEST(EmojiEnumerations, NamesRoundTripAndOutOfRangeHasNone) {
  for (int i = 0; i < EmojiSoundCodes::COUNT; ++i) {
    auto code = static_cast<EmojiSoundCode>(i);
    EXPECT_EQ(EmojiSoundCodes::FromName(EmojiSoundCodes::Name(code)), code);
  }
  for (int i = 0; i < MullooperAnimations::COUNT; ++i) {
    auto a = static_cast<MullooperAnimation>(i);
    EXPECT_EQ(MullooperAnimations::FromName(MullooperAnimations::Name(a)), a);
  }
  EXPECT_STREQ(EmojiSoundCodes::Name(EmojiSoundCode::emo_various_v27), "emo_various_v27");
  // With eight reactions numbered from 0, 8 is the first value past the end; it and -1 below give
  // an empty name, not a null pointer.
  EXPECT_STREQ(MullooperAnimations::Name(static_cast<MullooperAnimation>(8)), "");
  EXPECT_STREQ(MullooperCharacters::Name(static_cast<MullooperCharacter>(-1)), "");
  EXPECT_EQ(ExpressionTypes::FromName("grumpy"), std::nullopt);
}
