#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Font files by family, opened per pixel size. Looks in the assets ("Fonts/<Family>-Regular",
// "Fonts/<Family>-Bold", "Fonts/<Family>"), then in the system's TrueType folder
// (/usr/share/fonts/truetype/<family>/). DejaVu Sans is the fallback for missing families and glyphs.
class FontLibrary {
 public:
  static constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
  static constexpr int MAX_PIXEL_SIZE = 512;

  // Null (and one error logged) when neither the family nor the fallback can be opened.
  static TTF_Font* Get(const std::string& family, bool bold, int pixelSize);
  static TTF_Font* Fallback(bool bold, int pixelSize);
  // The file for a family ("" when none); bold falls back to the regular file.
  static std::string FindFile(const std::string& family, bool bold);
  // Closes every font.
  static void Clear();
};

}  // namespace engine
