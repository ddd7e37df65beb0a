/*
 * Checks how asset names without extensions are listed, resolved to files and loaded. The fixture
 * builds a small asset tree and points Paths at it, and the tests then query Resources through its
 * static functions. The tree holds deliberate clashes, such as a.json beside a.png and exact/c
 * beside exact/c.json, so that ordering, merging and preference rules give different answers.
 * Absent names must yield empty results without logging.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Resources;
using Strings = std::vector<std::string>;

namespace {

// Builds the tree afresh for each test. The guard is declared before the temp dir, so it is
// constructed first and destroyed last, after the directory object.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file holds its own name, so loaded text tells which file was picked: LoadText("a")
    // giving "a.json" proves that a.png was passed over.
    for (const char* name : {"b.json", "a.json", "B.png", "a.png"}) _assets.Write(name, name);
    // Left empty on purpose: it must appear in ListDirectories, yet List gives no names for it and
    // Find does not accept it as an asset.
    fs::create_directories(_assets.path() / "World010");
    _assets.Write("World002/level2.json", "two");
    _assets.Write("World002/worldInfo.json", "{\"world\":2}");
    _assets.Write("World002/level10.json", "ten");
    _assets.Write("World002/level1.json", "one");
    _assets.Write("World002/level1.txt", "one as text");
    _assets.Write("World002/Nested/deep.json", "not listed with World002");
    _assets.Write("exact/c", "no extension");
    _assets.Write("exact/c.json", "with extension");
    _assets.Write("bin/blob.bytes", std::string("\0\x01\x7f\x80\xff", 5));
    engine::Paths::SetAssetsDir(_assets.path());
  }

  PathsGuard _guard;
  TempDir _assets{"assets"};
};

TEST_F(ResourcesTest, ListIsOrdinalAndListsEachNameOnce) {
  // Upper case sorts before lower case; "level10" before "level2"; a.json + a.png give one "a".
  EXPECT_EQ(Resources::List(""), (Strings{"B", "a", "b"}));
  // level1 stands for both level1.json and level1.txt, and the Nested folder and its contents stay
  // out. Names carry the folder prefix with a single slash, even when the argument already ends in
  // one.
  const Strings world{"World002/level1", "World002/level10", "World002/level2",
                      "World002/worldInfo"};
  EXPECT_EQ(Resources::List("World002"), world);
  EXPECT_EQ(Resources::List("World002/"), world);
  EXPECT_EQ(Resources::List("World010"), Strings{});
  EXPECT_EQ(Resources::List("World999"), Strings{});
  EXPECT_EQ(Resources::List("a.json"), Strings{}) << "a file is not a directory";
}

TEST_F(ResourcesTest, ListFileNamesKeepsEveryExtension) {
  // Unlike List, this gives bare names without the folder. level1.txt comes before level10.json
  // because '.' sorts before '0'.
  EXPECT_EQ(Resources::ListFileNames("World002"),
            (Strings{"level1.json", "level1.txt", "level10.json", "level2.json", "worldInfo.json"}));
  // A leading slash must still mean a folder inside the assets directory, not an absolute path.
  EXPECT_EQ(Resources::ListFileNames("/World002/"), Resources::ListFileNames("World002"));
  EXPECT_EQ(Resources::ListFileNames("exact"), (Strings{"c", "c.json"}));
  EXPECT_EQ(Resources::ListFileNames("World999"), Strings{});
}

TEST_F(ResourcesTest, ListDirectoriesIsOrdinal) {
  EXPECT_EQ(Resources::ListDirectories(""), (Strings{"World002", "World010", "bin", "exact"}));
  EXPECT_EQ(Resources::ListDirectories("World002"), Strings{"Nested"});
  EXPECT_EQ(Resources::ListDirectories("nowhere"), Strings{});
}

TEST_F(ResourcesTest, FindPrefersExactNameThenExtensionsInOrder) {
  struct Case {
    const char* name;
    // Holds the whole call, because some rows pass preferred extensions and others leave the
    // argument out.
    std::function<std::optional<fs::path>()> find;
    const char* expected;  // relative to the assets dir, nullptr = not found
  };
  // With {".txt", ".png", ".json"} there is no a.txt, so a.png wins although a.json comes first
  // alphabetically. The preferences only rank candidates: asking for ".txt" alone still finds
  // a.json, and the existing file exact/c wins over exact/c.json even when ".json" is preferred.
  const Case cases[] = {
      {"alphabetical by extension", [] { return Resources::Find("a"); }, "a.json"},
      {"preferred extension", [] { return Resources::Find("a", {".png"}); }, "a.png"},
      {"preferred without dot", [] { return Resources::Find("a", {"png"}); }, "a.png"},
      {"first preference present wins",
       [] { return Resources::Find("a", {".txt", ".png", ".json"}); }, "a.png"},
      {"absent preference falls back", [] { return Resources::Find("a", {".txt"}); }, "a.json"},
      {"names are case sensitive", [] { return Resources::Find("B", {".json"}); }, "B.png"},
      {"nested path", [] { return Resources::Find("World002/level1"); }, "World002/level1.json"},
      {"nested preference", [] { return Resources::Find("World002/level1", {".txt"}); },
       "World002/level1.txt"},
      {"exact name beats a stem match", [] { return Resources::Find("exact/c", {".json"}); },
       "exact/c"},
      {"full file name", [] { return Resources::Find("exact/c.json"); }, "exact/c.json"},
      {"missing", [] { return Resources::Find("c"); }, nullptr},
      {"a directory is not an asset", [] { return Resources::Find("World010"); }, nullptr},
      {"missing directory", [] { return Resources::Find("nowhere/a"); }, nullptr},
      {"empty path", [] { return Resources::Find(""); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<fs::path> found = c.find();
    if (!c.expected) {
      EXPECT_EQ(found, std::nullopt);
    } else {
      // Stops the test here on a miss, since the next line dereferences the optional.
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, _assets.path() / c.expected);
    }
  }
}

TEST_F(ResourcesTest, LoadsTextAndBytes) {
  EXPECT_EQ(Resources::LoadText("World002/worldInfo"), "{\"world\":2}");
  EXPECT_EQ(Resources::LoadText("a"), "a.json");
  // The bytes include a null and values above 0x7f, so stopping at the null or altering non-ASCII
  // bytes would show.
  EXPECT_EQ(Resources::LoadBytes("bin/blob"),
            (std::vector<std::uint8_t>{0x00, 0x01, 0x7f, 0x80, 0xff}));
  EXPECT_TRUE(Resources::Exists("World002/level10"));
  EXPECT_FALSE(Resources::Exists("World002/level3"));
}

TEST_F(ResourcesTest, MissingAssetsGiveNothingAndLogNothing) {
  // Must exist before the lookups, so that the final check covers all of them.
  engine::LogCapture capture;
  EXPECT_EQ(Resources::LoadText("missing/path"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("World002/missing"), std::nullopt);
  EXPECT_EQ(Resources::LoadBytes("missing"), std::nullopt);
  EXPECT_FALSE(Resources::Exists("missing"));
  EXPECT_TRUE(Resources::List("missing").empty());
  EXPECT_TRUE(Resources::ListDirectories("missing").empty());
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(ResourcesTest, FollowsTheAssetsDirectory) {
  // The fixture's tree also has an "a", so a lookup still tied to the old directory would return
  // "a.json" instead of "elsewhere".
  TempDir other{"assets"};
  other.Write("a.txt", "elsewhere");
  engine::Paths::SetAssetsDir(other.path());
  EXPECT_EQ(Resources::LoadText("a"), "elsewhere");
  EXPECT_EQ(Resources::List(""), Strings{"a"});
}

}  // namespace
