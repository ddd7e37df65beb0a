#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// Whether no array or object in the JSON text opens deeper than `limit`. Stored files are checked
// before parsing: the parser copes with any depth, but writing such a document back recurses
// once per level and a file of a hundred thousand brackets takes the game down with it.
// Brackets inside strings do not count; text that is not JSON at all is left to the parser.
inline bool JsonDepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace engine
