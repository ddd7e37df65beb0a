/*
 * Damages, deletes or half-writes stored progress and checks what the next load brings back, what
 * is copied aside and what is logged. The usual path is to play two levels, so that the live
 * document holds both and the backup only the first, then tamper with the stored text and call
 * Relaunch. Two parameterized fixtures repeat this for wholly unreadable documents and for single
 * values of the wrong type, each in the settings slot and in the progress file. UseProgressFile
 * has to come before the first save of a test, since it decides where documents go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgressTestSupport.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::StoredSettings;

namespace {

// What the progress store does when what it finds is damaged, lost or half written: the player's
// progress is never replaced by an empty document without a copy kept.
class ProgressSafety : public ProgressTest {
 protected:
  // Two saves, so that the backup holds the first document and the store the second.
  void PlayTwoLevels() {
    // Other tests rely on these values: the three jumps and the collected first gem tell record 0
    // apart from the record saved next.
    ProgressLoaderSaver::CompleteLevel({1, 0}, Run(8, 9, 3, {true, false, false}), false);
    // Taken right after the save, because the tests compare this text byte for byte with what was
    // stored.
    firstDocument = ProgressJson::Write(ProgressLoaderSaver::progress());
    ProgressLoaderSaver::CompleteLevel({1, 1}, Run(4, 5, 1), false);
    secondDocument = ProgressJson::Write(ProgressLoaderSaver::progress());
  }
  // The result is dereferenced unchecked, so a level without a record must still yield a non-null
  // progress object, one that is not completed.
  static bool Completed(LevelInfo level) {
    return ProgressLoaderSaver::GetLevelProgress(level)->levelStats.isCompleted;
  }

  std::string firstDocument, secondDocument;
};

TEST_F(ProgressSafety, EverySaveKeepsThePreviousDocumentAsABackup) {
  PlayTwoLevels();
  EXPECT_EQ(Slot(0), secondDocument);
  // The live document sits in the settings, but its backup is a separate file in the data
  // directory, so losing the settings file does not lose both.
  EXPECT_EQ(Read("Progress.backup"), firstDocument);
  EXPECT_EQ(ProgressLoaderSaver::BackupPath(0), data.path() / "Progress.backup");
}

TEST_F(ProgressSafety, EverySaveKeepsThePreviousFileAsABackup) {
  UseProgressFile();
  PlayTwoLevels();
  EXPECT_EQ(Read("progress.json"), secondDocument);
  EXPECT_EQ(Read("progress.json.backup"), firstDocument);
  EXPECT_FALSE(Exists("progress.json.tmp"));
}

// Damaged stored documents, each found at the next start.
struct DamageCase {
  // Becomes the suffix of the test name, where googletest accepts only letters, digits and
  // underscores.
  const char* name;
  // A plain function pointer: the lambdas given for it must capture nothing and work from the good
  // document alone.
  std::string (*damage)(const std::string& good);
};

// Three tests over four damage cases give twelve runs; each gets its case through GetParam.
class ProgressDamage : public ProgressSafety, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ProgressDamage, TheStoredSettingIsKeptAsideAndTheBackupTakesOver) {
  PlayTwoLevels();
  std::string bad = GetParam().damage(secondDocument);
  SetSlot(0, bad);
  Relaunch();

  // Nothing here calls LoadProgress after the relaunch; the first query has to bring the document
  // in.
  EXPECT_TRUE(Completed({1, 0}));
  EXPECT_FALSE(Completed({1, 1}));  // one save older
  EXPECT_EQ(Read("Progress.corrupt"), bad) << AllLogged();
  EXPECT_TRUE(Logged(LogLevel::error, "Progress in stored setting Progress is damaged")) << AllLogged();
  EXPECT_TRUE(Logged(LogLevel::warning, "Damaged progress kept aside as: " + (data.path() / "Progress.corrupt").string()));
  EXPECT_TRUE(Logged(LogLevel::warning, "Progress restored from backup: ")) << AllLogged();
  // The store holds a good document again.
  EXPECT_TRUE(ProgressJson::Read(Slot(0)));
  // An empty document would also parse, so the first level's gems are looked for to show that the
  // backup's content was written back.
  EXPECT_NE(Slot(0).find(R"("gems":[true,false,false])"), std::string::npos);
}

TEST_P(ProgressDamage, TheFileIsKeptAsideAndTheBackupTakesOver) {
  UseProgressFile();
  PlayTwoLevels();
  std::string bad = GetParam().damage(secondDocument);
  // Written past the store, so the backup still holds the first document.
  data.Write("progress.json", bad);
  Relaunch();

  EXPECT_TRUE(Completed({1, 0}));
  EXPECT_FALSE(Completed({1, 1}));
  EXPECT_EQ(Read("progress.json.corrupt"), bad);
  EXPECT_TRUE(ProgressJson::Read(Read("progress.json")));
  EXPECT_TRUE(Logged(LogLevel::error, "is damaged")) << AllLogged();
  EXPECT_TRUE(Logged(LogLevel::warning, "Progress restored from backup: ")) << AllLogged();
}

TEST_P(ProgressDamage, WithoutABackupThePlayerStartsFreshAndTheDamagedCopyStays) {
  // The document is built directly and no save comes before it, so there is no backup to fall back
  // on.
  std::string bad = GetParam().damage(DocumentWith({LevelProgress({1, 0})}));
  SetSlot(0, bad);
  EXPECT_FALSE(ProgressLoaderSaver::LoadProgress());
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
  EXPECT_EQ(Read("Progress.corrupt"), bad);
  // Play goes on and saves; the kept copy is not touched.
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(1, 1, 1), false);
  EXPECT_EQ(Read("Progress.corrupt"), bad);
  EXPECT_TRUE(ProgressJson::Read(Slot(0)));
}

// LastByteLost is the mildest cut, with all but the end of the text intact. NotAnObject is valid
// JSON of the wrong top-level type, so a successful parse alone must not count as a good document.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressDamage,
    ::testing::Values(
        DamageCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        DamageCase{"LastByteLost", [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        DamageCase{"Garbage", [](const std::string&) { return std::string("\x7f\x45\x4c\x46 not json"); }},
        DamageCase{"NotAnObject", [](const std::string&) { return std::string("[]"); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// One wrongly typed value costs its own record, not the player's whole progress; the document as
// it was is copied aside before anything overwrites it.
struct WrongTypeCase {
  const char* name;
  const char* from;  // the first record's value as written
  const char* to;    // as damaged
  // The end of the expected warning: the path of the bad value within the document, then what is
  // wrong with it.
  const char* reason;
};

// Found by googletest through argument-dependent lookup, so it must stay in the struct's
// namespace. Without it a failure would print the struct's raw bytes.
void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.name; }

class ProgressWrongType : public ProgressSafety, public ::testing::WithParamInterface<WrongTypeCase> {
 protected:
  // Replaces only the first match, which has to lie in record 0. With FractionalJumps, "jumps":3
  // becomes "jumps":3.5, while the second record's single jump stays as it is. The check is an
  // EXPECT because googletest's ASSERT macros cannot be used in a function that returns a value.
  std::string Damaged() const {
    std::string bad = secondDocument;
    std::size_t at = bad.find(GetParam().from);
    EXPECT_NE(at, std::string::npos);
    return bad.replace(at, std::string(GetParam().from).size(), GetParam().to);
  }
  // The reverse of a restore from the backup, which would bring back level 1 - 0 and lose 1 - 1.
  // Finding 1 - 1 completed therefore shows that the damaged document itself was read.
  void ExpectOnlyTheFirstRecordLost(const std::string& where, const std::string& aside) {
    EXPECT_TRUE(Completed({1, 1})) << AllLogged();
    EXPECT_FALSE(Completed({1, 0}));
    EXPECT_TRUE(Logged(LogLevel::warning, "Progress in " + where + ": record 0 (level 1 - 0) left out: " +
                                              GetParam().reason))
        << AllLogged();
    EXPECT_TRUE(Logged(LogLevel::warning, "Progress with records left out kept aside as: " + aside)) << AllLogged();
    // The empty text is found in every message, so this fails on an error entry of any wording.
    EXPECT_FALSE(Logged(LogLevel::error, "")) << AllLogged();
  }
};

TEST_P(ProgressWrongType, InTheStoredSetting) {
  PlayTwoLevels();
  std::string bad = Damaged();
  SetSlot(0, bad);
  Relaunch();
  ExpectOnlyTheFirstRecordLost("stored setting Progress", (data.path() / "Progress.corrupt").string());
  EXPECT_EQ(Read("Progress.corrupt"), bad);
  // Saving goes on from the good records; the copy stays as it was.
  ProgressLoaderSaver::CompleteLevel({1, 2}, Run(2, 2, 2), false);
  EXPECT_EQ(Read("Progress.corrupt"), bad);
  EXPECT_TRUE(ProgressJson::Read(Slot(0)));
}

TEST_P(ProgressWrongType, InTheProgressFile) {
  UseProgressFile();
  PlayTwoLevels();
  std::string bad = Damaged();
  data.Write("progress.json", bad);
  Relaunch();
  // In file mode the warning names the full path instead of the setting, and the copy's name is
  // that path with a suffix.
  ExpectOnlyTheFirstRecordLost(ProgressLoaderSaver::GetProgressPath(), ProgressLoaderSaver::GetProgressPath() + ".corrupt");
  EXPECT_EQ(Read("progress.json.corrupt"), bad);
  EXPECT_TRUE(ProgressJson::Read(Read("progress.json")));
}

// The search strings match the first run in PlayTwoLevels and must change along with it. The
// number 1 and the text "yes" are not converted to true; they cost the record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressWrongType,
    ::testing::Values(
        WrongTypeCase{"FractionalJumps", "\"jumps\":3", "\"jumps\":3.5", "progresses[0].levelStats.jumps is not a 32-bit integer"},
        WrongTypeCase{"GemAsNumber", "\"gems\":[true", "\"gems\":[1", "progresses[0].levelStats.gems[0] is not true or false"},
        WrongTypeCase{"TextForAFlag", "\"isCompleted\":true", "\"isCompleted\":\"yes\"",
                      "progresses[0].levelStats.isCompleted is not true or false"}),
    [](const ::testing::TestParamInfo<WrongTypeCase>& info) { return std::string(info.param.name); });

// The first copy takes the bare name and the next one counts from 2. The two texts differ by one
// brace, so an overwritten or swapped copy would show.
TEST_F(ProgressSafety, EachDamagedDocumentGetsACopyOfItsOwn) {
  SetSlot(0, "{\"progresses\":[");
  ProgressLoaderSaver::LoadProgress();
  SetSlot(0, "{\"progresses\":[{");
  ProgressLoaderSaver::LoadProgress();
  EXPECT_EQ(Read("Progress.corrupt"), "{\"progresses\":[");
  EXPECT_EQ(Read("Progress.corrupt-2"), "{\"progresses\":[{");
}

TEST_F(ProgressSafety, WhenBothAreDamagedBothAreKeptAside) {
  UseProgressFile();
  PlayTwoLevels();
  data.Write("progress.json", "{\"progr");
  data.Write("progress.json.backup", "{\"currentLevel\":");
  Relaunch();
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
  EXPECT_EQ(Read("progress.json.corrupt"), "{\"progr");
  // The copy is named after the file it came from, so the damaged backup does not compete with the
  // damaged document for a name.
  EXPECT_EQ(Read("progress.json.backup.corrupt"), "{\"currentLevel\":");
  EXPECT_TRUE(Logged(LogLevel::error, "Progress backup is damaged: ")) << AllLogged();
}

TEST_F(ProgressSafety, ADamagedSettingsFileDoesNotCostTheProgress) {
  PlayTwoLevels();
  // The whole stored-settings file is unreadable: the store starts empty, the slot is gone.
  data.Write(StoredSettings::FILE_NAME, "{\"Progress\": \"{\\\"progr");
  Relaunch();
  // The backup is one save older; it is stored in the slot again at once.
  EXPECT_EQ(ProgressJson::Write(ProgressLoaderSaver::progress()), firstDocument);
  EXPECT_EQ(Slot(0), firstDocument);
  EXPECT_TRUE(Logged(LogLevel::warning, "Progress restored from backup: ")) << AllLogged();
}

TEST_F(ProgressSafety, AnInterruptedSaveLeavesTheOldDocument) {
  UseProgressFile();
  PlayTwoLevels();
  // A crash after writing the temporary file and before renaming it over the real one.
  data.Write("progress.json.tmp", "{\"progresses\":[{\"levelInfo\":{\"worl");
  Relaunch();
  EXPECT_TRUE(Completed({1, 1}));
  EXPECT_FALSE(Logged(LogLevel::error, "")) << AllLogged();
  // The next save uses the same temporary name, so the leftover must neither block it nor remain
  // afterwards.
  ProgressLoaderSaver::CompleteLevel({1, 2}, Run(2, 2, 2), false);
  EXPECT_FALSE(Exists("progress.json.tmp"));
  EXPECT_NE(Read("progress.json").find(R"("levelNum":2)"), std::string::npos);
}

TEST_F(ProgressSafety, AnInterruptedSettingsSaveLeavesTheOldDocument) {
  PlayTwoLevels();
  // Lacks the closing brace and holds an empty progress document; had it been used, level 1 - 1
  // would not be completed.
  data.Write(std::string(StoredSettings::FILE_NAME) + ".tmp", "{\"Progress\":\"{}\"");
  Relaunch();
  EXPECT_TRUE(Completed({1, 1}));
  EXPECT_FALSE(Logged(LogLevel::error, "")) << AllLogged();
}

TEST_F(ProgressSafety, AFailedSaveIsLoggedAndTheOldFileStays) {
  UseProgressFile();
  PlayTwoLevels();
  // Nothing can be written: the temporary file's place is taken by a directory.
  fs::create_directories(data.path() / "progress.json.tmp");
  LevelStats merged = ProgressLoaderSaver::CompleteLevel({1, 2}, Run(2, 2, 2), false);
  EXPECT_TRUE(merged.isCompleted);
  EXPECT_TRUE(Completed({1, 2}));  // kept in memory for the next save
  EXPECT_TRUE(Logged(LogLevel::error, "Progress could not be saved to: " + ProgressLoaderSaver::GetProgressPath()))
      << AllLogged();
  EXPECT_EQ(Read("progress.json"), secondDocument);
  // Reports failure for as long as the directory is in the way.
  EXPECT_FALSE(ProgressLoaderSaver::SaveProgress());

  // The directory is empty, so a plain remove is enough. The save after it writes the level held
  // in memory without playing it again.
  fs::remove(data.path() / "progress.json.tmp");
  EXPECT_TRUE(ProgressLoaderSaver::SaveProgress());
  Relaunch();
  EXPECT_TRUE(Completed({1, 2}));
}

TEST_F(ProgressSafety, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
  UseProgressFile();
  // Every name the damaged copy could take is in use.
  data.Write("progress.json.corrupt", "x");
  // Together with the bare name this fills 1000 names. If the store tried higher numbers, it would
  // find a free one and the test would no longer reach the refusal.
  for (int n = 2; n <= 1000; ++n) data.Write("progress.json.corrupt-" + std::to_string(n), "x");
  data.Write("progress.json", "{\"progresses\":[{\"levelInf");
  EXPECT_FALSE(ProgressLoaderSaver::LoadProgress());
  EXPECT_TRUE(Logged(LogLevel::error, "Damaged progress could not be kept aside")) << AllLogged();
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(1, 1, 1), false);
  // With no copy kept, this file is the only trace of the damaged progress, so later saves must be
  // refused too.
  EXPECT_EQ(Read("progress.json"), "{\"progresses\":[{\"levelInf");
  EXPECT_TRUE(Logged(LogLevel::error, "Progress was not saved")) << AllLogged();
}

TEST_F(ProgressSafety, ALostDocumentComesBackFromItsBackup) {
  UseProgressFile();
  PlayTwoLevels();
  fs::remove(data.path() / "progress.json");
  Relaunch();
  EXPECT_TRUE(Completed({1, 0}));
  // The restored document is written back on loading, without waiting for the next completed
  // level.
  EXPECT_EQ(Read("progress.json"), ProgressJson::Write(ProgressLoaderSaver::progress()));
}

}  // namespace
