/*
 * Pins down the JSON text that LevelJson writes and reads for blueprints, world infos and world
 * pack infos. Written text is compared exactly, so key order, spacing and float form all count.
 * Reading is checked both for lenient cases, such as absent or unknown keys, and for the exact
 * message with which bad input is refused. The round trip tests join both halves: a blueprint is
 * built, written, read back and compared, in one test down to the bits of its floats. A refusal
 * gives an empty result and puts the reason in the error string.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "support/FloatCases.h"

namespace {

// The blueprint of one start tile at (3.5, -4.5) in world 1, level 4, as the game writes it.
const char* ONE_TILE =
    R"({"tileDataList":[{"blockType":2,"localPosition":{"x":3.5,"y":-4.5},"localRotation":0.0,)"
    R"("localPositionInverted":{"x":0.0,"y":0.0},"blockedDirections":[]}],"backgroundElements":[],)"
    R"("levelInfo":{"worldNum":1,"levelNum":4},"blueprintInfo":{"created":0,"lastModified":0,)"
    R"("author":"","title":"","description":"","message":""}})";

// An empty object is enough for a blueprint, since absent keys get zero values. Each test then
// fills in just what it needs.
std::shared_ptr<Blueprint> Empty() { return Blueprint::FromJson("{}"); }

struct FloatCase {
  float value;
  const char* text;
};

// GoogleTest finds PrintTo through the argument's type and shows the expected text in its
// messages, in place of the raw bytes of the struct.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.text; }

class FloatFormat : public ::testing::TestWithParam<FloatCase> {};

// FormatFloat must give the fewest digits that still read back as the same float: 1/3 becomes
// 0.33333334, not a longer run of threes.
TEST_P(FloatFormat, IsShortestAndReadsBack) {
  const FloatCase& c = GetParam();
  std::optional<std::string> text = LevelJson::FormatFloat(c.value);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, c.text);
  float back = std::strtof(text->c_str(), nullptr);
  // Compares bytes, because == would take -0.0 and 0.0 for the same value.
  EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << *text << " reads back as " << back;
}

// Whole values in plain digits keep a .0, so 1 is written as 1.0. 0.00001 still has plain digits
// while 1e-6 switches to an exponent, as does 1e20 at the large end. The smallest subnormal is
// about 1.4e-45, yet 1e-45 is enough to name it, as no other float is nearer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatFormat,
    ::testing::Values(FloatCase{0.0f, "0.0"}, FloatCase{-0.0f, "-0.0"}, FloatCase{3.5f, "3.5"},
                      FloatCase{-4.5f, "-4.5"}, FloatCase{0.5f, "0.5"}, FloatCase{1.0f, "1.0"},
                      FloatCase{90.0f, "90.0"}, FloatCase{-270.0f, "-270.0"},
                      FloatCase{0.1f, "0.1"}, FloatCase{1.0f / 3.0f, "0.33333334"},
                      FloatCase{123456.5f, "123456.5"}, FloatCase{1000000.0f, "1000000.0"},
                      FloatCase{16777216.0f, "16777216.0"}, FloatCase{0.00001f, "0.00001"},
                      FloatCase{1e-6f, "1e-06"}, FloatCase{1e20f, "1e+20"},
                      FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
                      FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"}));

// JSON has no number for NaN or infinity, so the result is empty and a caller must test it before
// use.
TEST(FloatFormat, NonFiniteHasNoJsonForm) {
  EXPECT_FALSE(LevelJson::FormatFloat(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(LevelJson::FormatFloat(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(LevelJson::FormatFloat(-std::numeric_limits<float>::infinity()));
}

TEST(FloatFormat, EveryHundredthOfTheGridReadsBackExactly) {
  // Walks from -1000.00 to 1000.00 in steps of 0.07. Because 7 and 100 share no factor, the steps
  // still pass through all hundred endings from .00 to .99.
  for (int i = -100000; i <= 100000; i += 7) {
    float v = static_cast<float>(i) / 100.0f;
    std::string text = *LevelJson::FormatFloat(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

struct DigitsCase {
  long long value;
  const char* text;
};
void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.text; }
class ThreeDigits : public ::testing::TestWithParam<DigitsCase> {};
// Three is a least width, not a limit, so 1234 stays whole. The minus sign does not count towards
// it, so -7 becomes -007.
TEST_P(ThreeDigits, PadsToThree) { EXPECT_EQ(LevelJson::ThreeDigits(GetParam().value), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Cases, ThreeDigits,
                         ::testing::Values(DigitsCase{0, "000"}, DigitsCase{7, "007"},
                                           DigitsCase{12, "012"}, DigitsCase{123, "123"},
                                           DigitsCase{1234, "1234"}, DigitsCase{-7, "-007"},
                                           DigitsCase{2147483647, "2147483647"}));

TEST(BlueprintJson, OneTileIsWrittenByteForByte) {
  auto blueprint = Empty();
  // The constructor is given no inverted position or blocked directions, and the expected text
  // shows them as zero and an empty list.
  blueprint->tileDataList.push_back(
      std::make_shared<TileData>(BlockType::start, engine::Vector2{3.5f, -4.5f}, 0.0f));
  blueprint->levelInfo = {1, 4};
  EXPECT_EQ(*LevelJson::Write(*blueprint), ONE_TILE);
}

TEST(BlueprintJson, ReadingAndWritingTheExampleGivesTheSameBytes) {
  auto blueprint = Blueprint::FromJson(ONE_TILE);
  ASSERT_TRUE(blueprint);
  ASSERT_EQ(blueprint->tileDataList.size(), 1u);
  EXPECT_EQ(blueprint->tileDataList[0]->blockType, BlockType::start);
  EXPECT_EQ(blueprint->tileDataList[0]->localPosition, (engine::Vector2{3.5f, -4.5f}));
  EXPECT_EQ(blueprint->levelInfo, (LevelInfo{1, 4}));
  EXPECT_EQ(*LevelJson::Write(*blueprint), ONE_TILE);
}

TEST(BlueprintJson, BackgroundElementIsWrittenInFieldOrder) {
  auto blueprint = Empty();
  blueprint->AddBackgroundElement(std::make_shared<BackgroundElementData>(
      engine::Vector2{-1.25f, 2.0f}, QuaternionData{0.0f, 0.0f, 0.70710677f, 0.70710677f}, false,
      true, true));
  std::string text = *LevelJson::Write(*blueprint);
  // The whole element is searched for as one piece, so a moved key or an added space would make
  // the search fail.
  EXPECT_NE(text.find(R"("backgroundElements":[{"localPosition":{"x":-1.25,"y":2.0},)"
                      R"("localRotation":{"x":0.0,"y":0.0,"z":0.70710677,"w":0.70710677},)"
                      R"("isFlippedX":false,"isFlippedY":true,"isActive":true}])"),
            std::string::npos)
      << text;
}

TEST(BlueprintJson, TextsAreEscapedAndKeptAsUtf8) {
  auto blueprint = Empty();
  blueprint->blueprintInfo.author = "Zo\xC3\xAB";
  blueprint->blueprintInfo.title = "say \"hi\"\n\\";
  std::string text = *LevelJson::Write(*blueprint);
  // A raw string keeps backslashes as they stand, so the UTF-8 bytes need an ordinary literal in
  // between. The compiler joins the three.
  EXPECT_NE(text.find(R"("author":"Zo)" "\xC3\xAB" R"(","title":"say \"hi\"\n\\")"), std::string::npos) << text;
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
  auto back = Blueprint::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->blueprintInfo, blueprint->blueprintInfo);
}

TEST(BlueprintJson, RoundTripKeepsEverythingInOrder) {
  auto blueprint = Empty();
  for (int i = 0; i < 40; ++i) {
    auto tile = std::make_shared<TileData>(BlockTypes::FromInt(i % BlockTypes::COUNT),
                                           engine::Vector2{i * 0.1f - 2.0f, 0.5f - i}, i * 15.0f);
    // Thirds and other fractions without a short decimal form test the float digits, and i + 1
    // keeps the first division away from zero.
    tile->localPositionInverted = {i * -0.3f, 1.0f / (i + 1)};
    // List lengths run from 0 to 4. The first entry is false and the rest true, so i = 3 gives
    // false, true, true, and a reversed list would show.
    tile->blockedDirections = std::vector<bool>(i % 5, true);
    if (!tile->blockedDirections.empty()) tile->blockedDirections[0] = false;
    blueprint->tileDataList.push_back(tile);
  }
  for (int i = 0; i < 3; ++i)
    blueprint->AddBackgroundElement(std::make_shared<BackgroundElementData>(
        engine::Vector2{i + 0.1f, -i - 0.7f}, QuaternionData{0.1f * i, 0.2f, 0.3f, 0.9f}, i == 1,
        i == 2, i != 0));
  blueprint->levelInfo = {12, 345};
  // Both time values are beyond 2 to the power 53, where a double can no longer hold each integer.
  // Passed through a double, 638999999999999999 would come back as 639000000000000000, so they
  // must stay 64-bit integers throughout.
  blueprint->blueprintInfo = {637000000000000001, 638999999999999999, "a", "b", "c", "d"};

  std::string text = *LevelJson::Write(*blueprint);
  auto back = Blueprint::FromJson(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->tileDataList.size(), blueprint->tileDataList.size());
  for (size_t i = 0; i < back->tileDataList.size(); ++i) {
    const TileData& a = *blueprint->tileDataList[i];
    const TileData& b = *back->tileDataList[i];
    EXPECT_EQ(a.blockType, b.blockType) << i;
    EXPECT_EQ(a.localPosition, b.localPosition) << i;
    EXPECT_EQ(a.localRotation, b.localRotation) << i;
    EXPECT_EQ(a.localPositionInverted, b.localPositionInverted) << i;
    EXPECT_EQ(a.blockedDirections, b.blockedDirections) << i;
  }
  ASSERT_EQ(back->backgroundElements.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const BackgroundElementData& a = *blueprint->backgroundElements[i];
    const BackgroundElementData& b = *back->backgroundElements[i];
    EXPECT_EQ(a.localPosition, b.localPosition);
    EXPECT_EQ(a.localRotation, b.localRotation);
    EXPECT_EQ(a.isFlippedX, b.isFlippedX);
    EXPECT_EQ(a.isFlippedY, b.isFlippedY);
    EXPECT_EQ(a.isActive, b.isActive);
  }
  EXPECT_EQ(back->levelInfo, blueprint->levelInfo);
  EXPECT_EQ(back->blueprintInfo, blueprint->blueprintInfo);
  // Writing once more catches what == on the fields lets through, such as a zero that changed its
  // sign.
  EXPECT_EQ(*LevelJson::Write(*back), text);
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(BlueprintJson, WriterAndReaderAgreeOnEveryFiniteFloat) {
  for (float v : RoundTripFloats()) {
    auto blueprint = Empty();
    // Positions have a limit that rotations lack. A value beyond it, say 1e20, is first tried as a
    // rotation only, with 0.5 for the position, so that the write succeeds.
    bool isPosition = std::fabs(v) <= LevelJson::MAX_COORDINATE;
    engine::Vector2 position = isPosition ? engine::Vector2{v, -v} : engine::Vector2{0.5f, 0.5f};
    blueprint->tileDataList.push_back(std::make_shared<TileData>(BlockType::regular, position, v));
    blueprint->AddBackgroundElement(std::make_shared<BackgroundElementData>(
        engine::Vector2{}, QuaternionData{v, -v, 0.0f, v}, false, false, true));
    std::string error;
    std::optional<std::string> text = LevelJson::Write(*blueprint, &error);
    ASSERT_TRUE(text) << v << ": " << error;
    auto back = Blueprint::FromJson(*text, &error);
    ASSERT_TRUE(back) << *text << ": " << error;
    const TileData& tile = *back->tileDataList[0];
    EXPECT_EQ(Bits(tile.localRotation), Bits(v)) << *text;
    EXPECT_EQ(Bits(tile.localPosition.x), Bits(position.x)) << *text;
    EXPECT_EQ(Bits(tile.localPosition.y), Bits(position.y)) << *text;
    const QuaternionData& q = back->backgroundElements[0]->localRotation;
    EXPECT_EQ(Bits(q.x), Bits(v)) << *text;
    EXPECT_EQ(Bits(q.y), Bits(-v)) << *text;

    if (isPosition) continue;
    // A position the readers would refuse is not written either.
    blueprint->tileDataList[0]->localPositionInverted = {0.5f, v};
    EXPECT_FALSE(LevelJson::Write(*blueprint, &error));
    EXPECT_EQ(error, "tileDataList[0].localPositionInverted.y is further out than 1000000");
  }
}

TEST(Readers, TakeNumbersAtTheEdgeOfTheFloatRangeAsTheFloatsTheyName) {
  for (const FloatText& c : EdgeFloatTexts()) {
    std::string error;
    auto blueprint =
        Blueprint::FromJson(std::string(R"({"tileDataList":[{"localRotation":)") + c.text + "}]}", &error);
    // An expected NaN marks a text that must be refused because its value does not fit a float.
    // The other texts must be read.
    if (std::isnan(c.expected)) {
      EXPECT_FALSE(blueprint) << c.text;
      EXPECT_NE(error.find("does not fit a 32-bit float"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(blueprint) << c.text << ": " << error;
    EXPECT_EQ(Bits(blueprint->tileDataList[0]->localRotation), Bits(static_cast<float>(c.expected))) << c.text;
  }
}

TEST(BlueprintJson, NonFiniteValuesAreNotWritten) {
  auto blueprint = Empty();
  blueprint->tileDataList.push_back(std::make_shared<TileData>(
      BlockType::regular, engine::Vector2{0.5f, std::numeric_limits<float>::quiet_NaN()}, 0.0f));
  std::string error;
  // x is finite and y is not, so the message must name y. The write fails as a whole and hands out
  // no partial text.
  EXPECT_FALSE(LevelJson::Write(*blueprint, &error));
  EXPECT_EQ(error, "tileDataList[0].localPosition.y is not a finite number");
}

TEST(BlueprintJson, UnknownBlockKindsAreWrittenBackAsTheyWereRead) {
  // The number of an unknown kind is kept in the enum itself, both above the known range (30) and
  // below zero (-7). A level holding such tiles can therefore be read and written again without
  // losing them.
  const std::string text =
      R"({"tileDataList":[{"blockType":30,"localPosition":{"x":9.5,"y":-1.5},"localRotation":90.0,)"
      R"("localPositionInverted":{"x":1.5,"y":2.5},"blockedDirections":[true,false]},)"
      R"({"blockType":-7,"localPosition":{"x":0.5,"y":0.5},"localRotation":0.0,)"
      R"("localPositionInverted":{"x":0.0,"y":0.0},"blockedDirections":[]}],"backgroundElements":[],)"
      R"("levelInfo":{"worldNum":1,"levelNum":4},"blueprintInfo":{"created":0,"lastModified":0,)"
      R"("author":"","title":"","description":"","message":""}})";
  auto blueprint = Blueprint::FromJson(text);
  ASSERT_TRUE(blueprint);
  EXPECT_EQ(*LevelJson::Write(*blueprint), text);
}

TEST(WorldJson, WorldInfoAndPackInfoAreWrittenByteForByte) {
  EXPECT_EQ(LevelJson::Write(WorldInfo(3, false, true, true)),
            R"({"worldNum":3,"isCustomWorld":false,"trackStats":true,"hasStory":true})");
  EXPECT_EQ(LevelJson::Write(WorldPackInfo{638500000000000000}), R"({"modified":638500000000000000})");
  // An empty optional is unequal to any plain value, so a refused text fails this comparison
  // without being dereferenced.
  EXPECT_EQ(LevelJson::ReadWorldInfo(R"({"worldNum":3,"isCustomWorld":true,"trackStats":false,"hasStory":true})"),
            WorldInfo(3, true, false, true));
  EXPECT_EQ(LevelJson::ReadWorldPackInfo(R"({"modified":638500000000000000})")->modified,
            638500000000000000);
}

TEST(Readers, MissingKeysGetZeroValuesAndUnknownKeysAreIgnored) {
  auto blueprint = Blueprint::FromJson(
      R"({"extra":{"deep":[1,2,3]},"tileDataList":[{"future":true},{"blockType":5}],"levelInfo":{"levelNum":2}})");
  ASSERT_TRUE(blueprint);
  ASSERT_EQ(blueprint->tileDataList.size(), 2u);
  // The first tile has just one unknown key, so its fields must hold their zero values, and block
  // type 0 is regular.
  const TileData& zero = *blueprint->tileDataList[0];
  EXPECT_EQ(zero.blockType, BlockType::regular);
  EXPECT_EQ(zero.localPosition, engine::Vector2{});
  EXPECT_EQ(zero.localRotation, 0.0f);
  EXPECT_TRUE(zero.blockedDirections.empty());
  EXPECT_EQ(blueprint->tileDataList[1]->blockType, BlockType::valuable);
  EXPECT_TRUE(blueprint->backgroundElements.empty());
  EXPECT_EQ(blueprint->levelInfo, (LevelInfo{0, 2}));
  EXPECT_EQ(blueprint->blueprintInfo, BlueprintInfo{});

  EXPECT_EQ(LevelJson::ReadWorldInfo(R"({"hasStory":true,"colour":"red"})"), WorldInfo(0, false, false, true));
  EXPECT_EQ(LevelJson::ReadWorldPackInfo("{}")->modified, 0);
  // Nulls read as missing.
  EXPECT_EQ(LevelJson::ReadWorldInfo(R"({"worldNum":null})"), WorldInfo{});
}

TEST(Readers, AnyNumberServesAFloatAndWholeFloatsServeIntegers) {
  // 3.0 is whole and so passes as block type 3, while 1.5 for an integer is refused in the cases
  // further down. 6.38e17 must become exactly 638000000000000000.
  auto blueprint = Blueprint::FromJson(
      R"({"tileDataList":[{"blockType":3.0,"localPosition":{"x":3,"y":-4e0},"localRotation":1E2}],)"
      R"("blueprintInfo":{"created":6.38e17}})");
  ASSERT_TRUE(blueprint);
  const TileData& tile = *blueprint->tileDataList[0];
  EXPECT_EQ(tile.blockType, BlockType::end);
  EXPECT_EQ(tile.localPosition, (engine::Vector2{3.0f, -4.0f}));
  EXPECT_EQ(tile.localRotation, 100.0f);
  EXPECT_EQ(blueprint->blueprintInfo.created, 638000000000000000);
}

TEST(Readers, UnknownBlockKindIsKeptWithAWarning) {
  std::string error;
  std::vector<std::string> warnings;
  // 0 and 29 are the ends of the known range, and -1 and 30 lie just outside them. Both outsiders
  // keep their number and add one warning each, in file order, and the reading still succeeds.
  auto blueprint = Blueprint::FromJson(
      R"({"tileDataList":[{"blockType":0},{"blockType":30,"localPosition":{"x":9.5}},{"blockType":-1},{"blockType":29}]})",
      &error, &warnings);
  ASSERT_TRUE(blueprint) << error;
  ASSERT_EQ(blueprint->tileDataList.size(), 4u);
  EXPECT_EQ(blueprint->tileDataList[0]->blockType, BlockType::regular);
  EXPECT_EQ(static_cast<int>(blueprint->tileDataList[1]->blockType), 30);
  EXPECT_EQ(blueprint->tileDataList[1]->localPosition, (engine::Vector2{9.5f, 0.0f}));
  EXPECT_EQ(static_cast<int>(blueprint->tileDataList[2]->blockType), -1);
  EXPECT_EQ(blueprint->tileDataList[3]->blockType, BlockType::current);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "tileDataList[1].blockType: block type 30 is not one of 0 to 29; kept as an unknown block",
                          "tileDataList[2].blockType: block type -1 is not one of 0 to 29; kept as an unknown block"}));
}

TEST(Readers, ALevelFileOfTheMostTilesIsRead) {
  std::string text = R"({"tileDataList":[)";
  // The limit itself is still allowed. The comma goes before each tile but the first, as JSON
  // takes no trailing one.
  for (size_t i = 0; i < LevelJson::MAX_TILES; ++i) text += (i ? "," : "") + std::string(R"({"blockType":1})");
  text += "]}";
  auto blueprint = Blueprint::FromJson(text);
  ASSERT_TRUE(blueprint);
  EXPECT_EQ(blueprint->tileDataList.size(), LevelJson::MAX_TILES);
}

// name becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores. text is a std::string because some cases are built at run time.
struct BadCase {
  const char* name;
  std::string text;
  const char* error;
};

// Gives valid JSON with n empty tiles, so the count is the one thing that can be refused.
std::string ManyTiles(size_t n) {
  std::string text = R"({"tileDataList":[)";
  for (size_t i = 0; i < n; ++i) text += (i ? "," : "") + std::string("{}");
  return text + "]}";
}

// Prints the name alone, since the text of one case holds 100000 tiles.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadBlueprint : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadBlueprint, IsRefusedWithAClearReason) {
  std::string error;
  EXPECT_FALSE(Blueprint::FromJson(GetParam().text, &error));
  // The whole message is compared. Where it begins with "not valid JSON", the rest includes the
  // parser's own wording, so a change in that library's messages can fail these cases.
  EXPECT_EQ(error, GetParam().error);
}

// The integer cases sit one past the limit: 2147483648 is 2 to the power 31 and
// 9223372036854775808 is 2 to the power 63. The large numbers fail at three different stages:
// 1e999 overflows a double inside the parser, 1e39 fits a double but not a float, and -1e30 fits a
// float but exceeds the coordinate limit of 1000000. The 100 nested arrays are valid JSON, so it
// is their depth that is refused, ahead of the check that the file is an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBlueprint,
    ::testing::Values(
        BadCase{"Empty", "", "the file is empty"},
        BadCase{"Blank", " \n\t", "the file is empty"},
        BadCase{"NotJson", "level one",
                "not valid JSON: parse error at line 1, column 1: syntax error while parsing value - "
                "invalid literal; last read: 'l'"},
        BadCase{"Truncated", R"({"tileDataList":[{"blockType":1)",
                "not valid JSON: parse error at line 1, column 32: syntax error while parsing object - "
                "unexpected end of input; expected '}'"},
        BadCase{"Array", "[1,2]", "the file: expected a JSON object, found an array"},
        BadCase{"StringForNumber", R"({"tileDataList":[{"blockType":"2"}]})",
                "tileDataList[0].blockType: expected an integer, found a string"},
        BadCase{"StringForCoordinate", R"({"tileDataList":[{"localPosition":{"x":"3.5"}}]})",
                "tileDataList[0].localPosition.x: expected a number, found a string"},
        BadCase{"FractionForInteger", R"({"levelInfo":{"worldNum":1.5}})",
                "levelInfo.worldNum: 1.5 is not an integer"},
        BadCase{"IntegerOutOfRange", R"({"levelInfo":{"levelNum":2147483648}})",
                "levelInfo.levelNum: 2147483648 is out of range"},
        BadCase{"TickOutOfRange", R"({"blueprintInfo":{"created":9223372036854775808}})",
                "blueprintInfo.created: 9223372036854775808 is out of range"},
        BadCase{"HugeNumber", R"({"tileDataList":[{"localPosition":{"x":1e999}}]})",
                "not valid JSON: number overflow parsing '1e999'"},
        BadCase{"BeyondFloat", R"({"tileDataList":[{"localRotation":1e39}]})",
                "tileDataList[0].localRotation: 1e+39 does not fit a 32-bit float"},
        BadCase{"FarCoordinate", R"({"tileDataList":[{"localPosition":{"y":-1e30}}]})",
                "tileDataList[0].localPosition.y: -1e+30 is further out than 1000000"},
        BadCase{"NaNLiteral", R"({"tileDataList":[{"localPosition":{"x":NaN}}]})",
                "not valid JSON: parse error at line 1, column 40: syntax error while parsing value - "
                "invalid literal; last read: '\"x\":N'"},
        BadCase{"ListIsObject", R"({"tileDataList":{}})", "tileDataList: expected an array, found an object"},
        BadCase{"TileIsNumber", R"({"tileDataList":[{},7]})",
                "tileDataList[1]: expected an object, found a number"},
        BadCase{"VectorIsArray", R"({"tileDataList":[{"localPosition":[1,2]}]})",
                "tileDataList[0].localPosition: expected an object, found an array"},
        BadCase{"DirectionIsNumber", R"({"tileDataList":[{"blockedDirections":[true,1]}]})",
                "tileDataList[0].blockedDirections[1]: expected true or false, found a number"},
        BadCase{"FlagIsString", R"({"backgroundElements":[{"isActive":"yes"}]})",
                "backgroundElements[0].isActive: expected true or false, found a string"},
        BadCase{"TitleIsNumber", R"({"blueprintInfo":{"title":5}})",
                "blueprintInfo.title: expected a string, found a number"},
        BadCase{"TooManyTiles", ManyTiles(100000),
                "tileDataList: 100000 tiles, more than the 20000 allowed"},
        BadCase{"TooDeep", std::string(100, '[') + std::string(100, ']'), "nested deeper than any level file"},
        BadCase{"BadUtf8", "{\"blueprintInfo\":{\"title\":\"\xFF\"}}",
                "not valid JSON: parse error at line 1, column 28: syntax error while parsing value - "
                "invalid string: ill-formed UTF-8 byte; last read: '\"\xFF'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readers, BadWorldAndPackInfosAreRefused) {
  std::string error;
  // These fields sit at the top of the file, so the path in the message is the bare field name.
  EXPECT_FALSE(LevelJson::ReadWorldInfo(R"({"worldNum":"3"})", &error));
  EXPECT_EQ(error, "worldNum: expected an integer, found a string");
  EXPECT_FALSE(LevelJson::ReadWorldInfo(R"({"isCustomWorld":1})", &error));
  EXPECT_EQ(error, "isCustomWorld: expected true or false, found a number");
  EXPECT_FALSE(LevelJson::ReadWorldPackInfo(R"({"modified":"soon"})", &error));
  EXPECT_EQ(error, "modified: expected an integer, found a string");
  EXPECT_FALSE(LevelJson::ReadWorldPackInfo("", &error));
  EXPECT_EQ(error, "the file is empty");
}

TEST(Readers, AByteOrderMarkIsTolerated) {
  // The three bytes before the brace are a UTF-8 byte order mark, which some editors add. The
  // reader skips it, though the writer puts none.
  auto info = LevelJson::ReadWorldInfo("\xEF\xBB\xBF{\"worldNum\":2}");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->worldNum, 2);
}

}  // namespace
