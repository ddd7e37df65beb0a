#include "engine/render/Typesetter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"

namespace engine {

namespace {

constexpr int PAD = 2;  // spare pixels around the picture for glyphs that overhang their advance

enum class AtomKind { word, space, newline };

// A piece of a line in one font and colour: a word part, spaces, or a line break.
struct Atom {
  std::string text;
  TTF_Font* font = nullptr;
  Color color;
  AtomKind kind = AtomKind::word;
  int width = 0;
};

struct Line {
  std::vector<size_t> atoms;
  int width = 0;  // up to the end of its last word
  int ascent = 0, descent = 0, skip = 0;
  float x = 0, top = 0;
};

struct Layout {
  std::vector<Atom> atoms;
  std::vector<Line> lines;
  float height = 0;
  int maxWidth = 0;
  bool ok = false;
};

// Decodes one UTF-8 code point at i and moves i past it; bad bytes read as U+FFFD.
Uint32 NextCodePoint(const std::string& s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra > s.size() - 1) {
    ++i;
    return 0xFFFD;
  }
  Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += extra + 1;
  return cp;
}

int TextWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void Measure(Atom& a) { a.width = a.kind == AtomKind::newline ? 0 : TextWidth(a.font, a.text); }

// Atoms of the runs at this pixel scale.
bool BuildAtoms(const std::string& text, const TextStyle& style, float ppp, std::vector<Atom>& atoms) {
  for (const TextRun& run : RichText::Parse(text, style)) {
    int px = std::max(1, static_cast<int>(std::lround(run.fontSize * ppp)));
    TTF_Font* primary = FontLibrary::Get(style.font, run.bold, px);
    TTF_Font* fallback = FontLibrary::Fallback(run.bold, px);
    if (!primary) primary = fallback;
    if (!primary) return false;
    for (size_t i = 0; i < run.text.size();) {
      size_t start = i;
      Uint32 cp = NextCodePoint(run.text, i);
      std::string piece = run.text.substr(start, i - start);
      AtomKind kind = cp == '\n' ? AtomKind::newline : (cp == ' ' || cp == '\t') ? AtomKind::space : AtomKind::word;
      if (cp == '\r') continue;
      if (cp == '\t') piece = "    ";
      TTF_Font* font = primary;
      if (kind == AtomKind::word && fallback && fallback != primary && !TTF_GlyphIsProvided32(primary, cp) &&
          TTF_GlyphIsProvided32(fallback, cp))
        font = fallback;
      bool extend = !atoms.empty() && kind != AtomKind::newline && atoms.back().kind == kind &&
                    atoms.back().font == font && atoms.back().color == run.color;
      if (extend)
        atoms.back().text += piece;
      else
        atoms.push_back({piece, font, run.color, kind, 0});
    }
  }
  for (auto& a : atoms) Measure(a);
  return true;
}

// Splits a word too long for a line into pieces of single characters.
std::vector<Atom> SplitChars(const Atom& a) {
  std::vector<Atom> out;
  for (size_t i = 0; i < a.text.size();) {
    size_t start = i;
    NextCodePoint(a.text, i);
    Atom c = a;
    c.text = a.text.substr(start, i - start);
    Measure(c);
    out.push_back(c);
  }
  return out;
}

Layout LayOut(const std::string& text, const TextStyle& style, float ppp, float boxWidth) {
  Layout L;
  if (!BuildAtoms(text, style, ppp, L.atoms)) return L;
  float wrapWidth = style.wrap ? boxWidth : 0;

  // Words that run over the whole width are broken between characters first.
  if (wrapWidth > 0) {
    std::vector<Atom> atoms;
    for (size_t i = 0; i < L.atoms.size();) {
      size_t j = i;
      int w = 0;
      while (j < L.atoms.size() && L.atoms[j].kind == AtomKind::word) w += L.atoms[j++].width;
      if (j == i) {
        atoms.push_back(L.atoms[i++]);
        continue;
      }
      for (size_t k = i; k < j; ++k) {
        if (w > wrapWidth) {
          auto parts = SplitChars(L.atoms[k]);
          for (auto& p : parts) {
            atoms.push_back(p);
            atoms.push_back({"", p.font, p.color, AtomKind::space, 0});  // a place to break
          }
          atoms.pop_back();
        } else {
          atoms.push_back(L.atoms[k]);
        }
      }
      i = j;
    }
    L.atoms = std::move(atoms);
  }

  Line line;
  int x = 0;
  auto finish = [&]() {
    L.lines.push_back(line);
    line = Line{};
    x = 0;
  };
  for (size_t i = 0; i < L.atoms.size();) {
    const Atom& a = L.atoms[i];
    if (a.kind == AtomKind::newline) {
      line.atoms.push_back(i++);
      finish();
      continue;
    }
    if (a.kind == AtomKind::space) {
      line.atoms.push_back(i++);
      x += a.width;
      continue;
    }
    size_t j = i;
    int w = 0;
    while (j < L.atoms.size() && L.atoms[j].kind == AtomKind::word) w += L.atoms[j++].width;
    if (wrapWidth > 0 && line.width > 0 && x + w > wrapWidth) finish();
    for (size_t k = i; k < j; ++k) line.atoms.push_back(k);
    x += w;
    line.width = x;
    i = j;
  }
  finish();

  // Line heights from the fonts used on each line; an empty line takes the base font's.
  int basePx = std::max(1, static_cast<int>(std::lround(style.fontSize * ppp)));
  TTF_Font* base = FontLibrary::Get(style.font, style.bold, basePx);
  float y = 0;
  for (auto& ln : L.lines) {
    bool any = false;
    for (size_t k : ln.atoms) {
      TTF_Font* f = L.atoms[k].font;
      if (L.atoms[k].kind == AtomKind::newline && ln.atoms.size() > 1) continue;
      ln.ascent = std::max(ln.ascent, TTF_FontAscent(f));
      ln.descent = std::max(ln.descent, -TTF_FontDescent(f));
      ln.skip = std::max(ln.skip, TTF_FontLineSkip(f));
      any = true;
    }
    if (!any && base) {
      ln.ascent = TTF_FontAscent(base);
      ln.descent = -TTF_FontDescent(base);
      ln.skip = TTF_FontLineSkip(base);
    }
    ln.top = y;
    y += ln.skip * style.lineSpacing;
    L.maxWidth = std::max(L.maxWidth, ln.width);
  }
  // The last line needs its glyphs' height, not the gap that would follow it.
  if (!L.lines.empty()) {
    const Line& last = L.lines.back();
    y = last.top + std::max<float>(last.ascent + last.descent, 0);
  }
  L.height = y;
  L.ok = true;
  return L;
}

float AlignFactor(TextAlignH h) { return h == TextAlignH::left ? 0.0f : h == TextAlignH::center ? 0.5f : 1.0f; }
float AlignFactor(TextAlignV v) { return v == TextAlignV::top ? 0.0f : v == TextAlignV::middle ? 0.5f : 1.0f; }

// Straight-alpha "over" of a glyph's coverage in colour c.
void Composite(Image& dst, SDL_Surface* glyph, int ox, int oy, Color c) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= dst.height()) continue;
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= dst.width()) continue;
      float cov = row[x * 4 + 3] / 255.0f * c.a;
      if (cov <= 0) continue;
      std::uint8_t* d = dst.data() + (static_cast<size_t>(dy) * dst.width() + dx) * 4;
      float da = d[3] / 255.0f;
      float outA = cov + da * (1 - cov);
      auto mix = [&](float src, std::uint8_t dv) {
        float v = (src * cov + dv / 255.0f * da * (1 - cov)) / outA;
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      d[0] = mix(c.r, d[0]);
      d[1] = mix(c.g, d[1]);
      d[2] = mix(c.b, d[2]);
      d[3] = static_cast<std::uint8_t>(std::clamp(outA, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
}

}  // namespace

TextImage Typesetter::Render(const std::string& text, const TextStyle& style, float ppp, float boxWidth,
                             float boxHeight) {
  TextImage result;
  result.pixelsPerPoint = ppp;
  if (text.empty() || !(ppp > 0)) return result;
  Layout L = LayOut(text, style, ppp, boxWidth);
  if (!L.ok) return result;
  result.lineCount = static_cast<int>(L.lines.size());
  result.contentSize = {static_cast<float>(L.maxWidth), L.height};

  float kh = AlignFactor(style.horizontal), kv = AlignFactor(style.vertical);
  float blockTop = std::round((boxHeight - L.height) * kv);
  float minX = 0, maxX = 0;
  bool first = true;
  for (auto& ln : L.lines) {
    ln.x = std::round((boxWidth - ln.width) * kh);
    minX = first ? ln.x : std::min(minX, ln.x);
    maxX = first ? ln.x + ln.width : std::max(maxX, ln.x + ln.width);
    first = false;
  }
  int w = static_cast<int>(maxX - minX) + 2 * PAD;
  int h = static_cast<int>(std::ceil(L.height)) + 2 * PAD;
  if (L.maxWidth <= 0 || h <= 2 * PAD) return result;
  // Transparent pixels carry the text colour so filtering does not darken the edges.
  Color32 clear = Color32::From(style.color);
  clear.a = 0;
  Image img(w, h, clear);
  bool inked = false;
  for (auto& ln : L.lines) {
    float pen = ln.x - minX + PAD;
    float baseline = ln.top + ln.ascent + PAD;
    for (size_t k : ln.atoms) {
      const Atom& a = L.atoms[k];
      if (a.kind == AtomKind::word && !a.text.empty()) {
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(a.font, a.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (glyphs) {
          Composite(img, glyphs, static_cast<int>(pen), static_cast<int>(baseline - TTF_FontAscent(a.font)), a.color);
          SDL_FreeSurface(glyphs);
          inked = true;
        }
      }
      pen += a.width;
    }
  }
  if (!inked) return result;
  img.BleedIntoTransparent(1);  // runs of other colours bleed their own colour, not the base one
  result.texture = Texture::Create(std::move(img), FilterMode::bilinear, "text");
  result.width = w;
  result.height = h;
  result.offset = {minX - PAD, blockTop - PAD};
  return result;
}

Vector2 Typesetter::Measure(const std::string& text, const TextStyle& style, float maxWidth, float pixelsPerPoint) {
  if (text.empty() || !(pixelsPerPoint > 0)) return {0, 0};
  if (pixelsPerPoint == 1.0f) {
    Layout L = LayOut(text, style, 1.0f, maxWidth);
    return {static_cast<float>(L.maxWidth), L.height};
  }
  // The box in whole pixels, as the text's picture is made.
  float width = maxWidth > 0 ? std::round(maxWidth * pixelsPerPoint) : 0;
  Layout L = LayOut(text, style, pixelsPerPoint, width);
  return {static_cast<float>(L.maxWidth) / pixelsPerPoint, L.height / pixelsPerPoint};
}

}  // namespace engine
