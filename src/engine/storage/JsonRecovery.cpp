#include "engine/storage/JsonRecovery.h"

#include <optional>
#include <string>

#include "engine/storage/JsonDepth.h"

namespace engine {

namespace {

using nlohmann::json;
constexpr std::size_t NONE = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view t, std::size_t i) {
  while (i < t.size() && IsSpace(t[i])) ++i;
  return i;
}

// Past the closing quote of the string opening at `i`, or NONE. A raw line break ends the search:
// JSON strings never hold one, so it means the closing quote was damaged.
std::size_t SkipString(std::string_view t, std::size_t i) {
  for (++i; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\\') ++i;
    else if (c == '"') return i + 1;
    else if (c == '\n' || c == '\r') return NONE;
  }
  return NONE;
}

// Past the value starting at `i`, or NONE; only the extent is found here, the parser judges it.
std::size_t SkipValue(std::string_view t, std::size_t i) {
  if (i >= t.size()) return NONE;
  if (t[i] == '"') return SkipString(t, i);
  if (t[i] == '{' || t[i] == '[') {
    int depth = 0;
    while (i < t.size()) {
      char c = t[i];
      if (c == '"') {
        i = SkipString(t, i);
        if (i == NONE) return NONE;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      else if ((c == '}' || c == ']') && --depth == 0) return i + 1;
      ++i;
    }
    return NONE;
  }
  std::size_t end = i;
  while (end < t.size() && !IsSpace(t[end]) && t[end] != ',' && t[end] != '}' && t[end] != ']') ++end;
  return end == i ? NONE : end;
}

// Where the next member may start after a damaged one: a quote that follows a comma, the
// opening brace or a line break (strings never hold a raw one, and the store writes one member
// per line, so a damaged comma costs no more than its own member). Quotes inside strings are
// escaped, so they do not qualify.
std::size_t NextMemberStart(std::string_view t, std::size_t from) {
  for (std::size_t i = from; i < t.size(); ++i) {
    if (t[i] != '"' || (i > 0 && t[i - 1] == '\\')) continue;
    std::size_t p = i;
    bool lineStart = false;
    while (p > 0 && IsSpace(t[p - 1])) {
      --p;
      if (t[p] == '\n') lineStart = true;
    }
    if (lineStart || (p > 0 && (t[p - 1] == ',' || t[p - 1] == '{'))) return i;
  }
  return NONE;
}

std::optional<json> Parse(std::string_view piece) {
  json value = json::parse(piece, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

json RecoverJsonObjectMembers(std::string_view t, int maxDepth) {
  json result = json::object();
  std::size_t open = t.find('{');
  std::size_t i = open == NONE ? NextMemberStart(t, 0) : open + 1;
  while (i != NONE && i < t.size()) {
    i = SkipSpace(t, i);
    if (i >= t.size()) break;
    if (t[i] == ',' || t[i] == '}') {
      ++i;
      continue;
    }
    // Each failure below gives up this member and looks for the next one after it.
    std::size_t resumeFrom = i + 1;
    std::optional<json> key;
    std::size_t keyEnd = t[i] == '"' ? SkipString(t, i) : NONE;
    if (keyEnd != NONE) key = Parse(t.substr(i, keyEnd - i));
    std::size_t colon = keyEnd == NONE ? NONE : SkipSpace(t, keyEnd);
    if (!key || colon >= t.size() || t[colon] != ':') {
      i = NextMemberStart(t, resumeFrom);
      continue;
    }
    std::size_t valueStart = SkipSpace(t, colon + 1);
    std::size_t valueEnd = SkipValue(t, valueStart);
    std::size_t after = valueEnd == NONE ? NONE : SkipSpace(t, valueEnd);
    // A value must be followed by the next separator; anything else means it was damaged. At the
    // end of a cut-short file only a value that closes itself counts: "40.5" may have lost digits.
    bool atEnd = after == t.size();
    bool separated = after != NONE && (atEnd ? t[valueStart] == '"' || t[valueStart] == '{' || t[valueStart] == '['
                                             : t[after] == ',' || t[after] == '}');
    std::optional<json> value;
    if (separated) {
      std::string_view piece = t.substr(valueStart, valueEnd - valueStart);
      if (JsonDepthWithin(piece, maxDepth)) value = Parse(piece);
    }
    if (!value) {
      i = NextMemberStart(t, valueStart);
      continue;
    }
    result[key->get<std::string>()] = std::move(*value);
    i = after;
  }
  return result;
}

}  // namespace engine
