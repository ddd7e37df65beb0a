/*
 * Turns a ReplayFile into JSON text and back. Writing goes from Save through ToJson, which renders
 * events with EventToJson and lays out the lines by hand. Reading goes from Load through FromJson
 * to Reader::File, which passes list entries to Run or Segment, and these use Events and Event.
 * Reader methods return false on a problem and leave its message in the shared error field, so
 * callers just pass the false on. Fields the writer leaves out at their default must stay optional
 * in the reader.
 */
#include "app/replay/ReplayFile.h"

#include "play/Assists.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/storage/AtomicFile.h"

using nlohmann::json;
using ordered = nlohmann::ordered_json;

namespace {

using Kind = ReplayEvent::Kind;

// Far beyond any screen, near enough to keep a float's whole pixels exact.
constexpr double MAX_PIXELS = 1e6;
constexpr long long MAX_SCREEN = 100000;

// Used in both directions, so a name changed here makes older files unreadable. A kind without a
// row would be written as "?", which the reader refuses.
constexpr std::array<std::pair<Kind, const char*>, 11> KIND_NAMES = {{
    {Kind::mouseDown, "mouseDown"},
    {Kind::mouseMove, "mouseMove"},
    {Kind::mouseUp, "mouseUp"},
    {Kind::fingerDown, "fingerDown"},
    {Kind::fingerMove, "fingerMove"},
    {Kind::fingerUp, "fingerUp"},
    {Kind::keyDown, "keyDown"},
    {Kind::keyUp, "keyUp"},
    {Kind::padAxis, "padAxis"},
    {Kind::padButtonDown, "padButtonDown"},
    {Kind::padButtonUp, "padButtonUp"},
}};

const char* KindName(Kind kind) {
  for (auto& [k, name] : KIND_NAMES)
    if (k == kind) return name;
  return "?";
}

std::optional<Kind> KindFromName(const std::string& name) {
  for (auto& [k, n] : KIND_NAMES)
    if (name == n) return k;
  return std::nullopt;
}

// Kinds outside these three groups are handled as pad events, both in EventToJson and in
// Reader::Event, so a new kind of another sort needs a branch in both.
bool IsMouse(Kind k) { return k == Kind::mouseDown || k == Kind::mouseMove || k == Kind::mouseUp; }
bool IsFinger(Kind k) { return k == Kind::fingerDown || k == Kind::fingerMove || k == Kind::fingerUp; }
bool IsKey(Kind k) { return k == Kind::keyDown || k == Kind::keyUp; }

// Writes only the fields that matter to the event's kind. fromTouch and pressure are left out at
// their defaults, false and 1, which ReplayEvent already holds when the reader finds them missing.
ordered EventToJson(const ReplayEvent& e) {
  ordered j = {{"frame", e.frame}, {"type", KindName(e.kind)}};
  if (IsMouse(e.kind)) {
    j["x"] = JsonFloat(e.x);
    j["y"] = JsonFloat(e.y);
    if (e.kind != Kind::mouseMove) j["button"] = e.button;
    if (e.fromTouch) j["fromTouch"] = true;
  } else if (IsFinger(e.kind)) {
    j["finger"] = e.finger;
    j["x"] = JsonFloat(e.x);
    j["y"] = JsonFloat(e.y);
    if (e.pressure != 1) j["pressure"] = JsonFloat(e.pressure);
  } else if (IsKey(e.kind)) {
    j["key"] = e.key;
  } else {
    j["pad"] = e.pad;
    if (e.kind == Kind::padAxis) {
      j["axis"] = e.axis;
      j["value"] = e.value;
    } else {
      j["button"] = e.button;
    }
  }
  return j;
}

// Reads the documents field by field so that every problem names its place.
struct Reader {
  std::string error;

  bool Fail(const std::string& where, const std::string& what) {
    // Keeps the first message, the one nearest the cause. Returning false lets a check report and
    // leave in one statement.
    if (error.empty()) error = where + ": " + what;
    return false;
  }

  // Reads a whole number between lo and hi, both included. A missing optional field succeeds and
  // leaves out untouched, so the caller's default stands. The range is checked before the cast to
  // T, so T must be able to hold that range.
  template <typename T>
  bool Integer(const json& j, const char* key, const std::string& where, T& out, long long lo, long long hi,
               bool required = true) {  // hi < 0: no upper bound
    auto it = j.find(key);
    if (it == j.end()) return !required || Fail(where, std::string("missing \"") + key + "\"");
    if (!it->is_number_integer()) return Fail(where, std::string("\"") + key + "\" is not a whole number");
    // The parser stores numbers from 0 up as unsigned. Comparing them as unsigned lets a seed of
    // 18446744073709551615 through, which a long long could not hold. A lo of 0 or below needs no
    // test here.
    if (it->is_number_unsigned()) {
      auto v = it->get<unsigned long long>();
      if ((lo > 0 && v < static_cast<unsigned long long>(lo)) || (hi >= 0 && v > static_cast<unsigned long long>(hi)))
        return Fail(where, std::string("\"") + key + "\" is out of range");
      out = static_cast<T>(v);
      return true;
    }
    // From parsed text, just negative numbers get this far, so a lo of 0 refuses them.
    long long v = it->get<long long>();
    if (v < lo || (hi >= 0 && v > hi)) return Fail(where, std::string("\"") + key + "\" is out of range");
    out = static_cast<T>(v);
    return true;
  }

  // The range is checked on the double, before it is narrowed: 1e300 is no float.
  bool Number(const json& j, const char* key, const std::string& where, float& out, double lo, double hi,
              bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) return !required || Fail(where, std::string("missing \"") + key + "\"");
    if (!it->is_number() || !std::isfinite(it->get<double>()))
      return Fail(where, std::string("\"") + key + "\" is not a number");
    double v = it->get<double>();
    if (v < lo || v > hi) return Fail(where, std::string("\"") + key + "\" is out of range");
    out = static_cast<float>(v);
    return true;
  }

  // Events come by frame, as they were recorded: a list out of order is a damaged one.
  bool Events(const json& j, const std::string& where, std::vector<ReplayEvent>& out) {
    auto events = j.find("events");
    // A missing list counts as no input, not as damage.
    if (events == j.end()) return true;
    if (!events->is_array()) return Fail(where, "\"events\" is not a list");
    for (size_t i = 0; i < events->size(); ++i) {
      ReplayEvent e;
      std::string at = where + " event " + std::to_string(i);
      if (!Event((*events)[i], at, e)) return false;
      if (!out.empty() && e.frame < out.back().frame)
        return Fail(at, "events out of order (frame " + std::to_string(e.frame) + " after frame " +
                            std::to_string(out.back().frame) + ")");
      // Events may share a frame: frames 5, 5, 7 are taken, while 5 followed by 4 is refused
      // above. Their order within a frame is kept.
      out.push_back(e);
    }
    return true;
  }

  // Reads the segment of a whole run. playType is looked at only beside a level, as ToJson writes
  // it only then. Settings must be an object, but progress may be missing or null, and both of
  // these leave run.progress empty.
  bool Run(const json& j, const std::string& where, ReplayRun& run) {
    if (auto level = j.find("level"); level != j.end()) {
      std::optional<LevelInfo> info = level->is_string() ? ParseLevelName(level->get<std::string>()) : std::nullopt;
      if (!info) return Fail(where, "bad \"level\" (W:L expected)");
      run.level = *info;
      if (!PlayTypeOf(j, where, run.playType)) return false;
    }
    if (!Integer(j, "frames", where, run.frames, 0, ReplayFile::MAX_FRAMES)) return false;
    auto settings = j.find("settings");
    if (settings == j.end() || !settings->is_object()) return Fail(where, "missing \"settings\" object");
    // Stored again as compact text. The json type sorts object keys, so the text can differ in key
    // order from the one that was recorded while meaning the same.
    run.settings = settings->dump();
    if (auto progress = j.find("progress"); progress != j.end() && !progress->is_null()) {
      if (!progress->is_object()) return Fail(where, "\"progress\" is not an object");
      run.progress = progress->dump();
    }
    return Events(j, where, run.events);
  }

  // The kind is settled before the other fields, since it decides which of them are required and
  // in what range.
  bool Event(const json& j, const std::string& where, ReplayEvent& e) {
    if (!j.is_object()) return Fail(where, "not an object");
    if (!Integer(j, "frame", where, e.frame, 0, ReplayFile::MAX_FRAMES)) return false;
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return Fail(where, "missing \"type\"");
    std::optional<Kind> kind = KindFromName(type->get<std::string>());
    if (!kind) return Fail(where, "unknown event type \"" + type->get<std::string>() + "\"");
    e.kind = *kind;
    if (IsMouse(e.kind)) {
      // Negative pixels are accepted, so a position outside the window still reads.
      if (!Number(j, "x", where, e.x, -MAX_PIXELS, MAX_PIXELS) || !Number(j, "y", where, e.y, -MAX_PIXELS, MAX_PIXELS))
        return false;
      if (e.kind != Kind::mouseMove && !Integer(j, "button", where, e.button, 1, 5)) return false;
      if (auto t = j.find("fromTouch"); t != j.end()) {
        if (!t->is_boolean()) return Fail(where, "\"fromTouch\" is not true or false");
        e.fromTouch = t->get<bool>();
      }
    } else if (IsFinger(e.kind)) {
      if (!Integer(j, "finger", where, e.finger, INT64_MIN, INT64_MAX)) return false;
      // Positions run from 0 to 1 across the window; the range leaves one more window size on each
      // side.
      if (!Number(j, "x", where, e.x, -1, 2) || !Number(j, "y", where, e.y, -1, 2)) return false;
      if (!Number(j, "pressure", where, e.pressure, 0, 1, false)) return false;
    } else if (IsKey(e.kind)) {
      if (!Integer(j, "key", where, e.key, INT32_MIN, INT32_MAX)) return false;
    } else {
      // A missing pad number means pad 0, the default in ReplayEvent.
      if (!Integer(j, "pad", where, e.pad, 0, 15, false)) return false;
      if (e.kind == Kind::padAxis) {
        if (!Integer(j, "axis", where, e.axis, 0, 5) || !Integer(j, "value", where, e.value, -32768, 32767))
          return false;
      } else if (!Integer(j, "button", where, e.button, 0, 20)) {
        return false;
      }
    }
    return true;
  }

  // Without the field the caller's value stays, which is story for a fresh segment or run. A value
  // that is no string is refused like an unknown name.
  bool PlayTypeOf(const json& j, const std::string& where, PlayType& out) {
    auto type = j.find("playType");
    if (type == j.end()) return true;
    std::optional<PlayType> parsed = type->is_string() ? PlayTypes::Parse(type->get<std::string>()) : std::nullopt;
    if (!parsed) return Fail(where, "bad \"playType\" (story, replay or challenge expected)");
    out = *parsed;
    return true;
  }

  // Reads the input of one level. Unlike in a run segment, the level is required here.
  bool Segment(const json& j, const std::string& where, ReplaySegment& s) {
    if (!j.is_object()) return Fail(where, "not an object");
    auto level = j.find("level");
    if (level == j.end() || !level->is_string()) return Fail(where, "missing \"level\"");
    std::optional<LevelInfo> info = ParseLevelName(level->get<std::string>());
    if (!info) return Fail(where, "bad level \"" + level->get<std::string>() + "\" (W:L expected)");
    s.level = *info;
    if (!PlayTypeOf(j, where, s.playType)) return false;
    if (j.contains("invert") && !Integer(j, "invert", where, s.invert, -1, 1)) return false;
    if (j.contains("assists")) {
      if (!j["assists"].is_object() || !Assists::FromJson(j["assists"].dump())) return Fail(where, "bad \"assists\"");
      // Passing the text through Assists stores it in the form Assists::ToJson gives, so it
      // compares equal to a recorded segment's text whatever spacing the file used.
      s.assists = Assists::ToJson(*Assists::FromJson(j["assists"].dump()));
    }
    if (!Integer(j, "frames", where, s.frames, 0, ReplayFile::MAX_FRAMES)) return false;
    return Events(j, where, s.events);
  }

  bool File(const json& j, ReplayFile& f) {
    if (!j.is_object()) return Fail("replay", "not a JSON object");
    // The format comes first, so a newer file is named as such before its other fields can fail
    // for a less helpful reason. It is also needed below to judge run segments.
    if (!Integer(j, "format", "replay", f.format, 1, 1 << 30)) return false;
    if (f.format > ReplayFile::FORMAT)
      return Fail("replay", "format " + std::to_string(f.format) + " is newer than this game reads (" +
                                std::to_string(ReplayFile::FORMAT) + ")");
    auto version = j.find("version");
    if (version == j.end() || !version->is_string()) return Fail("replay", "missing \"version\"");
    // Kept as text and not compared with this build's version.
    f.version = version->get<std::string>();
    // The upper bound of -1 stands for none, so the seed may use all 64 bits.
    if (!Integer(j, "seed", "replay", f.seed, 0, -1)) return false;
    if (!Number(j, "frameLength", "replay", f.frameLength, 1e-4, 1)) return false;
    if (!Integer(j, "screenWidth", "replay", f.screenWidth, 1, MAX_SCREEN) ||
        !Integer(j, "screenHeight", "replay", f.screenHeight, 1, MAX_SCREEN))
      return false;
    if (!Number(j, "dpi", "replay", f.dpi, 1, 10000)) return false;
    auto segments = j.find("segments");
    if (segments == j.end() || !segments->is_array()) return Fail("replay", "missing \"segments\" list");
    for (size_t i = 0; i < segments->size(); ++i) {
      const json& seg = (*segments)[i];
      std::string where = "segment " + std::to_string(i);
      // An entry that is no object has no kind to find; it falls through to Segment, which refuses
      // it with the segment's number in the message.
      auto kind = seg.is_object() ? seg.find("kind") : seg.end();
      if (seg.is_object() && kind != seg.end()) {
        if (!kind->is_string() || (*kind != "run" && *kind != "level"))
          return Fail(where, "bad \"kind\" (run or level expected)");
        // An entry without a kind is read as a level, the form ToJson writes for levels. A run
        // segment is accepted at any place in the list, but just once.
        if (*kind == "run") {
          if (f.format < 2) return Fail(where, "a run segment needs format 2");
          if (f.run) return Fail(where, "a second run segment");
          ReplayRun run;
          if (!Run(seg, where, run)) return false;
          f.run = std::move(run);
          continue;
        }
      }
      ReplaySegment s;
      if (!Segment(seg, where, s)) return false;
      f.segments.push_back(std::move(s));
    }
    return true;
  }
};

}  // namespace

std::string LevelName(LevelInfo level) {
  return std::to_string(level.worldNum) + ":" + std::to_string(level.levelNum);
}

// Takes the whole text or nothing: "3:12" gives world 3 and level 12, while "3:", "3:1x" and
// "1:2:3" fail because a side is empty or has characters left over. from_chars skips no spaces and
// takes no plus sign, so " 3:12" fails too. A negative number parses but is turned down by the
// test for 0 or more.
std::optional<LevelInfo> ParseLevelName(const std::string& text) {
  auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  auto number = [](const char* from, const char* to, std::int32_t& out) {
    auto [p, ec] = std::from_chars(from, to, out);
    return from != to && ec == std::errc() && p == to && out >= 0;
  };
  std::int32_t world = 0, level = 0;
  const char* s = text.data();
  if (!number(s, s + colon, world) || !number(s + colon + 1, s + text.size(), level)) return std::nullopt;
  return LevelInfo(world, level);
}

// Goes through the float's shortest text: 0.1f becomes "0.1" and then the double 0.1, where a
// plain widening would print as 0.10000000149011612.
double JsonFloat(float value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) return 0;
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return value;
  // to_chars writes no terminating zero, which strtod needs, hence the string in between.
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Builds the document as ordered JSON, so fields keep the order they are added in, then prints it
// by hand instead of with one dump.
std::string ReplayFile::ToJson() const {
  ordered segs = ordered::array();
  if (run) {
    ordered events = ordered::array();
    for (const ReplayEvent& e : run->events) events.push_back(EventToJson(e));
    // The state is kept as text; text that is no JSON (never written by the game) goes as nothing.
    ordered settings = ordered::parse(run->settings, nullptr, false);
    // With exceptions turned off, a failed parse gives a discarded value, which is no object. Both
    // texts are therefore caught by the checks that follow.
    ordered progress = run->progress.empty() ? ordered() : ordered::parse(run->progress, nullptr, false);
    // Settings fall back to an empty object and progress to null, because Reader::Run insists on a
    // settings object but lets progress be null.
    if (!settings.is_object()) settings = ordered::object();
    if (!progress.is_object()) progress = ordered();
    ordered seg = {{"kind", "run"}};
    if (run->level) {
      seg["level"] = LevelName(*run->level);
      seg["playType"] = PlayTypes::Name(run->playType);
    }
    seg["frames"] = run->frames;
    seg["settings"] = std::move(settings);
    seg["progress"] = std::move(progress);
    seg["events"] = std::move(events);
    segs.push_back(std::move(seg));
  }
  for (const ReplaySegment& s : segments) {
    ordered events = ordered::array();
    for (const ReplayEvent& e : s.events) events.push_back(EventToJson(e));
    ordered seg = {{"level", LevelName(s.level)}, {"playType", PlayTypes::Name(s.playType)}, {"invert", s.invert}};
    // This parse throws on bad text, so assists must hold valid JSON or be empty. An empty text
    // leaves the field out, and the reader then leaves it empty again.
    if (!s.assists.empty()) seg["assists"] = ordered::parse(s.assists);
    seg["frames"] = s.frames;
    seg["events"] = std::move(events);
    segs.push_back(std::move(seg));
  }
  ordered j = {{"format", format},
               {"version", version},
               {"seed", seed},
               {"frameLength", JsonFloat(frameLength)},
               {"screenWidth", screenWidth},
               {"screenHeight", screenHeight},
               {"dpi", JsonFloat(dpi)},
               {"segments", std::move(segs)}};
  // One event per line keeps long recordings readable and their diffs small.
  std::string out = "{\n";
  // Counts the fields so that the last one gets no comma after it.
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out += "  \"" + it.key() + "\": ";
    if (it.key() != "segments") {
      out += it.value().dump();
    } else {
      out += "[";
      // The separator goes before each segment but the first, so none is left hanging at the end.
      for (size_t k = 0; k < it.value().size(); ++k) {
        const ordered& seg = it.value()[k];
        out += k ? ",\n    {" : "\n    {";
        // Every field but the events on the segment's first line.
        size_t field = 0;
        for (auto f = seg.begin(); f != seg.end(); ++f, ++field)
          if (f.key() != "events") out += (field ? ", \"" : "\"") + f.key() + "\": " + f.value().dump();
        // The events close the segment whatever their place in it. The comma is right because each
        // segment built above has other fields before them.
        out += ", \"events\": [";
        for (size_t n = 0; n < seg["events"].size(); ++n) out += (n ? ",\n      " : "\n      ") + seg["events"][n].dump();
        // An empty list closes on the same line, giving "events": []}.
        out += seg["events"].empty() ? "]}" : "\n    ]}";
      }
      out += it.value().empty() ? "]" : "\n  ]";
    }
    out += i + 1 < j.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

// Parses the text, then has Reader check it. Library exceptions are caught here and become
// messages, and a partly filled file is dropped when a check fails.
std::optional<ReplayFile> ReplayFile::FromJson(const std::string& text, std::string* error) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    // A file cut short (a copy that stopped, a crash while writing by hand) ends in the middle.
    bool truncated = e.byte >= text.size();
    // The parser tells how far it had read. In a text of 100 bytes, an error at byte 40 is
    // reported as plain bad JSON, and one at byte 100 or beyond as truncated.
    if (error) *error = truncated ? "replay: not valid JSON: the file is truncated" : "replay: not valid JSON";
    return std::nullopt;
  } catch (const json::exception&) {
    // A number too large for any type (1e999) is not a parse error to the library.
    if (error) *error = "replay: not valid JSON: a number is out of range";
    return std::nullopt;
  }
  Reader reader;
  ReplayFile file;
  file.segments.clear();
  if (!reader.File(j, file)) {
    if (error) *error = reader.error;
    return std::nullopt;
  }
  return file;
}

// Puts the path in front of whichever message comes up, from the read or from FromJson.
std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& path, std::string* error, bool* refused) {
  std::string why;
  // Cleared before the read, so a file that could not be read leaves it false.
  if (refused) *refused = false;
  std::optional<std::string> text = engine::ReadWholeFile(path, &why);
  if (!text) {
    if (error) *error = "Replay " + path.string() + " couldn't be read: " + why;
    return std::nullopt;
  }
  std::optional<ReplayFile> file = FromJson(*text, &why);
  if (!file) {
    if (error) *error = "Replay " + path.string() + " refused: " + why;
    if (refused) *refused = true;
  }
  // Empty when the file was refused, with error and refused already set.
  return file;
}

// The whole text is built before the write begins.
bool ReplayFile::Save(const std::filesystem::path& path, std::string* error) const {
  std::string why;
  if (engine::WriteFileAtomically(path, ToJson(), &why)) return true;
  if (error) *error = "Replay couldn't be written to " + path.string() + ": " + why;
  return false;
}
