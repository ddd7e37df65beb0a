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
    ProgressLoaderSaver::CompleteLevel({1, 0}, Run(8, 9, 3, {true, false, false}), false);
    firstDocument = ProgressJson::Write(ProgressLoaderSaver::progress());
    ProgressLoaderSaver::CompleteLevel({1, 1}, Run(4, 5, 1), false);
    secondDocument = ProgressJson::Write(ProgressLoaderSaver::progress());
  }
  static bool Completed(LevelInfo level) {
    return ProgressLoaderSaver::GetLevelProgress(level)->levelStats.isCompleted;
  }

  std::string firstDocument, secondDocument;
};

TEST_F(ProgressSafety, EverySaveKeepsThePreviousDocumentAsABackup) {
  PlayTwoLevels();
  EXPECT_EQ(Slot(0), secondDocument);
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
  const char* name;
  std::string (*damage)(const std::string& good);
};

class ProgressDamage : public ProgressSafety, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ProgressDamage, TheStoredSettingIsKeptAsideAndTheBackupTakesOver) {
  PlayTwoLevels();
  std::string bad = GetParam().damage(secondDocument);
  SetSlot(0, bad);
  Relaunch();

  EXPECT_TRUE(Completed({1, 0}));
  EXPECT_FALSE(Completed({1, 1}));  // one save older
  EXPECT_EQ(Read("Progress.corrupt"), bad) << AllLogged();
  EXPECT_TRUE(Logged(LogLevel::error, "Progress in stored setting Progress is damaged")) << AllLogged();
  EXPECT_TRUE(Logged(LogLevel::warning, "Damaged progress kept aside as: " + (data.path() / "Progress.corrupt").string()));
  EXPECT_TRUE(Logged(LogLevel::warning, "Progress restored from backup: ")) << AllLogged();
  // The store holds a good document again.
  EXPECT_TRUE(ProgressJson::Read(Slot(0)));
  EXPECT_NE(Slot(0).find(R"("gems":[true,false,false])"), std::string::npos);
}

TEST_P(ProgressDamage, TheFileIsKeptAsideAndTheBackupTakesOver) {
  UseProgressFile();
  PlayTwoLevels();
  std::string bad = GetParam().damage(secondDocument);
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressDamage,
    ::testing::Values(
        DamageCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        DamageCase{"LastByteLost", [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        DamageCase{"Garbage", [](const std::string&) { return std::string("\x7f\x45\x4c\x46 not json"); }},
        DamageCase{"WrongType", [](const std::string& good) {
                     std::string bad = good;
                     // Valid JSON whose first record has text where a flag belongs.
                     bad.replace(bad.find("\"isCompleted\":"), 14, "\"isCompleted\":\"no\",\"x\":");
                     return bad;
                   }},
        DamageCase{"NotAnObject", [](const std::string&) { return std::string("[]"); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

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
  ProgressLoaderSaver::CompleteLevel({1, 2}, Run(2, 2, 2), false);
  EXPECT_FALSE(Exists("progress.json.tmp"));
  EXPECT_NE(Read("progress.json").find(R"("levelNum":2)"), std::string::npos);
}

TEST_F(ProgressSafety, AnInterruptedSettingsSaveLeavesTheOldDocument) {
  PlayTwoLevels();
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
  EXPECT_FALSE(ProgressLoaderSaver::SaveProgress());

  fs::remove(data.path() / "progress.json.tmp");
  EXPECT_TRUE(ProgressLoaderSaver::SaveProgress());
  Relaunch();
  EXPECT_TRUE(Completed({1, 2}));
}

TEST_F(ProgressSafety, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
  UseProgressFile();
  // Every name the damaged copy could take is in use.
  data.Write("progress.json.corrupt", "x");
  for (int n = 2; n <= 1000; ++n) data.Write("progress.json.corrupt-" + std::to_string(n), "x");
  data.Write("progress.json", "{\"progresses\":[{\"levelInf");
  EXPECT_FALSE(ProgressLoaderSaver::LoadProgress());
  EXPECT_TRUE(Logged(LogLevel::error, "Damaged progress could not be kept aside")) << AllLogged();
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(1, 1, 1), false);
  EXPECT_EQ(Read("progress.json"), "{\"progresses\":[{\"levelInf");
  EXPECT_TRUE(Logged(LogLevel::error, "Progress was not saved")) << AllLogged();
}

TEST_F(ProgressSafety, ALostDocumentComesBackFromItsBackup) {
  UseProgressFile();
  PlayTwoLevels();
  fs::remove(data.path() / "progress.json");
  Relaunch();
  EXPECT_TRUE(Completed({1, 0}));
  EXPECT_EQ(Read("progress.json"), ProgressJson::Write(ProgressLoaderSaver::progress()));
}

}  // namespace
