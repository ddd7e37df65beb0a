/*
 * Checks the way from a drawn text file to blueprint JSON: Parse separates the header from the map
 * rows, Tiles turns rows into placed tiles, and ConvertFile produces the JSON for a file, taking
 * world and level number from its path. Much of it pins down error texts, which are compared
 * exactly and count lines, rows and columns from 1. Files are written to temporary directories.
 */
#include "level/LevelMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "support/TempDir.h"

namespace {

// Five by three cells with one '.', which makes 14 tiles. It has no author line, so a conversion
// has to fill in the default author. The conversion tests depend on both facts.
const char* GOOD =
    "title: Tiny\n"
    "description: A small room\n"
    "\n"
    "#####\n"
    "#S.E#\n"
    "#####\n";

// The text is a whole file, header included, since the expected error counts lines from the top of
// the file.
struct BadCase {
  const char* name;
  const char* text;
  const char* error;
};

class LevelMapParseErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelMapParseErrors, SayWhatAndWhere) {
  std::string error;
  EXPECT_FALSE(LevelMap::Parse(GetParam().text, &error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelMapParseErrors,
    ::testing::Values(
        BadCase{"UnknownCharacter", "title: a\ndescription: b\n\n#####\n#SQE#\n#####\n",
                "line 5, column 3: no block kind is drawn as 'Q'"},
        BadCase{"ControlCharacter", "title: a\ndescription: b\n\n#####\n#S\tE#\n#####\n",
                "line 5, column 3: no block kind is drawn as \\x09"},
        BadCase{"RaggedRow", "title: a\ndescription: b\n\n#####\n#S.E##\n#####\n",
                "line 5: row is 6 cells wide, the first row 5"},
        BadCase{"EmptyMap", "title: a\ndescription: b\n\n\n", "line 5: no map rows after the header"},
        BadCase{"NoBlankLine", "title: a\ndescription: b\n", "line 3: no map rows after the header"},
        BadCase{"BlankLineInside", "title: a\ndescription: b\n\n#####\n\n#S.E#\n#####\n",
                "line 5: blank line inside the map"},
        BadCase{"NoStart", "title: a\ndescription: b\n\n#####\n#..E#\n#####\n", "line 4: the map has no start ('S')"},
        BadCase{"NoGoal", "title: a\ndescription: b\n\n#####\n#S..#\n#####\n", "line 4: the map has no goal ('E')"},
        BadCase{"TwoStarts", "title: a\ndescription: b\n\n#####\n#SSE#\n#####\n",
                "line 5, column 3: a second start (the first is at line 5, column 2)"},
        BadCase{"TwoGoals", "title: a\ndescription: b\n\n#####\n#S.E#\n#E..#\n#####\n",
                "line 6, column 2: a second goal (the first is at line 5, column 4)"},
        BadCase{"NoTitle", "description: b\n\n#####\n#S.E#\n#####\n", "line 1: the header has no title"},
        BadCase{"NoDescription", "title: a\n\n#####\n#S.E#\n#####\n", "line 2: the header has no description"},
        BadCase{"UnknownHeader", "title: a\ncolour: red\n\n#####\n", "line 2: unknown header 'colour' (title, description or author)"},
        BadCase{"TwiceTheTitle", "title: a\ntitle: b\n\n#####\n", "line 2: second 'title' line"},
        BadCase{"MapWithoutHeader", "#####\n#S.E#\n#####\n",
                "line 1: expected 'title: ...', 'description: ...' or 'author: ...' followed by a blank line and the map"}),
    [](const auto& info) { return std::string(info.param.name); });

// Besides the carriage returns, this covers spaces around a header value, more than one blank line
// before the map and a blank line after it. All of these are accepted, and none may end up in the
// values or rows.
TEST(LevelMapParse, ReadsHeaderAndRowsWithWindowsLineEnds) {
  std::string text = "title:  Tiny  \r\ndescription: A small room\r\nauthor: Ada\r\n\r\n\r\n#####\r\n#S.E#\r\n#####\r\n\r\n";
  std::string error;
  auto drawing = LevelMap::Parse(text, &error);
  ASSERT_TRUE(drawing) << error;
  EXPECT_EQ(drawing->title, "Tiny");
  EXPECT_EQ(drawing->description, "A small room");
  EXPECT_EQ(drawing->author, "Ada");
  EXPECT_EQ(drawing->rows, (std::vector<std::string>{"#####", "#S.E#", "#####"}));
  EXPECT_EQ(drawing->firstRowLine, 6);
}

TEST(LevelMapTiles, PlaceCellsFromTheBottomLeftAndRefuseUnknownCharacters) {
  auto tiles = LevelMap::Tiles({"#v", ".S"});
  // Four cells but three tiles, because '.' yields none.
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0]->blockType, BlockType::regular);
  // The first row is the top one: with two rows its centre lies at y = 2 - 0 - 0.5 = 1.5.
  EXPECT_EQ(tiles[0]->localPosition, (engine::Vector2{0.5f, 1.5f}));
  EXPECT_EQ(tiles[1]->blockType, BlockType::spikeEdges);
  EXPECT_EQ(tiles[1]->localRotation, 180);
  EXPECT_EQ(tiles[2]->blockType, BlockType::start);
  EXPECT_EQ(tiles[2]->localPosition, (engine::Vector2{1.5f, 0.5f}));

  engine::LogCapture log;
  std::string error;
  EXPECT_TRUE(LevelMap::Tiles({"##", "#?"}, &error).empty());
  EXPECT_EQ(error, "row 2, column 2: no block kind is drawn as '?'");
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Level map: row 2, column 2: no block kind is drawn as '?'"));
}

TEST(LevelMapLegend, EverySymbolIsUniqueAndNoneIsAnEmptyCell) {
  for (size_t i = 0; i < LevelMap::Legend().size(); ++i) {
    char symbol = LevelMap::Legend()[i].symbol;
    EXPECT_FALSE(LevelMap::IsEmpty(symbol)) << symbol;
    // Compares addresses, not just symbols: if two entries shared a symbol, Find could return only
    // one of them and the check would fail for the other.
    EXPECT_EQ(LevelMap::Find(symbol), &LevelMap::Legend()[i]) << symbol;
  }
  EXPECT_EQ(LevelMap::Find('.'), nullptr);
}

TEST(LevelMapPaths, NameTheLevelByItsFolderAndFile) {
  // The info is only compared when valid is true; the other cases leave it empty.
  struct Case {
    const char* path;
    bool valid;
    LevelInfo info;
  };
  // Leading directories do not matter, but the World folder does, so a bare Level007.txt is
  // refused. Numbers need at least three digits: 1234 is accepted, 07 is not. The extension must
  // be ".txt".
  for (const Case& c : {Case{"tools/levels/World001/Level007.txt", true, {1, 7}},
                        Case{"World012/Level1234.txt", true, {12, 1234}},
                        Case{"World001/Level07.txt", false, {}}, Case{"World001/Level007.json", false, {}},
                        Case{"Worlds01/Level007.txt", false, {}}, Case{"World001/LevelA07.txt", false, {}},
                        Case{"Level007.txt", false, {}}}) {
    auto info = LevelMap::LevelInfoFromPath(c.path);
    EXPECT_EQ(info.has_value(), c.valid) << c.path;
    // EXPECT_EQ does not stop the test, so an unexpectedly empty result must not be dereferenced
    // here.
    if (info && c.valid) {
      EXPECT_EQ(*info, c.info) << c.path;
    }
  }
  EXPECT_EQ(LevelMap::BlueprintPath("root", LevelInfo(1, 7)), std::filesystem::path("root/World001/Blueprint007.json"));
}

TEST(LevelMapConvert, WritesABlueprintWithTheHeaderAndTheFilesIdentity) {
  TempDir dir("levelmap");
  std::filesystem::create_directories(dir.path() / "World004");
  std::filesystem::path file = dir.path() / "World004" / "Level002.txt";
  // The unnamed stream is closed at the end of the statement, so the file is complete before
  // ConvertFile reads it. Binary mode keeps the line ends as written.
  std::ofstream(file, std::ios::binary) << GOOD;

  LevelInfo info;
  std::string error;
  // The last argument becomes both created and lastModified, which keeps the result independent of
  // the clock.
  auto json = LevelMap::ConvertFile(file, &info, &error, 12345);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ(info, LevelInfo(4, 2));
  auto blueprint = LevelJson::ReadBlueprint(*json, &error);
  ASSERT_TRUE(blueprint) << error;
  EXPECT_EQ(blueprint->levelInfo, LevelInfo(4, 2));
  EXPECT_EQ(blueprint->blueprintInfo.title, "Tiny");
  EXPECT_EQ(blueprint->blueprintInfo.description, "A small room");
  EXPECT_EQ(blueprint->blueprintInfo.author, LevelMap::DEFAULT_AUTHOR);
  EXPECT_EQ(blueprint->blueprintInfo.created, 12345);
  EXPECT_EQ(blueprint->blueprintInfo.lastModified, 12345);
  ASSERT_EQ(blueprint->tileDataList.size(), 14u);
  // 'E' is at column index 3 of the middle row, hence (3.5, 1.5).
  EXPECT_EQ(blueprint->GetTileOfType(BlockType::end)->localPosition, (engine::Vector2{3.5f, 1.5f}));
  // The same drawing always gives the same file.
  EXPECT_EQ(LevelMap::ConvertFile(file, nullptr, nullptr, 12345), json);
}

TEST(LevelMapConvert, NamesTheFileInEveryError) {
  TempDir dir("levelmap");
  std::filesystem::create_directories(dir.path() / "World001");
  std::filesystem::path broken = dir.path() / "World001" / "Level000.txt";
  std::ofstream(broken, std::ios::binary) << "title: a\ndescription: b\n\n###\n#S#\n###\n";
  std::string error;
  EXPECT_FALSE(LevelMap::ConvertFile(broken, nullptr, &error));
  // The file's path is put in front of the parse error, whose own text and line number stay as
  // they are.
  EXPECT_EQ(error, broken.string() + ": line 4: the map has no goal ('E')");

  std::filesystem::path missing = dir.path() / "World001" / "Level001.txt";
  EXPECT_FALSE(LevelMap::ConvertFile(missing, nullptr, &error));
  // rfind with position 0 only tests the start of the string. The reason that follows is left
  // open.
  EXPECT_EQ(error.rfind(missing.string() + ": cannot read: ", 0), 0u) << error;

  std::filesystem::path misnamed = dir.path() / "World001" / "first.txt";
  // The content is valid, so only the file name can cause the failure.
  std::ofstream(misnamed, std::ios::binary) << GOOD;
  EXPECT_FALSE(LevelMap::ConvertFile(misnamed, nullptr, &error));
  EXPECT_EQ(error, misnamed.string() + ": not named WorldNNN/LevelNNN.txt");
}

}  // namespace
