/*
 * Finds a font file for a family, opens it at a pixel size and keeps the open font for later
 * calls. Get asks FindFile for the path and turns to Fallback when there is none or it won't open;
 * Fallback calls Get again with the fallback family. That recursion ends because Get returns null
 * for the fallback family itself. The function-local maps own the fonts, so a returned pointer is
 * good until Clear.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
constexpr const char* SYSTEM_FONTS = "/usr/share/fonts/truetype";

struct OpenFont {
  TTF_Font* font = nullptr;
  bool syntheticBold = false;
};

std::map<std::string, OpenFont>& Fonts() {
  static std::map<std::string, OpenFont> fonts;
  return fonts;
}
std::map<std::string, std::string>& Files() {
  static std::map<std::string, std::string> files;  // family|bold -> path, looked up once
  return files;
}
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

// Starts SDL_ttf on first use. A failed start is tried again at the next call but logged once.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    if (Reported().insert("<init>").second) LogError("The font library couldn't start; text is not drawn");
    return false;
  }
  return true;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  // The error_code overload reports an unreadable path as false instead of throwing.
  return fs::is_regular_file(p, ec);
}

std::string NoSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string FontLibrary::FindFile(const std::string& family, bool bold) {
  std::string cacheKey = family + (bold ? "|b" : "|r");
  if (auto it = Files().find(cacheKey); it != Files().end()) return it->second;
  std::string found = [&]() -> std::string {
    std::string name = NoSpaces(family);
    if (name.empty()) return "";
    // In order of preference: bold "DejaVu Sans" tries DejaVuSans-Bold, DejaVuSans-Regular, then
    // DejaVuSans.
    std::vector<std::string> stems;
    if (bold) stems.push_back(name + "-Bold");
    stems.push_back(name + "-Regular");
    stems.push_back(name);
    for (auto& stem : stems)
      if (auto p = Resources::Find("Fonts/" + stem, {"ttf", "otf"})) return p->string();
    // System packages put a family in its own folder, named in lower case ("dejavu" for DejaVu Sans).
    std::vector<fs::path> dirs = {fs::path(SYSTEM_FONTS) / Lower(name), fs::path(SYSTEM_FONTS) / Lower(family)};
    // Without a space, find returns npos and the whole name is taken.
    auto firstWord = Lower(family.substr(0, family.find(' ')));
    dirs.push_back(fs::path(SYSTEM_FONTS) / firstWord);
    for (auto& dir : dirs)
      for (auto& stem : stems)
        for (const char* ext : {".ttf", ".otf"})
          if (IsFile(dir / (stem + ext))) return (dir / (stem + ext)).string();
    return "";
  }();
  // A failed search is stored too, as "", so a font file added later isn't seen until Clear.
  Files()[cacheKey] = found;
  return found;
}

TTF_Font* FontLibrary::Get(const std::string& family, bool bold, int pixelSize) {
  if (!EnsureTtf()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  std::string file = FindFile(family, bold);
  if (file.empty()) return family == FALLBACK_FAMILY ? nullptr : Fallback(bold, pixelSize);
  // A family without a bold file gets a synthetic bold from its regular one.
  bool synthetic = bold && FindFile(family, false) == file;
  // Keyed by file, not family, so families that resolve to the same file share a font. The b mark
  // keeps synthetic bold apart, because the style is set on the open font and would otherwise
  // embolden regular text too.
  std::string key = file + (synthetic ? "|b|" : "|") + std::to_string(pixelSize);
  auto& fonts = Fonts();
  if (auto it = fonts.find(key); it != fonts.end()) return it->second.font;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    // The failure isn't cached: later calls try the file again, but each file is logged once.
    if (Reported().insert(file).second) LogError("Font file " + file + " couldn't be opened");
    return family == FALLBACK_FAMILY ? nullptr : Fallback(bold, pixelSize);
  }
  if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts[key] = {font, synthetic};
  return font;
}

TTF_Font* FontLibrary::Fallback(bool bold, int pixelSize) {
  TTF_Font* f = Get(FALLBACK_FAMILY, bold, pixelSize);
  if (!f && Reported().insert("<fallback>").second) LogError("No font found for text; install fonts-dejavu-core");
  return f;
}

// Fonts are closed only while SDL_ttf is running, as closing one after its shutdown isn't allowed.
// Reported is kept, so old errors aren't logged again.
void FontLibrary::Clear() {
  for (auto& [key, f] : Fonts())
    if (f.font && TTF_WasInit()) TTF_CloseFont(f.font);
  Fonts().clear();
  Files().clear();
}

}  // namespace engine
