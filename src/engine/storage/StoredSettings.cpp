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
#include "engine/storage/Paths.h"

namespace engine {

using nlohmann::json;

namespace {

struct State {
  std::mutex mutex;
  bool loaded = false;
  bool unsaved = false;  // the last write failed
  json values = json::object();
  std::filesystem::path file;
};

State& state() {
  static State s;
  return s;
}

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

void EnsureLoaded(State& st) {
  if (st.loaded) return;
  st.loaded = true;
  st.unsaved = false;
  st.values = json::object();
  st.file = Paths::UserDataDir() / StoredSettings::FILE_NAME;

  // A leftover "<file>.tmp" from an interrupted write is never looked at: the rename that would
  // have made it the real file did not happen.
  std::error_code ec;
  if (!std::filesystem::exists(st.file, ec) && !ec) return;  // first run
  std::string reason;
  std::optional<std::string> text = ReadWholeFile(st.file, &reason);
  if (text) {
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) reason = "not valid JSON";
    else if (!parsed.is_object()) reason = "not a JSON object";
    else {
      st.values = std::move(parsed);
      return;
    }
  }
  // The unreadable file stays as it is until something is stored, in case it can be rescued.
  LogWarning("Stored settings could not be read; starting empty: " + reason);
}

bool Write(State& st) {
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
  st.values = json::object();
  st.file.clear();
}

}  // namespace engine
