#include "engine/storage/StoredSettings.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonDepth.h"
#include "engine/storage/JsonRecovery.h"
#include "engine/storage/Paths.h"

namespace engine {

using nlohmann::json;

namespace {

struct State {
  std::mutex mutex;
  bool loaded = false;
  bool unsaved = false;  // the last write failed
  // The file could not be read and could not be kept aside either: it must not be replaced.
  bool writeProtected = false;
  json values = json::object();
  std::filesystem::path file;
};

State& state() {
  static State s;
  return s;
}

// Settings hold scalars and tagged floats; anything much deeper is damage, and writing it back
// would recurse once per level.
constexpr int MAX_DEPTH = 32;

// JSON has no infinities or NaN, so those floats are kept as a tagged object.
constexpr const char* NON_FINITE_TAG = "float";

json FloatToJson(float value) {
  if (std::isnan(value)) return json{{NON_FINITE_TAG, "nan"}};
  if (std::isinf(value)) return json{{NON_FINITE_TAG, value > 0 ? "inf" : "-inf"}};
  // A double holds every float exactly and the writer prints the shortest text that reads back
  // as the same double, so the float comes back bit for bit.
  return json(static_cast<double>(value));
}

bool JsonToFloat(const json& j, float& out) {
  if (j.is_number_float()) {
    std::optional<float> f = NarrowToFloat(j.get<double>());
    if (f) out = *f;
    return f.has_value();
  }
  if (j.is_object() && j.size() == 1 && j.contains(NON_FINITE_TAG) &&
      j[NON_FINITE_TAG].is_string()) {
    const auto& s = j[NON_FINITE_TAG].get_ref<const std::string&>();
    if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf") out = std::numeric_limits<float>::infinity();
    else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
  }
  return false;
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t extra;
    std::uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return false;
    if (n - i <= extra) return false;  // truncated sequence
    for (size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
    if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// The JSON writer refuses invalid UTF-8, so such text is kept with the bad bytes replaced; the
// in-memory copy then matches what the file holds.
std::string ValidUtf8(const std::string& s) {
  if (IsValidUtf8(s)) return s;
  return json::parse(json(s).dump(-1, ' ', false, json::error_handler_t::replace))
      .get<std::string>();
}

// A name next to the settings file that nothing uses yet: ".corrupt", then ".corrupt-2", ...
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file) {
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path candidate = file;
    candidate += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::symlink_status(candidate, ec).type() == std::filesystem::file_type::not_found)
      return candidate;
  }
  return std::nullopt;
}

// The file as found is kept under a free name before anything can replace it (a copy when it
// could be read, else the file itself moved), and every key that can still be read is kept.
void KeepDamagedFile(State& st, const std::optional<std::string>& text, const std::string& reason) {
  std::string error = "no free name next to it";
  std::optional<std::filesystem::path> aside = FreeAsideName(st.file);
  bool kept = false;
  if (aside && text) {
    kept = WriteFileAtomically(*aside, *text, &error);
  } else if (aside) {
    std::error_code ec;
    std::filesystem::rename(st.file, *aside, ec);
    kept = !ec;
    if (ec) error = ec.message();
  }
  if (text) st.values = RecoverJsonObjectMembers(*text, MAX_DEPTH);
  std::string what = "Stored settings could not be read (" + reason + "); " +
                     std::to_string(st.values.size()) + " keys recovered";
  if (kept) {
    LogWarning(what + "; the damaged file is kept as: " + aside->string());
    return;
  }
  st.writeProtected = true;
  LogError(what + "; the damaged file could not be kept aside (" + error +
           "), so it will not be overwritten");
}

void EnsureLoaded(State& st) {
  if (st.loaded) return;
  st.loaded = true;
  st.unsaved = false;
  st.writeProtected = false;
  st.values = json::object();
  st.file = Paths::UserDataDir() / StoredSettings::FILE_NAME;

  // A leftover "<file>.tmp" from an interrupted write is never looked at: the rename that would
  // have made it the real file did not happen.
  std::error_code ec;
  if (!std::filesystem::exists(st.file, ec) && !ec) return;  // first run
  std::string reason;
  std::optional<std::string> text = ReadWholeFile(st.file, &reason);
  if (text) {
    json parsed;
    if (!JsonDepthWithin(*text, MAX_DEPTH)) reason = "nested too deep";
    else if ((parsed = json::parse(*text, nullptr, false)).is_discarded()) reason = "not valid JSON";
    else if (!parsed.is_object()) reason = "not a JSON object";
    else {
      st.values = std::move(parsed);
      return;
    }
  }
  KeepDamagedFile(st, text, reason);
}

bool Write(State& st) {
  if (st.writeProtected) {
    // Said once, when the file was found; the changes stay in memory for this run.
    st.unsaved = true;
    return false;
  }
  std::string error;
  if (WriteFileAtomically(st.file, st.values.dump(2) + "\n", &error)) {
    st.unsaved = false;
    return true;
  }
  st.unsaved = true;
  LogError("Stored settings could not be saved: " + error);
  return false;
}

void Store(const std::string& key, json value) {
  State& st = state();
  std::lock_guard lock(st.mutex);
  EnsureLoaded(st);
  st.values[ValidUtf8(key)] = std::move(value);
  Write(st);
}

// The stored value of a key, or nullptr.
const json* Lookup(State& st, const std::string& key) {
  EnsureLoaded(st);
  auto it = st.values.find(ValidUtf8(key));
  return it == st.values.end() ? nullptr : &*it;
}

}  // namespace

int StoredSettings::GetInt(const std::string& key, int defaultValue) {
  State& st = state();
  std::lock_guard lock(st.mutex);
  const json* j = Lookup(st, key);
  if (!j) return defaultValue;
  if (j->is_number_unsigned()) {
    auto v = j->get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
  } else if (j->is_number_integer()) {
    auto v = j->get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      return static_cast<int>(v);
  }
  return defaultValue;
}

float StoredSettings::GetFloat(const std::string& key, float defaultValue) {
  State& st = state();
  std::lock_guard lock(st.mutex);
  const json* j = Lookup(st, key);
  float value;
  return j && JsonToFloat(*j, value) ? value : defaultValue;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
  State& st = state();
  std::lock_guard lock(st.mutex);
  const json* j = Lookup(st, key);
  return j && j->is_string() ? j->get<std::string>() : defaultValue;
}

void StoredSettings::SetInt(const std::string& key, int value) { Store(key, json(value)); }
void StoredSettings::SetFloat(const std::string& key, float value) { Store(key, FloatToJson(value)); }
void StoredSettings::SetString(const std::string& key, const std::string& value) {
  Store(key, json(ValidUtf8(value)));
}

bool StoredSettings::HasKey(const std::string& key) {
  State& st = state();
  std::lock_guard lock(st.mutex);
  return Lookup(st, key) != nullptr;
}

std::string StoredSettings::AllAsJson() {
  State& st = state();
  std::lock_guard lock(st.mutex);
  EnsureLoaded(st);
  return st.values.dump();
}

void StoredSettings::DeleteKey(const std::string& key) {
  State& st = state();
  std::lock_guard lock(st.mutex);
  EnsureLoaded(st);
  // Nothing changed, nothing to write (and an unreadable file is left alone).
  if (st.values.erase(ValidUtf8(key)) == 0) return;
  Write(st);
}

void StoredSettings::DeleteAll() {
  State& st = state();
  std::lock_guard lock(st.mutex);
  EnsureLoaded(st);
  st.values = json::object();
  Write(st);
}

bool StoredSettings::Save() {
  State& st = state();
  std::lock_guard lock(st.mutex);
  EnsureLoaded(st);
  return !st.unsaved || Write(st);
}

void StoredSettings::Reload() {
  State& st = state();
  std::lock_guard lock(st.mutex);
  st.loaded = false;
  st.unsaved = false;
  st.writeProtected = false;
  st.values = json::object();
  st.file.clear();
}

}  // namespace engine
