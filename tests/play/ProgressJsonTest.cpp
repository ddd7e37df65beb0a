/*
 * Checks the text form of the progress document in both directions. Write must give one exact
 * compact text, and Read must turn it back into the same values, floats bit for bit. Reading is
 * tolerant in steps: missing and unknown keys are accepted, a record with a wrong value is left
 * out with a warning, and text that is no progress document is refused with an error. Besides its
 * result, Read can fill in the error, the warnings and the number of items left out, each through
 * an optional pointer.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "play/ProgressJson.h"
#include "support/FloatCases.h"

namespace {

// The one-level document as the game stores it.
const std::string EXAMPLE =
    R"({"progresses":[{"levelInfo":{"worldNum":1,"levelNum":0},"levelStats":{"isCompleted":true,"time":8.5,"realtime":9.25,"jumps":3,"gems":[true,false,true],"superGem":false},"levelStatsChallenge":{"isCompleted":false,"time":999.0,"realtime":999.0,"jumps":999,"gems":[false,false,false],"superGem":false}}],"currentLevel":{"worldNum":1,"levelNum":1}})";

// Builds in memory what EXAMPLE spells out. The challenge stats are not set here, because their
// default values are the false, 999 and empty gems in the text.
ProgressInfo ExampleDocument() {
  ProgressInfo doc;
  auto record = std::make_shared<LevelProgress>(LevelInfo(1, 0));
  record->levelStats.isCompleted = true;
  record->levelStats.time = 8.5f;
  record->levelStats.realtime = 9.25f;
  record->levelStats.jumps = 3;
  record->levelStats.gems = {true, false, true};
  doc.progresses.push_back(record);
  doc.currentLevel = LevelInfo(1, 1);
  return doc;
}

TEST(ProgressJson, WritesTheDocumentByteForByte) {
  EXPECT_EQ(ProgressJson::Write(ExampleDocument()), EXAMPLE);
  // An empty document still writes both keys, and its current level is the first one.
  EXPECT_EQ(ProgressJson::Write(ProgressInfo{}), R"({"progresses":[],"currentLevel":{"worldNum":1,"levelNum":0}})");
}

TEST(ProgressJson, ReadsTheDocumentBackToTheSameBytes) {
  std::string error;
  std::optional<ProgressInfo> doc = ProgressJson::Read(EXAMPLE, &error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->progresses.size(), 1u);
  // Both sides are dereferenced so that the values are compared; the pointers belong to different
  // objects.
  EXPECT_EQ(*doc->progresses[0], *ExampleDocument().progresses[0]);
  EXPECT_EQ(doc->currentLevel, LevelInfo(1, 1));
  EXPECT_EQ(ProgressJson::Write(*doc), EXAMPLE);
}

TEST(ProgressJson, FloatsComeBackBitForBit) {
  ProgressInfo doc;
  auto record = std::make_shared<LevelProgress>(LevelInfo(2, 7));
  const float times[] = {0.1f, 1.0f / 3.0f, 12.345678f, 1e-7f, 0.0f, 3.4e38f, 7.0f};
  for (float t : times) {
    record->levelStats.time = t;
    // The next float above t, so time and realtime differ in the last bit only. A writer that gave
    // too few digits would merge the two. Even for 3.4e38 the neighbour is still finite.
    record->levelStats.realtime = std::nextafter(t, std::numeric_limits<float>::infinity());
    doc.progresses = {record};
    std::optional<ProgressInfo> back = ProgressJson::Read(ProgressJson::Write(doc));
    ASSERT_TRUE(back) << t;
    EXPECT_EQ(back->progresses[0]->levelStats.time, t);
    EXPECT_EQ(back->progresses[0]->levelStats.realtime, record->levelStats.realtime);
  }
}

TEST(ProgressJson, WriterAndReaderAgreeOnEveryFiniteFloat) {
  ProgressInfo doc;
  auto record = std::make_shared<LevelProgress>(LevelInfo(2, 7));
  // The document shares the record by pointer, so changing the record inside the loop changes what
  // is written without rebuilding the document.
  doc.progresses = {record};
  for (float v : RoundTripFloats()) {
    record->levelStats.time = v;
    record->levelStatsChallenge.realtime = -v;
    std::string text = ProgressJson::Write(doc), error;
    std::optional<ProgressInfo> back = ProgressJson::Read(text, &error);
    ASSERT_TRUE(back) << text << ": " << error;
    ASSERT_EQ(back->progresses.size(), 1u) << text;
    // Compared as bits because == treats 0.0 and -0.0 as equal and would hide a lost sign; the
    // second value is negated to cover that side.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->progresses[0]->levelStats.time), std::bit_cast<std::uint32_t>(v))
        << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->progresses[0]->levelStatsChallenge.realtime),
              std::bit_cast<std::uint32_t>(-v))
        << text;
  }
}

TEST(ProgressJson, NumbersAtTheEdgeOfTheFloatRangeAreTheFloatsTheyName) {
  for (const FloatText& c : EdgeFloatTexts()) {
    // The number is spliced in as text, so its exact spelling reaches the reader instead of what a
    // float printer would make of it.
    std::string text = std::string(R"({"progresses":[{"levelStats":{"time":)") + c.text + "}}]}";
    std::string error, warnings;
    std::optional<ProgressInfo> doc = ProgressJson::Read(text, &error, &warnings);
    ASSERT_TRUE(doc) << text << ": " << error;
    // NaN as the expected value marks a number that no float can hold. The document is still
    // accepted, but without this record.
    if (std::isnan(c.expected)) {
      // The record is left out and named; the rest of the document stands.
      EXPECT_TRUE(doc->progresses.empty()) << c.text;
      EXPECT_NE(warnings.find("does not fit a float"), std::string::npos) << warnings;
      continue;
    }
    ASSERT_EQ(doc->progresses.size(), 1u) << c.text << ": " << warnings;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(doc->progresses[0]->levelStats.time),
              std::bit_cast<std::uint32_t>(static_cast<float>(c.expected)))
        << c.text;
  }
}

TEST(ProgressJson, ATimeJsonCannotCarryIsWrittenAsNoTime) {
  ProgressInfo doc;
  auto record = std::make_shared<LevelProgress>(LevelInfo(1, 2));
  record->levelStats.time = std::numeric_limits<float>::infinity();
  record->levelStats.realtime = std::numeric_limits<float>::quiet_NaN();
  doc.progresses = {record};
  std::string text = ProgressJson::Write(doc);
  // JSON has no spelling for infinity or NaN. Both are written as 999.0, the value of a fresh
  // record, so the document stays readable.
  EXPECT_NE(text.find(R"("time":999.0,"realtime":999.0)"), std::string::npos) << text;
  EXPECT_TRUE(ProgressJson::Read(text));
}

// What is absent keeps its default: a levelInfo with only world 3 gives (3, 0), a single gem flag
// gives one gem and two false, and a levelStats of null counts as missing. A record without
// levelInfo gets (0, 0), whereas a missing currentLevel gives (1, 0).
TEST(ProgressJson, MissingKeysKeepTheFreshValuesAndUnknownKeysAreIgnored) {
  std::optional<ProgressInfo> doc = ProgressJson::Read(
      R"({"future":1,"progresses":[{"levelInfo":{"worldNum":3},"levelStats":{"jumps":4,"gems":[true],"extra":[1]}},{"levelStats":null}]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->currentLevel, LevelInfo(1, 0));
  ASSERT_EQ(doc->progresses.size(), 2u);
  const LevelProgress& first = *doc->progresses[0];
  EXPECT_EQ(first.levelInfo, LevelInfo(3, 0));
  EXPECT_EQ(first.levelStats.jumps, 4);
  EXPECT_EQ(first.levelStats.time, 999.0f);
  EXPECT_FALSE(first.levelStats.isCompleted);
  EXPECT_EQ(first.levelStats.gems, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(first.levelStatsChallenge, LevelStats{});
  EXPECT_EQ(doc->progresses[1]->levelInfo, LevelInfo(0, 0));
  EXPECT_TRUE(ProgressJson::Read("{}"));
}

// Only the first three flags count; the two true values after them are dropped without refusing
// the record.
TEST(ProgressJson, ExtraGemFlagsAreCutToThree) {
  std::optional<ProgressInfo> doc = ProgressJson::Read(
      R"({"progresses":[{"levelStats":{"gems":[false,true,false,true,true]}}]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->progresses[0]->levelStats.gems, (std::array<bool, 3>{false, true, false}));
}

// The two entries for (1, 4) are merged value by value: time 5 against 7 gives 5, jumps 9 against
// 2 gives 2, and gems 0 and 2 are joined. The second entry has no isCompleted, which does not undo
// the first. The merged record stays at the first entry's place, so (1, 5) is second.
TEST(ProgressJson, ALevelListedTwiceKeepsTheBestOfBoth) {
  std::string warnings;
  std::optional<ProgressInfo> doc = ProgressJson::Read(
      R"({"progresses":[)"
      R"({"levelInfo":{"worldNum":1,"levelNum":4},"levelStats":{"isCompleted":true,"time":5.0,"jumps":9,"gems":[true,false,false]}},)"
      R"({"levelInfo":{"worldNum":1,"levelNum":5}},)"
      R"({"levelInfo":{"worldNum":1,"levelNum":4},"levelStats":{"time":7.0,"jumps":2,"gems":[false,false,true],"superGem":true}}]})",
      nullptr, &warnings);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->progresses.size(), 2u);
  const LevelStats& merged = doc->progresses[0]->levelStats;
  EXPECT_TRUE(merged.isCompleted);
  EXPECT_EQ(merged.time, 5.0f);
  EXPECT_EQ(merged.jumps, 2);
  EXPECT_EQ(merged.gems, (std::array<bool, 3>{true, false, true}));
  EXPECT_TRUE(merged.superGem);
  EXPECT_EQ(doc->progresses[1]->levelInfo, LevelInfo(1, 5));
  EXPECT_NE(warnings.find("appears twice"), std::string::npos) << warnings;
}

// Text that is not a progress document is refused whole: the stored backup is better than it.
struct BadCase {
  const char* name;
  // Held as a string because some cases are cut from EXAMPLE or built by repeating brackets.
  std::string text;
  const char* why;  // part of the error
};

class ProgressJsonRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(ProgressJsonRefuses, TheDocument) {
  std::string error;
  EXPECT_FALSE(ProgressJson::Read(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

// The nested case has matching brackets and would be valid JSON, so depth alone is the reason for
// its error. The two cut versions of EXAMPLE show that even a missing closing brace refuses the
// whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressJsonRefuses,
    ::testing::Values(
        BadCase{"Empty", "", "not valid JSON"},
        BadCase{"Truncated", EXAMPLE.substr(0, EXAMPLE.size() / 2), "not valid JSON"},
        BadCase{"LastByteMissing", EXAMPLE.substr(0, EXAMPLE.size() - 1), "not valid JSON"},
        BadCase{"Garbage", "\x01\x02progress", "not valid JSON"},
        BadCase{"AnArray", "[1,2]", "not a JSON object"},
        BadCase{"ProgressesNotAList", R"({"progresses":{}})", "progresses is not an array"},
        BadCase{"DeeplyNested", R"({"progresses":[{"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
                "nested deeper than a progress document"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A record with a value of the wrong type is left out, named with its level and the reason; the
// records around it are kept as they were.
struct BadRecord {
  const char* name;
  const char* record;
  // The complete warning text, compared for equality, unlike the partial match used for refused
  // documents.
  const char* warning;
};

class ProgressJsonLeavesOut : public ::testing::TestWithParam<BadRecord> {};

// The bad record is placed between two good ones and so has index 1, which is why the expected
// warnings speak of record 1 and progresses[1]. The neighbours and the current level after it must
// come through unchanged.
TEST_P(ProgressJsonLeavesOut, TheBadRecordOnly) {
  const std::string good1 = R"({"levelInfo":{"worldNum":1,"levelNum":0},"levelStats":{"isCompleted":true,"jumps":2}})";
  const std::string good2 = R"({"levelInfo":{"worldNum":1,"levelNum":2},"levelStats":{"gems":[true,true,false]}})";
  std::string text = R"({"progresses":[)" + good1 + "," + GetParam().record + "," + good2 +
                     R"(],"currentLevel":{"worldNum":1,"levelNum":2}})";
  std::string error, warnings;
  std::size_t leftOut = 0;
  std::optional<ProgressInfo> doc = ProgressJson::Read(text, &error, &warnings, &leftOut);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->progresses.size(), 2u);
  EXPECT_EQ(doc->progresses[0]->levelInfo, LevelInfo(1, 0));
  EXPECT_TRUE(doc->progresses[0]->levelStats.isCompleted);
  EXPECT_EQ(doc->progresses[0]->levelStats.jumps, 2);
  EXPECT_EQ(doc->progresses[1]->levelInfo, LevelInfo(1, 2));
  EXPECT_EQ(doc->progresses[1]->levelStats.gems, (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(doc->currentLevel, LevelInfo(1, 2));
  EXPECT_EQ(leftOut, 1u);
  EXPECT_EQ(warnings, GetParam().warning);
}

// The level is named in brackets only when the record has a levelInfo, with a question mark for a
// number that is missing or unreadable. 4294967296 is 2 to the power of 32 and would wrap to 0 in
// 32 bits, so it must be reported as out of range. The last case has two wrong values, and the
// warning names only levelNum.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressJsonLeavesOut,
    ::testing::Values(
        BadRecord{"NotAnObject", "3", "record 1 left out: progresses[1] is not an object"},
        BadRecord{"TimeAsText", R"({"levelInfo":{"worldNum":1,"levelNum":1},"levelStats":{"time":"8.5"}})",
                  "record 1 (level 1 - 1) left out: progresses[1].levelStats.time is not a number"},
        BadRecord{"CompletedAsNumber", R"({"levelStats":{"isCompleted":1}})",
                  "record 1 left out: progresses[1].levelStats.isCompleted is not true or false"},
        BadRecord{"FractionalJumps", R"({"levelInfo":{"worldNum":1,"levelNum":1},"levelStats":{"jumps":3.5}})",
                  "record 1 (level 1 - 1) left out: progresses[1].levelStats.jumps is not a 32-bit integer"},
        BadRecord{"GemWrittenAsOne", R"({"levelInfo":{"worldNum":1,"levelNum":1},"levelStatsChallenge":{"gems":[true,1]}})",
                  "record 1 (level 1 - 1) left out: progresses[1].levelStatsChallenge.gems[1] is not true or false"},
        BadRecord{"HugeWorld", R"({"levelInfo":{"worldNum":4294967296,"levelNum":1}})",
                  "record 1 (level 4294967296 - 1) left out: progresses[1].levelInfo.worldNum is out of range"},
        BadRecord{"TimeBeyondFloat", R"({"levelInfo":{"levelNum":"x"},"levelStats":{"time":1e39}})",
                  "record 1 (level ? - ?) left out: progresses[1].levelInfo.levelNum is not an integer"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

// A wrong current level costs no record but still counts as one item left out, so a count of 1
// does not always mean that a record was lost.
TEST(ProgressJson, ABadCurrentLevelFallsBackToTheFirstLevelAndKeepsTheRecords) {
  std::string warnings;
  std::size_t leftOut = 0;
  std::optional<ProgressInfo> doc =
      ProgressJson::Read(R"({"progresses":[{"levelInfo":{"worldNum":1,"levelNum":3}}],"currentLevel":{"worldNum":1.5}})",
                         nullptr, &warnings, &leftOut);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->progresses.size(), 1u);
  EXPECT_EQ(doc->currentLevel, LevelInfo(1, 0));
  EXPECT_EQ(leftOut, 1u);
  EXPECT_EQ(warnings, "currentLevel.worldNum is not a 32-bit integer; the first level is the current one");
}

}  // namespace
