/*
 * Turns the progress document into JSON text and back. Writing appends each value by hand to one
 * string, so the code itself fixes the key order. Reading parses the whole text first and then
 * copies known members into structs that already hold fresh values, so a missing member leaves its
 * default in place. The small readers throw on a bad value, and the top-level reader decides how
 * far the damage goes: the whole document, one record, or the current level alone.
 */
#include "play/ProgressJson.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/storage/JsonDepth.h"
#include "level/LevelJson.h"

using nlohmann::json;

namespace {

// --- writing -----------------------------------------------------------------------------------

void Bool(std::string& out, bool value) { out += value ? "true" : "false"; }

void Float(std::string& out, float value) {
  // A time that JSON cannot carry is stored as "no time yet" rather than breaking the document.
  std::optional<std::string> text = LevelJson::FormatFloat(value);
  // A NaN time is written as 999, which a later run of 42.5 seconds can still beat.
  out += text ? *text : *LevelJson::FormatFloat(LevelStats::FRESH_TIME);
}

void Level(std::string& out, LevelInfo level) {
  out += "{\"worldNum\":";
  out += std::to_string(level.worldNum);
  out += ",\"levelNum\":";
  out += std::to_string(level.levelNum);
  out += "}";
}

void Stats(std::string& out, const LevelStats& stats) {
  out += "{\"isCompleted\":";
  Bool(out, stats.isCompleted);
  out += ",\"time\":";
  Float(out, stats.time);
  out += ",\"realtime\":";
  Float(out, stats.realtime);
  out += ",\"jumps\":";
  out += std::to_string(stats.jumps);
  out += ",\"gems\":[";
  for (std::size_t i = 0; i < stats.gems.size(); ++i) {
    if (i) out += ",";
    Bool(out, stats.gems[i]);
  }
  out += "],\"superGem\":";
  Bool(out, stats.superGem);
  out += "}";
}

// --- reading -----------------------------------------------------------------------------------

struct BadDocument : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& field, const std::string& what) {
  throw BadDocument(field + " " + what);
}

// Builds the dotted path for messages, such as progresses[3].levelStats.time; an empty path adds
// no leading dot.
std::string Child(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// The member, or null when it is missing or null.
const json* Member(const json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// Null means absent and lets the caller keep its defaults; a present value of another type throws.
const json* ReadObject(const json& object, std::string_view key, const std::string& path) {
  const json* v = Member(object, key);
  if (v && !v->is_object()) Fail(Child(path, key), "is not an object");
  return v;
}

void ReadBool(const json& object, std::string_view key, const std::string& path, bool& out) {
  const json* v = Member(object, key);
  if (!v) return;
  if (!v->is_boolean()) Fail(Child(path, key), "is not true or false");
  out = v->get<bool>();
}

void ReadFloat(const json& object, std::string_view key, const std::string& path, float& out) {
  const json* v = Member(object, key);
  if (!v) return;
  if (!v->is_number()) Fail(Child(path, key), "is not a number");
  // Any JSON number is read as a double first, so a time written as 12 is as good as 12.0.
  std::optional<float> f = engine::NarrowToFloat(v->get<double>());
  if (!f) Fail(Child(path, key), "does not fit a float");
  out = *f;
}

// Each kind of JSON number is range-checked in its own type before the cast, so nothing wraps:
// 2147483647 passes and 2147483648 is refused. When a check throws, out is still untouched.
void ReadInt32(const json& object, std::string_view key, const std::string& path,
               std::int32_t& out) {
  const json* v = Member(object, key);
  if (!v) return;
  // is_number_integer is true for unsigned values too, so this branch has to come first. Read as a
  // signed number, 18446744073709551615 would become -1 and pass the range check.
  if (v->is_number_unsigned()) {
    std::uint64_t u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT32_MAX)) Fail(Child(path, key), "is out of range");
    out = static_cast<std::int32_t>(u);
  } else if (v->is_number_integer()) {
    std::int64_t i = v->get<std::int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) Fail(Child(path, key), "is out of range");
    out = static_cast<std::int32_t>(i);
  } else if (v->is_number_float()) {
    // Whole numbers written as 3.0 are fine, fractions are not.
    double d = v->get<double>();
    // The range is tested before the cast because converting a double outside it is undefined
    // behaviour. 3.5 fails the truncation test and 3e9 the range test.
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX)
      Fail(Child(path, key), "is not a 32-bit integer");
    out = static_cast<std::int32_t>(d);
  } else {
    Fail(Child(path, key), "is not an integer");
  }
}

// Fills the two numbers one after the other, so a bad levelNum can leave a new worldNum behind.
// Callers must drop or reset the whole level when this throws.
void ReadLevel(const json& object, std::string_view key, const std::string& path,
               LevelInfo& out) {
  const json* v = ReadObject(object, key, path);
  if (!v) return;
  std::string field = Child(path, key);
  ReadInt32(*v, "worldNum", field, out.worldNum);
  ReadInt32(*v, "levelNum", field, out.levelNum);
}

void ReadStats(const json& object, std::string_view key, const std::string& path,
               LevelStats& out) {
  const json* v = ReadObject(object, key, path);
  if (!v) return;
  std::string field = Child(path, key);
  ReadBool(*v, "isCompleted", field, out.isCompleted);
  ReadFloat(*v, "time", field, out.time);
  ReadFloat(*v, "realtime", field, out.realtime);
  ReadInt32(*v, "jumps", field, out.jumps);
  if (const json* gems = Member(*v, "gems")) {
    std::string gemsField = Child(field, "gems");
    if (!gems->is_array()) Fail(gemsField, "is not an array");
    // A level has three gems; a shorter list leaves the rest untaken, extra entries mean nothing.
    for (std::size_t i = 0; i < gems->size(); ++i) {
      const json& gem = (*gems)[i];
      // The type is checked even past the third entry, so [true, false, true, 5] refuses the
      // record although the fourth value would not be stored.
      if (!gem.is_boolean()) Fail(gemsField + "[" + std::to_string(i) + "]", "is not true or false");
      if (i < out.gems.size()) out.gems[i] = gem.get<bool>();
    }
  }
  ReadBool(*v, "superGem", field, out.superGem);
}

// " (level 1 - 4)" when the record names its level readably, else "".
std::string DescribeLevel(const json& item) {
  // The item has just been refused, so nothing about its shape is assumed. A number that is
  // missing or not stored as an integer shows as a question mark, as in (level 2 - ?).
  if (!item.is_object()) return {};
  const json* level = Member(item, "levelInfo");
  if (!level || !level->is_object()) return {};
  const json* world = Member(*level, "worldNum");
  const json* number = Member(*level, "levelNum");
  auto text = [](const json* v) { return v && v->is_number_integer() ? v->dump() : std::string("?"); };
  return " (level " + text(world) + " - " + text(number) + ")";
}

}  // namespace

std::string ProgressJson::Write(const ProgressInfo& progress) {
  std::string out;
  // A guess at the final size that only saves regrowing the string; longer text still fits.
  out.reserve(64 + progress.progresses.size() * 300);
  out += "{\"progresses\":[";
  bool first = true;
  for (const auto& record : progress.progresses) {
    // The first flag changes only after this skip, so a null entry leaves no stray comma.
    if (!record) continue;
    if (!first) out += ",";
    first = false;
    out += "{\"levelInfo\":";
    Level(out, record->levelInfo);
    out += ",\"levelStats\":";
    Stats(out, record->levelStats);
    out += ",\"levelStatsChallenge\":";
    Stats(out, record->levelStatsChallenge);
    out += "}";
  }
  out += "],\"currentLevel\":";
  Level(out, progress.currentLevel);
  out += "}";
  return out;
}

std::optional<ProgressInfo> ProgressJson::Read(std::string_view text, std::string* error,
                                               std::string* warnings, std::size_t* leftOut) {
  auto fail = [&](const std::string& why) -> std::optional<ProgressInfo> {
    if (error) *error = why;
    return std::nullopt;
  };
  auto warn = [&](const std::string& line) {
    if (!warnings) return;
    if (!warnings->empty()) *warnings += "\n";
    *warnings += line;
  };
  // The count starts again for each call, while warnings are added after whatever the caller's
  // string already holds.
  if (leftOut) *leftOut = 0;
  if (text.size() > MAX_DOCUMENT_BYTES) return fail("the document is too large");
  // Size and nesting are judged on the raw text, before the parser builds anything from it.
  if (!engine::JsonDepthWithin(text, MAX_DEPTH)) return fail("nested deeper than a progress document");
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("not a JSON object");

  ProgressInfo progress;
  const json* records = nullptr;
  try {
    // A missing list is no error: an empty object reads as a document without records whose
    // current level is 1 - 0.
    records = Member(root, "progresses");
    if (records && !records->is_array()) Fail("progresses", "is not an array");
    if (records && records->size() > MAX_RECORDS) Fail("progresses", "holds too many records");
  } catch (const BadDocument& bad) {
    // Without the list there is nothing worth keeping: the caller turns to its backup.
    return fail(bad.what());
  }

  // One bad value costs its own record only; the rest of the player's progress stands.
  std::unordered_map<LevelInfo, std::size_t> seen;
  for (std::size_t i = 0; records && i < records->size(); ++i) {
    const json& item = (*records)[i];
    std::string path = "progresses[" + std::to_string(i) + "]";
    // Built apart from the result and dropped if a reader throws, so half-read values never reach
    // progress.
    auto record = std::make_shared<LevelProgress>();
    try {
      if (!item.is_object()) Fail(path, "is not an object");
      ReadLevel(item, "levelInfo", path, record->levelInfo);
      ReadStats(item, "levelStats", path, record->levelStats);
      ReadStats(item, "levelStatsChallenge", path, record->levelStatsChallenge);
    } catch (const BadDocument& bad) {
      if (leftOut) ++*leftOut;
      warn("record " + std::to_string(i) + DescribeLevel(item) + " left out: " + bad.what());
      continue;
    }
    // The stored index is the place a new record is about to take, so it is read before the
    // push_back. The index in the JSON list would not do: if item 0 is refused, item 1 lands at
    // place 0.
    auto [it, isNew] = seen.emplace(record->levelInfo, progress.progresses.size());
    if (isNew) {
      progress.progresses.push_back(std::move(record));
      continue;
    }
    // Nothing the player won may get lost, so a second record is folded into the first.
    LevelProgress& kept = *progress.progresses[it->second];
    // Each value is merged on its own: 40 seconds with 6 jumps and 35 seconds with 9 jumps become
    // 35 seconds with 6 jumps.
    kept.levelStats.UpdateStats(record->levelStats);
    kept.levelStatsChallenge.UpdateStats(record->levelStatsChallenge);
    warn("level " + std::to_string(record->levelInfo.worldNum) + " - " +
         std::to_string(record->levelInfo.levelNum) + " appears twice; the records were merged");
  }
  try {
    ReadLevel(root, "currentLevel", "", progress.currentLevel);
  } catch (const BadDocument& bad) {
    if (leftOut) ++*leftOut;
    // Undoes a half-read level: a good worldNum of 3 before a bad levelNum would otherwise leave 3
    // - 0 instead of 1 - 0.
    progress.currentLevel = ProgressInfo{}.currentLevel;
    warn(std::string(bad.what()) + "; the first level is the current one");
  }
  return progress;
}
