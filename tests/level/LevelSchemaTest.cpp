// The published level schemas (docs/*.schema.json) agree with what the game writes, and the
// validator that checks packaged levels against them does reject a broken file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <string>

#include "BuildPaths.h"
#include "support/TempDir.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"

namespace fs = std::filesystem;

namespace {

// The tools directory is found next to the source assets directory whose path the build supplies,
// so the tests do not depend on the working directory.
const fs::path ROOT = fs::path(MULLOOP_SOURCE_ASSETS).parent_path();

// The exit code stays -1 when the validator could not be started or did not exit normally, so it
// matches neither 0 nor 1.
struct Validation {
  int exitCode = -1;
  std::string output;
};

// Runs the validator script through the shell on a file or directory. The quotes keep paths with
// spaces in one piece, and 2>&1 brings Python's own error text into the output shown by a failing
// check.
Validation Validate(const fs::path& target) {
  std::string command = "python3 '" + (ROOT / "tools" / "validate_levels.py").string() + "' '" + target.string() + "' 2>&1";
  Validation v;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return v;
  // fgets stores at most 511 characters at a time; longer lines arrive in pieces and are joined
  // again by appending.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) v.output += buffer;
  // pclose returns a wait status, not the exit code, and WEXITSTATUS is only meaningful once
  // WIFEXITED is true.
  int status = pclose(pipe);
  v.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return v;
}

class LevelSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The import fails when either Python or the module is absent. Skipping in SetUp also keeps
    // the test body from running.
    if (std::system("python3 -c 'import jsonschema' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "python3-jsonschema is not installed (tools/install-deps.sh installs it)";
  }
  // GoogleTest makes a new fixture object for each test, so no test sees another's files.
  TempDir dir{"schema"};
};

TEST_F(LevelSchemaTest, WhatTheGameWritesPasses) {
  // Every field filled, rotations and far positions included, so each part of the schema is used.
  auto blueprint = LevelJson::ReadBlueprint(
      R"({"tileDataList":[{"blockType":2,"localPosition":{"x":0.5,"y":0.5}},)"
      R"({"blockType":29,"localPosition":{"x":-999999.5,"y":12.5},"localRotation":270,)"
      R"("localPositionInverted":{"x":1.5,"y":-2.5},"blockedDirections":[true,false,true,false]}],)"
      R"("backgroundElements":[{"localPosition":{"x":3,"y":4},"localRotation":{"x":0,"y":0,"z":0.7071068,"w":0.7071068},)"
      R"("isFlippedX":true,"isFlippedY":false,"isActive":true}],"levelInfo":{"worldNum":12,"levelNum":3},)"
      R"("blueprintInfo":{"created":638000000000000000,"lastModified":638000000000000001,"author":"Zoë",)"
      R"("title":"Über","description":"","message":"\"quoted\""}})");
  ASSERT_TRUE(blueprint);
  std::optional<std::string> text = LevelJson::Write(*blueprint);
  ASSERT_TRUE(text);
  // The folder and file names match the blueprint's levelInfo, world 12 and level 3.
  fs::create_directories(dir.path() / "World012");
  std::ofstream(dir.path() / "World012" / "Blueprint003.json") << *text;
  std::ofstream(dir.path() / "World012" / "worldInfo.json") << LevelJson::Write(WorldInfo(12, true, false, false));
  std::ofstream(dir.path() / "worldPackInfo.json") << LevelJson::Write(WorldPackInfo{638000000000000001});

  Validation v = Validate(dir.path());
  EXPECT_EQ(v.exitCode, 0) << v.output;
  // The count matters as much as the exit code: it proves that the blueprint, the world info and
  // the pack info were all checked.
  EXPECT_NE(v.output.find("Validated 3 files: 0 problems"), std::string::npos) << v.output;
}

// Four faults in two files: block type 44, an x of 2000000, and text where worldNum needs a number
// and hasStory a boolean.
TEST_F(LevelSchemaTest, ABrokenFileIsNamedFieldByField) {
  std::ofstream(dir.path() / "Blueprint000.json")
      << R"({"tileDataList":[{"blockType":44,"localPosition":{"x":2000000,"y":0}}],"levelInfo":{"worldNum":"one"}})";
  std::ofstream(dir.path() / "worldInfo.json") << R"({"worldNum":1,"hasStory":"yes"})";

  Validation v = Validate(dir.path());
  EXPECT_EQ(v.exitCode, 1) << v.output;
  for (const char* where : {"tileDataList/0/blockType", "tileDataList/0/localPosition/x", "levelInfo/worldNum", "hasStory"})
    EXPECT_NE(v.output.find(where), std::string::npos) << where << " not named in:\n" << v.output;
  // The exact count also shows that the fields left out of these two files, such as trackStats,
  // are not counted as problems.
  EXPECT_NE(v.output.find("4 problems"), std::string::npos) << v.output;
}

}  // namespace
