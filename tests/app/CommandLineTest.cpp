/*
 * Each test hands a literal argument list, without a program name, to ParseCommandLine and reads
 * the result it returns: ok, error and options. Lists that should parse are mostly asserted ok
 * before their options are read, so a failure prints the parser's own message. Lists that should
 * not parse must come back with ok false, and the tests also look at the error text. The last test
 * checks the usage text against the option names.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLineTest, ParsesEveryOption) {
  // Both spellings are mixed on purpose: a value may be the next argument, as in --frames 120, or
  // be joined with an equals sign, as in --seed=9.
  auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed=9", "--data-dir", "/tmp/d", "--assets", "/a",
                             "--window", "800x600", "--fullscreen", "--screenshot", "shot.png"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.assetsDir, "/a");
  EXPECT_EQ(r.options.windowWidth, 800);
  EXPECT_EQ(r.options.windowHeight, 600);
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_EQ(r.options.screenshot, "shot.png");
  EXPECT_TRUE(ParseCommandLine({"--screenshot=a.png"}).ok);  // a window run may end when the player quits
  // r still holds the first parse, which had no --level, so the optional must be empty rather than
  // hold some default level.
  EXPECT_FALSE(r.options.level.has_value());
}

TEST(CommandLineTest, ParsesALevelAsWorldColonLevel) {
  auto r = ParseCommandLine({"--level", "3:12"});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(r.options.level.has_value());
  EXPECT_EQ(*r.options.level, LevelInfo(3, 12));
  // Comparing the optional itself with a LevelInfo also covers a missing value, since an empty
  // optional equals no level. 0:0 shows that zeros count as a level that was given.
  EXPECT_EQ(ParseCommandLine({"--level=0:0"}).options.level, LevelInfo(0, 0));
  EXPECT_FALSE(r.options.playType.has_value());
  for (auto [name, type] : {std::pair{"story", PlayType::story}, std::pair{"replay", PlayType::replay},
                            std::pair{"challenge", PlayType::challenge}})
    EXPECT_EQ(ParseCommandLine({"--level", "1:2", "--play-type", name}).options.playType, type) << name;
}

TEST(CommandLineTest, ParsesTheReplayOptions) {
  auto r = ParseCommandLine({"--record", "out.replay", "--replay=in.replay", "--report", "-"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.record, "out.replay");
  EXPECT_EQ(r.options.replay, "in.replay");
  EXPECT_EQ(r.options.report, "-");
  EXPECT_FALSE(r.options.autoplay);
  auto a = ParseCommandLine({"--autoplay", "--headless", "--report=run.json", "--level", "1:3"});
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_TRUE(a.options.autoplay);
  EXPECT_EQ(a.options.report, "run.json");
  EXPECT_EQ(a.options.level, LevelInfo(1, 3));
  // A replay or autoplay ends a headless run by itself, so its screenshot gets written.
  EXPECT_TRUE(ParseCommandLine({"--headless", "--replay", "a.replay", "--screenshot", "a.png"}).ok);
  EXPECT_TRUE(ParseCommandLine({"--headless", "--autoplay", "--screenshot", "a.png"}).ok);
  EXPECT_TRUE(ParseCommandLine({"--replay", "a.replay", "--record", "b.replay"}).ok);  // recorded again
}

TEST(CommandLineTest, FeatureSwitchesAreNamedWithTheirValue) {
  auto r = ParseCommandLine({"--feature", "enableValentinesLevels=true", "--feature=showSonyLevel=false"});
  ASSERT_TRUE(r.ok) << r.error;
  // Vector equality depends on order, so the switches must be kept in the order in which they were
  // given.
  EXPECT_EQ(r.options.features, (std::vector<std::pair<std::string, bool>>{{"enableValentinesLevels", true},
                                                                           {"showSonyLevel", false}}));
  // In turn: an unknown name, a value other than true or false, no value at all, and an empty
  // name.
  for (const char* bad : {"flyingPigs=true", "enableValentinesLevels=yes", "enableValentinesLevels", "=true"}) {
    auto b = ParseCommandLine({"--feature", bad});
    EXPECT_FALSE(b.ok) << bad;
    // The message has to quote the whole argument, so that with several switches the wrong one can
    // be found.
    EXPECT_NE(b.error.find(bad), std::string::npos) << b.error;
  }
}

TEST(CommandLineTest, CheckLevelsTakesAnOptionalDirectory) {
  struct Case {
    std::vector<std::string> args;
    std::string dir;
    // Shows whether the argument after --check-levels was still parsed as an option of its own or
    // taken as the directory.
    bool headless;
  } cases[] = {
      {{"--check-levels"}, "", false},
      {{"--check-levels", "levels/World004"}, "levels/World004", false},
      {{"--check-levels=mine"}, "mine", false},
      {{"--check-levels", "--headless"}, "", true},  // the next option is not a directory
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.checkLevels);
    // An empty directory means none was given; checkLevels is what tells that apart from the
    // option being absent.
    EXPECT_EQ(r.options.checkLevelsDir, c.dir);
    EXPECT_EQ(r.options.headless, c.headless);
  }
  EXPECT_FALSE(ParseCommandLine({}).options.checkLevels);
}

TEST(CommandLineTest, RejectsBadInput) {
  // Besides missing and malformed values, the list holds combinations that contradict each other.
  // A headless screenshot needs something that ends the run, and recording alone does not count as
  // that, unlike a replay or autoplay. Play types are case-sensitive, so "Story" fails where
  // "story" parses.
  const std::vector<std::vector<std::string>> bad = {
      {"--nope"},          {"--frames"},          {"--frames", "ten"}, {"--frames", "-3"},
      {"--window", "800"}, {"--window", "0x600"}, {"--seed", "1.5"},   {"--headless=yes"},
      {"stray"},           {"--screenshot"},      {"--screenshot="},   {"--headless", "--screenshot", "a.png"},
      {"--level", "3"},    {"--level", "a:1"},    {"--level", "1:"},   {"--level", "-1:0"},
      {"--level", "1:2:3"}, {"--play-type", "Story"}, {"--play-type", ""},
      {"--record"},        {"--record="},         {"--replay"},        {"--replay="},
      {"--report"},        {"--report="},         {"--autoplay=yes"},  {"--autoplay", "--replay", "a.replay"},
      {"--demo", "--autoplay"}, {"--demo", "--replay", "a.replay"}, {"--demo", "--record", "a.replay"},
      {"--headless", "--record", "a.replay", "--screenshot", "a.png"},
  };
  for (auto& args : bad) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.ok) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(CommandLineTest, UsageListsOptions) {
  auto usage = CommandLineUsage();
  // Only the presence of each name is checked, so the wording and layout of the usage text can
  // change freely.
  for (const char* o : {"--headless", "--frames", "--seed", "--data-dir", "--assets", "--window", "--fullscreen",
                        "--screenshot", "--level", "--play-type", "--record", "--replay", "--report", "--autoplay",
                        "--version", "--help"})
    EXPECT_NE(usage.find(o), std::string::npos) << o;
}
