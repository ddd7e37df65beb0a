/*
 * Checks atomic replacement, whole-file reading and the sweep of old temporary files against real
 * files in temporary directories. A write is expected to go through a sibling named after the
 * target plus ".tmp", so the tests plant a file or directory under that name to imitate a crash or
 * to force a failure. After a write they check both the target's contents and what is left at the
 * temporary path. The sweep is tested with file times set by hand around a cutoff.
 */
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::ReadWholeFile;
using engine::WriteFileAtomically;

namespace {

// Appends to the full name instead of replacing the extension, so data.txt gives data.txt.tmp. It
// must match the name the writer uses, or the checks that no temporary is left would pass without
// testing it.
fs::path TmpOf(const fs::path& p) {
  fs::path t = p;
  t += ".tmp";
  return t;
}

TEST(AtomicFile, CreatesParentsAndReplacesContents) {
  TempDir dir;
  fs::path file = dir.path() / "a" / "b" / "data.txt";
  // The explicit length of 11 keeps the bytes after the embedded null, which a plain C string
  // would drop.
  const std::string binary("line\n\0\xff end", 11);
  // The first pass has to create a/b, the second replaces 5 bytes with 11, and the last must leave
  // an existing but empty file.
  for (const std::string& content : {std::string("first"), binary, std::string()}) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, content, &error)) << error;
    EXPECT_EQ(dir.Read("a/b/data.txt"), content);
    EXPECT_FALSE(fs::exists(TmpOf(file)));
  }
}

TEST(AtomicFile, StaleTemporaryFileIsOverwrittenNotKept) {
  TempDir dir;
  fs::path file = dir.Write("data.txt", "old");
  dir.Write("data.txt.tmp", "left over from a crash, much longer than the new contents");
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(dir.Read("data.txt"), "new");
  EXPECT_FALSE(fs::exists(TmpOf(file)));
}

struct FailureCase {
  const char* name;
  // Prepares the directory and returns the path to write to.
  std::function<fs::path(const TempDir&)> setUp;
  // A file whose contents must survive the failed write, relative to the temp dir.
  const char* survivor;
  const char* survivorContents;
};

TEST(AtomicFile, FailedWriteLeavesOldFileAndNoTemporary) {
  const FailureCase cases[] = {
      {"target is a directory",
       [](const TempDir& d) {
         d.Write("target/inside.txt", "kept");
         return d.path() / "target";
       },
       "target/inside.txt", "kept"},
      {"parent is a regular file",
       [](const TempDir& d) { return d.Write("plain", "old") / "child.txt"; }, "plain", "old"},
      {"temporary path is a directory",
       [](const TempDir& d) {
         // The blocker makes the temporary path a non-empty directory, which can neither be opened
         // as a file nor removed by a plain delete.
         d.Write("data.txt.tmp/blocker", "x");
         return d.Write("data.txt", "old");
       },
       "data.txt", "old"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path target = c.setUp(dir);
    // Must be read before the write, since it records the state the write has to leave behind. It
    // is true only for the last case.
    bool tmpWasDirectory = fs::is_directory(TmpOf(target));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new contents", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read(c.survivor), c.survivorContents);
    // Whatever was at the temporary path before is not ours to delete; nothing new is left.
    EXPECT_EQ(fs::exists(TmpOf(target)), tmpWasDirectory);
    if (tmpWasDirectory) {
      EXPECT_TRUE(fs::exists(TmpOf(target) / "blocker"));
    }
  }
}

TEST(AtomicFile, ReadWholeFile) {
  TempDir dir;
  const std::string binary("\0\x01\xfe\xff\r\n", 6);
  dir.Write("blob.bin", binary);
  dir.Write("empty.txt", "");
  fs::create_directory(dir.path() / "folder");

  EXPECT_EQ(ReadWholeFile(dir.path() / "blob.bin"), binary);
  EXPECT_EQ(ReadWholeFile(dir.path() / "empty.txt"), std::string());

  // "folder" exists but is a directory, and must fail just as an absent file does, with an error
  // that names the path.
  for (const char* missing : {"nothing.txt", "folder"}) {
    SCOPED_TRACE(missing);
    std::string error;
    EXPECT_EQ(ReadWholeFile(dir.path() / missing, &error), std::nullopt);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
  }
}

TEST(AtomicFile, StaleTemporaryFilesAreRemovedOthersKept) {
  TempDir dir;
  struct Entry {
    const char* path;
    bool old;
    bool removed;
  } entries[] = {
      {"settings.json.tmp", true, true},
      {"World001/Blueprint003.json.tmp", true, true},
      {"World001/worldInfo.json", true, false},      // not a temporary file
      {"progress.json.tmp", false, false},            // another running game is writing it
      {"a/b/c/deep.json.tmp", true, false},           // below the folders the game writes in
      {"notes.tmp.txt", true, false},
  };
  auto start = fs::file_time_type::clock::now();
  for (const Entry& e : entries) {
    fs::path p = dir.Write(e.path, "x");
    // Times are set 60 seconds either side of the cutoff, so the result depends neither on how
    // fast the test runs nor on coarse file timestamps.
    fs::last_write_time(p, e.old ? start - std::chrono::seconds(60) : start + std::chrono::seconds(60));
  }
  fs::create_directories(dir.path() / "folder.tmp");

  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir.path(), start), 2);
  for (const Entry& e : entries) EXPECT_EQ(!fs::exists(dir.path() / e.path), e.removed) << e.path;
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.tmp"));
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir.path() / "missing", start), 0);
}

}  // namespace
