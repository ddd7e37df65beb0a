/*
 * Checks the settings store from its typed getters and setters down to the bytes of settings.json.
 * The fixture points the store at a temp dir and reloads it; tests then set values, reload to
 * discard what is in memory, and compare what comes back from disk. Setters write through at once,
 * and Save retries a write that failed earlier. The later tests plant leftover temporaries,
 * damaged files and blocked paths, then check that the old data survives, which keys are recovered
 * and what is logged.
 */
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::StoredSettings;

namespace {

// Start of the load warning. The reason follows the open bracket, so tests append it or match only
// this prefix.
const std::string READ_WARNING = "Stored settings could not be read (";

// Gives each test an empty data directory. The guard is declared before the temp dir, so it
// outlives it.
class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { UseDir(_dir); }

  // The order matters: Reload reads from whatever directory is current, and without it the values
  // of the previous directory would stay in memory.
  static void UseDir(const TempDir& dir) {
    engine::Paths::SetUserDataDir(dir.path());
    StoredSettings::Reload();
  }
  fs::path File() const { return _dir.path() / "settings.json"; }
  std::string FileText() const { return _dir.Read("settings.json"); }
  // Parsing throws on invalid JSON, so use this only after the store has written a good file.
  nlohmann::json FileJson() const { return nlohmann::json::parse(FileText()); }

  PathsGuard _guard;
  TempDir _dir{"settings"};
};

TEST_F(StoredSettingsTest, IntsRoundTripAcrossReload) {
  const int values[] = {0, 1, -1, 42, std::numeric_limits<int>::max(),
                        std::numeric_limits<int>::min()};
  for (int v : values) StoredSettings::SetInt("int" + std::to_string(v), v);
  ASSERT_TRUE(fs::exists(File())) << "every Set writes through";
  StoredSettings::Reload();
  // The default of 7 is not among the stored values, so a lost key cannot pass as a match.
  for (int v : values) EXPECT_EQ(StoredSettings::GetInt("int" + std::to_string(v), 7), v);
}

TEST_F(StoredSettingsTest, FloatsRoundTripBitForBit) {
  using L = std::numeric_limits<float>;
  // Covers values that a short decimal form or plain JSON would lose: the negative zero, the
  // smallest denormal, and the infinities, for which JSON has no number. 16777217 is 2^24 + 1,
  // which a float cannot hold, so the value stored is already 16777216.
  const float values[] = {0.0f,       -0.0f,       1.0f,       0.1f,       1.0f / 3.0f,
                          -2.5f,      123456.789f, 16777217.0f, 1e-30f,    3.4e38f,
                          L::max(),   L::lowest(), L::min(),   L::denorm_min(),
                          L::epsilon(), L::infinity(), -L::infinity()};
  int i = 0;
  for (float v : values) StoredSettings::SetFloat("f" + std::to_string(i++), v);
  // Kept out of the table because only being NaN is required after the reload, not the same bit
  // pattern.
  StoredSettings::SetFloat("nan", L::quiet_NaN());
  StoredSettings::Reload();
  i = 0;
  for (float v : values) {
    float back = StoredSettings::GetFloat("f" + std::to_string(i++), 99.0f);
    // Comparing bits tells -0.0f (0x80000000) from 0.0f, which == treats as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << v;
  }
  EXPECT_TRUE(std::isnan(StoredSettings::GetFloat("nan", 0.0f)));
}

TEST_F(StoredSettingsTest, StringsRoundTrip) {
  // The text with an embedded null needs its length of 10 to be kept whole. The last entry looks
  // like JSON but must come back as the same text, not as an object.
  const std::string values[] = {
      "",
      "plain",
      "h\xC3\xA9llo \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC",
      "quote \" backslash \\ newline \n tab \t",
      std::string("nul\0inside", 10),
      std::string(10000, 'x'),
      "{\"looks\": \"like json\"}",
  };
  int i = 0;
  for (const std::string& v : values) StoredSettings::SetString("s" + std::to_string(i++), v);
  StoredSettings::Reload();
  i = 0;
  for (const std::string& v : values)
    EXPECT_EQ(StoredSettings::GetString("s" + std::to_string(i++), "default"), v);
}

TEST_F(StoredSettingsTest, InvalidUtf8IsStoredWithReplacementsNotLost) {
  // Neither 0xFF nor 0xFE can occur in UTF-8. Only the two ends of the result are checked, which
  // leaves the replacement text open, and the key set afterwards shows that the file can still be
  // read.
  StoredSettings::SetString("bad", "ok\xFF\xFEok");
  StoredSettings::SetInt("after", 1);
  StoredSettings::Reload();
  std::string back = StoredSettings::GetString("bad");
  EXPECT_EQ(back.substr(0, 2), "ok");
  EXPECT_EQ(back.substr(back.size() - 2), "ok");
  EXPECT_EQ(StoredSettings::GetInt("after"), 1);
}

TEST_F(StoredSettingsTest, AbsentKeysGiveDefaultsAndWriteNothing) {
  EXPECT_FALSE(StoredSettings::HasKey("missing"));
  EXPECT_EQ(StoredSettings::GetInt("missing"), 0);
  EXPECT_EQ(StoredSettings::GetInt("missing", -1), -1);
  EXPECT_EQ(StoredSettings::GetFloat("missing"), 0.0f);
  EXPECT_EQ(StoredSettings::GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(StoredSettings::GetString("missing"), "");
  EXPECT_EQ(StoredSettings::GetString("missing", "dflt"), "dflt");
  // Deleting an absent key changes nothing, so neither it nor the Save after it may create the
  // file.
  StoredSettings::DeleteKey("missing");
  EXPECT_TRUE(StoredSettings::Save());
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(StoredSettingsTest, EachValueIsStoredWithItsJsonType) {
  StoredSettings::SetInt("i", 3);
  StoredSettings::SetFloat("f", 2.0f);
  StoredSettings::SetString("s", "3");
  nlohmann::json j = FileJson();
  ASSERT_TRUE(j.is_object());
  EXPECT_TRUE(j["i"].is_number_integer());
  // A whole float such as 2.0f must be written with its fraction, because a bare 2 would be read
  // back as an integer and GetFloat would then give its default.
  EXPECT_TRUE(j["f"].is_number_float());
  EXPECT_TRUE(j["s"].is_string());
  EXPECT_EQ(j.size(), 3u);
}

TEST_F(StoredSettingsTest, ReadingAsAnotherTypeGivesTheDefault) {
  StoredSettings::SetInt("int", 3);
  StoredSettings::SetFloat("float", 2.0f);
  StoredSettings::SetString("string", "5");
  // After this the types come from the JSON text alone, so the checks below cover what the file
  // preserves, not what memory remembers.
  StoredSettings::Reload();
  // No conversion takes place, not even the harmless one from 3 to 3.0f.
  EXPECT_EQ(StoredSettings::GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(StoredSettings::GetString("int", "d"), "d");
  EXPECT_EQ(StoredSettings::GetInt("float", -1), -1);
  EXPECT_EQ(StoredSettings::GetString("float", "d"), "d");
  EXPECT_EQ(StoredSettings::GetInt("string", -1), -1);
  EXPECT_EQ(StoredSettings::GetFloat("string", -1.0f), -1.0f);

  // Setting another type replaces the value and its type.
  StoredSettings::SetString("int", "now text");
  EXPECT_EQ(StoredSettings::GetInt("int", -1), -1);
  EXPECT_EQ(StoredSettings::GetString("int"), "now text");
}

TEST_F(StoredSettingsTest, HandWrittenFileValuesAreTypedStrictly) {
  // The JSON spelling decides the type: 2 is an integer, while 2.0 and 1e2 are floats. 99999999999
  // is an integer but exceeds the int maximum of 2147483647, so it gives the default rather than a
  // wrapped value. The object under "odd" has the shape used for special floats, but "huge" is not
  // one of them.
  _dir.Write("settings.json", R"({"neg": -5, "big": 99999999999, "flag": true, "nothing": null,
      "list": [1], "intAsFloat": 2, "floatAsInt": 2.0, "exp": 1e2, "odd": {"float": "huge"}})");
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("neg"), -5);
  EXPECT_EQ(StoredSettings::GetInt("big", 7), 7) << "out of int range";
  EXPECT_EQ(StoredSettings::GetInt("flag", 7), 7);
  EXPECT_EQ(StoredSettings::GetInt("nothing", 7), 7);
  EXPECT_EQ(StoredSettings::GetString("list", "d"), "d");
  EXPECT_EQ(StoredSettings::GetFloat("intAsFloat", 9.0f), 9.0f);
  EXPECT_EQ(StoredSettings::GetInt("floatAsInt", 9), 9);
  EXPECT_EQ(StoredSettings::GetFloat("floatAsInt"), 2.0f);
  EXPECT_EQ(StoredSettings::GetFloat("exp"), 100.0f);
  EXPECT_EQ(StoredSettings::GetFloat("odd", 9.0f), 9.0f);
  EXPECT_TRUE(StoredSettings::HasKey("flag")) << "unknown values are kept";
  // Changing one key rewrites the whole file, so values that no getter understands have to be
  // carried along.
  StoredSettings::SetInt("neg", -6);
  EXPECT_EQ(FileJson()["flag"], true) << "and written back unchanged";
}

TEST_F(StoredSettingsTest, HasKeyDeleteKeyDeleteAll) {
  StoredSettings::SetInt("a", 1);
  StoredSettings::SetFloat("b", 2.0f);
  StoredSettings::SetString("c", "3");
  EXPECT_TRUE(StoredSettings::HasKey("a"));
  // Keys are case sensitive.
  EXPECT_FALSE(StoredSettings::HasKey("A"));

  StoredSettings::DeleteKey("b");
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  EXPECT_FALSE(FileJson().contains("b")) << "deleting writes through";
  StoredSettings::Reload();
  EXPECT_TRUE(StoredSettings::HasKey("a"));
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  EXPECT_TRUE(StoredSettings::HasKey("c"));

  StoredSettings::DeleteAll();
  // Clearing leaves a file holding an empty object rather than removing the file.
  EXPECT_EQ(FileJson(), nlohmann::json::object());
  StoredSettings::Reload();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
}

// Uses the same key in two directories. Each UseDir must bring back the value written there, 1 in
// the first and 2 in the second, which fails if a reload keeps old values or a write goes to the
// previous directory.
TEST_F(StoredSettingsTest, ReloadReadsTheCurrentUserDataDir) {
  StoredSettings::SetInt("where", 1);
  TempDir other{"settings"};
  UseDir(other);
  EXPECT_FALSE(StoredSettings::HasKey("where"));
  StoredSettings::SetInt("where", 2);
  UseDir(_dir);
  EXPECT_EQ(StoredSettings::GetInt("where"), 1);
  UseDir(other);
  EXPECT_EQ(StoredSettings::GetInt("where"), 2);
}

TEST_F(StoredSettingsTest, LeftoverTemporaryFileNeverReplacesGoodData) {
  // A complete document, one cut off midway and an empty file. The complete one matters most,
  // since it would parse and could pass for newer data.
  const char* leftovers[] = {R"({"score": 999, "extra": 1})", "{\"score\": 9", ""};
  for (const char* leftover : leftovers) {
    SCOPED_TRACE(leftover);
    // Removes the "other" key left by the previous pass, so each pass starts from the score alone.
    StoredSettings::DeleteAll();
    StoredSettings::SetInt("score", 10);
    const std::string good = FileText();
    _dir.Write("settings.json.tmp", leftover);  // as a crash mid-write would leave it

    LogCapture capture;
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("score"), 10);
    EXPECT_FALSE(StoredSettings::HasKey("extra"));
    EXPECT_TRUE(StoredSettings::Save());
    EXPECT_EQ(FileText(), good);
    EXPECT_TRUE(capture.entries().empty());

    // A real write has to replace the leftover and then use up the temporary name, with no trace
    // of "extra" reaching the good file.
    StoredSettings::SetInt("other", 2);
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("score"), 10);
    EXPECT_EQ(StoredSettings::GetInt("other"), 2);
    EXPECT_FALSE(StoredSettings::HasKey("extra"));
    EXPECT_FALSE(fs::exists(_dir.path() / "settings.json.tmp"));
  }
}

// Even a complete temporary file is not promoted when settings.json is absent: the write that made
// it never finished, so the store starts empty and without a warning.
TEST_F(StoredSettingsTest, LeftoverTemporaryFileAloneIsIgnored) {
  _dir.Write("settings.json.tmp", R"({"score": 999})");
  LogCapture capture;
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("score"));
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(StoredSettingsTest, FailedWriteKeepsOldFileAndIsRetriedBySave) {
  StoredSettings::SetInt("score", 1);
  const std::string old = FileText();
  // A directory where the temporary file must go makes the write fail.
  _dir.Write("settings.json.tmp/blocker", "x");

  LogCapture capture;
  // The failed write must leave three things true together: one error is logged, the file still
  // holds 1, and memory holds 2.
  StoredSettings::SetInt("score", 2);
  EXPECT_TRUE(capture.ContainsSubstring("Stored settings could not be saved: "));
  EXPECT_EQ(capture.Count(LogLevel::error), 1u);
  EXPECT_EQ(FileText(), old);
  EXPECT_EQ(StoredSettings::GetInt("score"), 2) << "the value is kept in memory";
  EXPECT_FALSE(StoredSettings::Save());
  EXPECT_EQ(FileText(), old);

  fs::remove_all(_dir.path() / "settings.json.tmp");
  // Save must remember that 2 never reached the disk and write it now. Reloading any earlier would
  // have read the old 1 back and lost the change.
  EXPECT_TRUE(StoredSettings::Save());
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("score"), 2);
}

TEST_F(StoredSettingsTest, UnwritableDataDirLogsAndKeepsGoing) {
  // Tests run as root, so permissions cannot make a directory unwritable; a regular file in the
  // way of the directory can.
  _dir.Write("plain", "old");
  // "plain" is a regular file, so no directory can be created beneath it.
  engine::Paths::SetUserDataDir(_dir.path() / "plain" / "data");
  StoredSettings::Reload();

  LogCapture capture;
  StoredSettings::SetString("name", "kept");
  // Only a minimum is required here, which leaves room for more than one error about the same
  // unusable directory.
  EXPECT_GE(capture.Count(LogLevel::error), 1u);
  EXPECT_TRUE(capture.ContainsSubstring("Stored settings could not be saved: "));
  EXPECT_EQ(StoredSettings::GetString("name"), "kept");
  EXPECT_FALSE(StoredSettings::Save());
  EXPECT_EQ(_dir.Read("plain"), "old");
}

TEST_F(StoredSettingsTest, ADamagedFileIsKeptAsideAndEveryReadableKeyKept) {
  // The reason and the number of recovered members both go into the expected warning, and the
  // members themselves into the expected file after the next write.
  struct Case {
    const char* contents;
    const char* reason;
    nlohmann::json recovered;
  };
  // In the second row a semicolon replaces the comma after a, so a is dropped while b and c
  // survive. In the third the closing quote of b's name is missing, which costs b alone. Text that
  // is valid JSON but not an object yields no keys and has a reason of its own.
  const Case cases[] = {
      {"{\"a\": 1, \"b\": \"x\", \"c\": 10", "not valid JSON", {{"a", 1}, {"b", "x"}}},  // c may have lost digits
      {"{\n  \"a\": 1;\n  \"b\": 2.5,\n  \"c\": \"x\"\n}", "not valid JSON", {{"b", 2.5}, {"c", "x"}}},
      {"{\n  \"a\": 1,\n  \"b: 2.5,\n  \"c\": \"x\"\n}", "not valid JSON", {{"a", 1}, {"c", "x"}}},
      {"garbage", "not valid JSON", nlohmann::json::object()},
      {"", "not valid JSON", nlohmann::json::object()},
      {"[1, 2, 3]", "not a JSON object", nlohmann::json::object()},
      {"\"text\"", "not a JSON object", nlohmann::json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    std::error_code ec;
    // Frees the plain .corrupt name for this case; with the earlier copy still there the new one
    // would get a numbered name. In the first pass there is nothing to remove.
    fs::remove(_dir.path() / "settings.json.corrupt", ec);
    _dir.Write("settings.json", c.contents);
    LogCapture capture;
    StoredSettings::Reload();
    // Reads a key after the load, so the count below also shows that lookups do not repeat the
    // warning. It proves too that the value set in the previous case is gone.
    EXPECT_FALSE(StoredSettings::HasKey("fresh"));
    ASSERT_EQ(capture.entries().size(), 1u) << "warned once, on load";
    EXPECT_EQ(capture.entries()[0].level, LogLevel::warning);
    // For the first row this reads "Stored settings could not be read (not valid JSON); 2 keys
    // recovered; ..." followed by the path of the copy.
    EXPECT_EQ(capture.entries()[0].message,
              READ_WARNING + c.reason + "); " + std::to_string(c.recovered.size()) +
                  " keys recovered; the damaged file is kept as: " + (File().string() + ".corrupt"));
    EXPECT_EQ(_dir.Read("settings.json.corrupt"), c.contents);
    EXPECT_EQ(FileText(), c.contents) << "not rewritten by reading";

    // The first write after a damaged load replaces the file with the recovered keys plus the new
    // one, which is acceptable only because the copy already exists.
    StoredSettings::SetInt("fresh", 3);
    nlohmann::json expected = c.recovered;
    expected["fresh"] = 3;
    EXPECT_EQ(FileJson(), expected);
    EXPECT_EQ(_dir.Read("settings.json.corrupt"), c.contents) << "the copy stays as it was";
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("fresh"), 3);
  }
}

TEST_F(StoredSettingsTest, NestingTooDeepToWriteBackIsDamageNotACrash) {
  // The brackets balance, so the text is valid JSON and depth is the only thing wrong with it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string text = "{\n  \"music\": 40.0,\n  \"deep\": " + deep + ",\n  \"timer\": 1\n}";
  _dir.Write("settings.json", text);
  LogCapture capture;
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetFloat("music"), 40.0f);
  EXPECT_EQ(StoredSettings::GetInt("timer"), 1);
  EXPECT_FALSE(StoredSettings::HasKey("deep"));
  EXPECT_TRUE(capture.ContainsSubstring("Stored settings could not be read (nested too deep); 2 keys recovered"));
  StoredSettings::SetInt("haptics", 1);
  // The deep value is gone from the rewritten file and survives only in the copy.
  EXPECT_EQ(FileJson(), (nlohmann::json{{"music", 40.0}, {"timer", 1}, {"haptics", 1}}));
  EXPECT_EQ(_dir.Read("settings.json.corrupt"), text);
}

// Damages the file twice with a good write in between. The second copy has to take the -2 name,
// since reusing .corrupt would destroy the first one. Both a and c end in a comma, so their values
// are known to be complete and can be recovered.
TEST_F(StoredSettingsTest, EachDamagedFileGetsACopyOfItsOwn) {
  _dir.Write("settings.json", "{\"a\": 1,");
  StoredSettings::Reload();
  StoredSettings::SetInt("b", 2);  // a good file again
  _dir.Write("settings.json", "{\"c\": 3,");
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("c"), 3);
  EXPECT_EQ(_dir.Read("settings.json.corrupt"), "{\"a\": 1,");
  EXPECT_EQ(_dir.Read("settings.json.corrupt-2"), "{\"c\": 3,");
}

TEST_F(StoredSettingsTest, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
  _dir.Write("settings.json.corrupt", "x");
  // Together with the plain name this takes 1000 names, -2 up to -1000. The test relies on the
  // store giving up within that range; a higher limit there needs a higher one here.
  for (int n = 2; n <= 1000; ++n) _dir.Write("settings.json.corrupt-" + std::to_string(n), "x");
  _dir.Write("settings.json", "{\"music\": 40.0, \"a\": ");
  LogCapture capture;
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetFloat("music"), 40.0f);
  EXPECT_TRUE(capture.ContainsSubstring("could not be kept aside (no free name next to it), so it will not be overwritten"));
  EXPECT_EQ(capture.Count(LogLevel::error), 1u);
  // With no copy made, the damaged file is the only record of the lost data. The new value
  // therefore lives in memory alone, Save reports failure, and neither call adds to the one error
  // logged at load.
  StoredSettings::SetInt("timer", 1);
  EXPECT_EQ(StoredSettings::GetInt("timer"), 1) << "kept for this run";
  EXPECT_FALSE(StoredSettings::Save());
  EXPECT_EQ(FileText(), "{\"music\": 40.0, \"a\": ");
  EXPECT_EQ(capture.Count(LogLevel::error), 1u) << "said once";
}

TEST_F(StoredSettingsTest, UnreadableFileIsReportedWithItsReason) {
  fs::create_directories(File());  // a directory where the file should be
  LogCapture capture;
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  ASSERT_EQ(capture.Count(LogLevel::warning), 1u);
  const std::string& message = capture.entries()[0].message;
  // rfind with position 0 can only match at the start, so this is a prefix test. The reason itself
  // is left open but has to name the file.
  EXPECT_EQ(message.rfind(READ_WARNING, 0), 0u) << message;
  EXPECT_NE(message.find("settings.json"), std::string::npos) << message;
  // Whatever it is, it is moved aside rather than replaced, and settings are stored again.
  EXPECT_TRUE(fs::is_directory(File().string() + ".corrupt"));
  // Moving the directory aside frees the path, so this write creates a regular file holding just
  // the new key.
  StoredSettings::SetInt("a", 1);
  EXPECT_EQ(FileJson(), (nlohmann::json{{"a", 1}}));
}

}  // namespace
