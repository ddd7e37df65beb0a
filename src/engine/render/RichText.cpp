/*
 * Turns marked-up text into runs of one colour, size and weight. Parse scans for tags and hands
 * each candidate to ApplyTag, which edits the stacks and the bold counter in State; plain text
 * gathers in a pending buffer that is flushed as a run whenever an accepted tag may change the
 * look. A tag that ApplyTag refuses stays in the text as typed. StripTags joins the run texts
 * Parse gives for a default style.
 */
#include "engine/render/RichText.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace engine {

namespace {

// ParseColor tests the whole string for -1 first, so its arithmetic on digits never sees one.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the unsigned cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Unquote(std::string v) {
  // The length test keeps a lone quote from counting as both opening and closing.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole string must be consumed: "12x" stops at the x and fails, though out may already hold
  // 12.
  return ec == std::errc() && p == s.data() + s.size();
}

// Parse seeds both stacks with the style's own look and closing tags never pop that last entry, so
// back() is always valid. Bold is a count, so nested tags need as many closes.
struct State {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
};

// Applies a tag to the state; false when it is not a tag we know, so it shows as text.
bool ApplyTag(const std::string& tag, State& st, float baseSize, std::string& literal) {
  std::string t = Lower(tag);
  if (t == "/color") {
    if (st.colors.size() > 1) st.colors.pop_back();
    return true;
  }
  if (t == "/size") {
    if (st.sizes.size() > 1) st.sizes.pop_back();
    return true;
  }
  if (t == "b") {
    ++st.bold;
    return true;
  }
  if (t == "/b") {
    if (st.bold > 0) --st.bold;
    return true;
  }
  if (t == "br" || t == "br/") {
    // A non-empty literal tells Parse to add text instead of starting a new look.
    literal = "\n";
    return true;
  }
  auto eq = tag.find('=');
  if (eq == std::string::npos) return false;
  std::string name = Lower(tag.substr(0, eq));
  std::string value = Unquote(tag.substr(eq + 1));
  if (name == "color") {
    Color c;
    if (!RichText::ParseColor(value, c)) return false;
    st.colors.push_back(c);
    return true;
  }
  if (name == "size") {
    float v = 0;
    float current = st.sizes.back();
    if (!value.empty() && value.back() == '%') {
      if (!ParseFloat(value.substr(0, value.size() - 1), v)) return false;
      // Percentages refer to the style's size, not the enclosing tag: with base 36, a 50% inside a
      // 50% is still 18.
      v = baseSize * v / 100.0f;
    } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
      if (!ParseFloat(value.substr(1), v)) return false;
      // Signed sizes build on the enclosing size: from 36, "+4" gives 40 and another "+4" inside
      // it 44.
      v = current + (value.front() == '+' ? v : -v);
    } else {
      if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") value = value.substr(0, value.size() - 2);
      if (!ParseFloat(value, v)) return false;
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes, such as
    // "-40" from 36.
    if (!(v > 0)) return false;
    st.sizes.push_back(v);
    return true;
  }
  return false;
}

}  // namespace

bool RichText::ParseColor(const std::string& raw, Color& out) {
  std::string v = Unquote(raw);
  if (!v.empty() && v[0] == '#') {
    std::string h = v.substr(1);
    for (char c : h)
      if (HexDigit(c) < 0) return false;
    auto byte = [&](size_t i) { return (HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f; };
    // Times 17 doubles the digit: B is 11, and 11 * 17 = 187 = 0xBB, so "#5BF" equals "#55BBFF".
    auto nib = [&](size_t i) { return HexDigit(h[i]) * 17 / 255.0f; };
    switch (h.size()) {
      case 6:
        out = {byte(0), byte(2), byte(4), 1};
        return true;
      case 8:
        out = {byte(0), byte(2), byte(4), byte(6)};
        return true;
      case 3:
        out = {nib(0), nib(1), nib(2), 1};
        return true;
      case 4:
        out = {nib(0), nib(1), nib(2), nib(3)};
        return true;
      default:
        return false;
    }
  }
  static const std::pair<const char*, unsigned> NAMES[] = {
      {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x00FF00},
      {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0},
      {"grey", 0x808080},  {"gray", 0x808080},   {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF}};
  std::string name = Lower(v);
  for (auto& [n, rgb] : NAMES)
    if (name == n) {
      out = Color::FromRGB(rgb);
      return true;
    }
  return false;
}

std::vector<TextRun> RichText::Parse(const std::string& text, const TextStyle& style) {
  std::vector<TextRun> runs;
  if (!style.richText) {
    if (!text.empty()) runs.push_back({text, style.color, style.fontSize, style.bold});
    return runs;
  }
  State st;
  st.colors.push_back(style.color);
  st.sizes.push_back(style.fontSize);
  std::string pending;
  auto look = [&]() { return TextRun{"", st.colors.back(), st.sizes.back(), style.bold || st.bold > 0}; };
  TextRun current = look();
  auto flush = [&]() {
    if (!pending.empty()) {
      current.text = pending;
      // Joining equal neighbours undoes cuts made by tags with no effect: "a<b></b>b" comes out as
      // the single run "ab".
      if (!runs.empty() && runs.back().color == current.color && runs.back().fontSize == current.fontSize &&
          runs.back().bold == current.bold)
        runs.back().text += pending;
      else
        runs.push_back(current);
    }
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' makes this one plain text, so in "a < b <b>c" only the second
      // is tried as a tag.
      if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close)) {
        std::string tag = text.substr(i + 1, close - i - 1);
        std::string literal;
        if (ApplyTag(tag, st, style.fontSize, literal)) {
          if (literal.empty()) {
            flush();  // the text so far keeps the look it started with
            current = look();
          } else {
            pending += literal;
          }
          i = close;
          continue;
        }
      }
    }
    pending += text[i];
  }
  flush();
  return runs;
}

std::string RichText::StripTags(const std::string& text) {
  std::string out;
  for (auto& r : Parse(text, TextStyle{})) out += r.text;
  return out;
}

}  // namespace engine
