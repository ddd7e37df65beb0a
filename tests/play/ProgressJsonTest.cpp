#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "play/ProgressJson.h"

namespace {

// The one-level document as the game stores it.
const std::string EXAMPLE =
    R"({"progresses":[{"levelInfo":{"worldNum":1,"levelNum":0},"levelStats":{"isCompleted":true,"time":8.5,"realtime":9.25,"jumps":3,"gems":[true,false,true],"superGem":false},"levelStatsChallenge":{"isCompleted":false,"time":999.0,"realtime":999.0,"jumps":999,"gems":[false,false,false],"superGem":false}}],"currentLevel":{"worldNum":1,"levelNum":1}})";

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
  EXPECT_EQ(ProgressJson::Write(ProgressInfo{}), R"({"progresses":[],"currentLevel":{"worldNum":1,"levelNum":0}})");
}

TEST(ProgressJson, ReadsTheDocumentBackToTheSameBytes) {
  std::string error;
  std::optional<ProgressInfo> doc = ProgressJson::Read(EXAMPLE, &error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->progresses.size(), 1u);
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
    record->levelStats.realtime = std::nextafter(t, std::numeric_limits<float>::infinity());
    doc.progresses = {record};
    std::optional<ProgressInfo> back = ProgressJson::Read(ProgressJson::Write(doc));
    ASSERT_TRUE(back) << t;
    EXPECT_EQ(back->progresses[0]->levelStats.time, t);
    EXPECT_EQ(back->progresses[0]->levelStats.realtime, record->levelStats.realtime);
  }
}

TEST(ProgressJson, ATimeJsonCannotCarryIsWrittenAsNoTime) {
  ProgressInfo doc;
  auto record = std::make_shared<LevelProgress>(LevelInfo(1, 2));
  record->levelStats.time = std::numeric_limits<float>::infinity();
  record->levelStats.realtime = std::numeric_limits<float>::quiet_NaN();
  doc.progresses = {record};
  std::string text = ProgressJson::Write(doc);
  EXPECT_NE(text.find(R"("time":999.0,"realtime":999.0)"), std::string::npos) << text;
  EXPECT_TRUE(ProgressJson::Read(text));
}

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

TEST(ProgressJson, ExtraGemFlagsAreCutToThree) {
  std::optional<ProgressInfo> doc = ProgressJson::Read(
      R"({"progresses":[{"levelStats":{"gems":[false,true,false,true,true]}}]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->progresses[0]->levelStats.gems, (std::array<bool, 3>{false, true, false}));
}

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

// Anything that is not a progress document is refused whole, so it is never half read.
struct BadCase {
  const char* name;
  std::string text;
  const char* why;  // part of the error
};

class ProgressJsonRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(ProgressJsonRefuses, TheDocument) {
  std::string error;
  EXPECT_FALSE(ProgressJson::Read(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressJsonRefuses,
    ::testing::Values(
        BadCase{"Empty", "", "not valid JSON"},
        BadCase{"Truncated", EXAMPLE.substr(0, EXAMPLE.size() / 2), "not valid JSON"},
        BadCase{"LastByteMissing", EXAMPLE.substr(0, EXAMPLE.size() - 1), "not valid JSON"},
        BadCase{"Garbage", "\x01\x02progress", "not valid JSON"},
        BadCase{"AnArray", "[1,2]", "not a JSON object"},
        BadCase{"ProgressesNotAList", R"({"progresses":{}})", "progresses is not an array"},
        BadCase{"RecordNotAnObject", R"({"progresses":[3]})", "progresses[0] is not an object"},
        BadCase{"TimeAsText", R"({"progresses":[{"levelStats":{"time":"8.5"}}]})", "progresses[0].levelStats.time is not a number"},
        BadCase{"CompletedAsNumber", R"({"progresses":[{"levelStats":{"isCompleted":1}}]})", "isCompleted is not true or false"},
        BadCase{"FractionalJumps", R"({"progresses":[{"levelStats":{"jumps":2.5}}]})", "jumps is not a 32-bit integer"},
        BadCase{"HugeWorld", R"({"currentLevel":{"worldNum":4294967296}})", "currentLevel.worldNum is out of range"},
        BadCase{"GemNotABool", R"({"progresses":[{"levelStatsChallenge":{"gems":[true,0]}}]})", "levelStatsChallenge.gems[1] is not true or false"},
        BadCase{"TimeBeyondFloat", R"({"progresses":[{"levelStats":{"time":1e39}}]})", "does not fit a float"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
