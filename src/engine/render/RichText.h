#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

namespace engine {

// A stretch of text in one look.
struct TextRun {
  std::string text;
  Color color;
  float fontSize = 36;  // points
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

// The rich-text tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=name> ... </color>,
// <size=N> (points), <size=N%> ... </size>, <b> ... </b>, <br>. Tags nest; anything that is not
// a well-formed tag is text.
class RichText {
 public:
  // The text cut into runs; one run with the style's look when rich text is off. Empty runs are dropped.
  static std::vector<TextRun> Parse(const std::string& text, const TextStyle& style);
  // The text without its tags.
  static std::string StripTags(const std::string& text);
  // "#53B2FF", "#53B2FF80", "#5BF", or a colour name; false when it is none of those.
  static bool ParseColor(const std::string& value, Color& out);
};

}  // namespace engine
