/*
 * Checks text drawing by its ink, the pixels that stand out from the black background, instead of
 * comparing whole pictures. Text creates a renderer, Render gives the image, FindInk reduces that
 * to a count and bounds, and BoxOf projects the renderer's box into the same pixel coordinates for
 * comparison. The later tests bypass the scene and call Typesetter for font fallback and RichText
 * for tag parsing directly.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Typesetter.h"

using namespace engine;

namespace {

// Pixels that differ from the black background, and their bounding box in image pixels.
struct Ink {
  // The bounds start inside out, so the first pixel sets all four, and they are inclusive: columns
  // 3 to 7 are 5 wide. With a count of 0 they mean nothing and both sizes are 0. BoxOf fills only
  // the bounds, so read those and not Width or Height on its result.
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  int Width() const { return count ? maxX - minX + 1 : 0; }
  int Height() const { return count ? maxY - minY + 1 : 0; }
};

// The end coordinates are exclusive, and a negative one stands for the image's far edge. The
// region isn't clamped, so callers must keep it within the image.
Ink FindInk(const Image& img, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = img.width();
  if (y1 < 0) y1 = img.height();
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color32 p = img.GetPixel(x, y);
      // Drops faint fringes of smoothed glyphs: a grey of 13 sums to 39 and is skipped, while 14
      // gives 42 and counts.
      if (p.r + p.g + p.b < 40) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

class TextRendererTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Graphics::SetOutputSize(400, 400);  // forty pixels per unit: 100-point text is 40 pixels high
  }
  // The box is in world units and the font size in points, so the default 60 points come out 24
  // pixels high here.
  TextRenderer* Text(const std::string& s, Vector2 box = {6, 2}, float size = 60) {
    auto* t = GameObject::Create("Text")->AddComponent<TextRenderer>();
    t->text = s;
    t->boxSize = box;
    t->style.fontSize = size;
    return t;
  }
  // The box of a text renderer in image pixels.
  Ink BoxOf(const TextRenderer& t) const {
    auto c = t.WorldBox();
    Ink box;
    for (auto& p : c) {
      Vector3 s = camera->WorldToScreenPoint(p);
      // Screen y grows upwards while image rows grow downwards, hence the subtraction: in a
      // 400-pixel image, screen y 300 is row 100.
      int x = static_cast<int>(std::lround(s.x)), y = camera->pixelHeight() - static_cast<int>(std::lround(s.y));
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
    }
    return box;
  }
};

TEST_F(TextRendererTest, TheFontsAreFound) {
  // Only part of the path is compared, since the directory depends on the machine.
  EXPECT_NE(FontLibrary::FindFile("Comfortaa", false).find("Comfortaa"), std::string::npos);
  EXPECT_NE(FontLibrary::FindFile("DejaVu Sans", true).find("DejaVuSans-Bold"), std::string::npos);
  // FindFile reports an unknown family with an empty string, whereas Get has to return a usable
  // font.
  EXPECT_EQ(FontLibrary::FindFile("No Such Family", false), "");
  EXPECT_NE(FontLibrary::Get("No Such Family", false, 20), nullptr);  // falls back
}

TEST_F(TextRendererTest, TextInksInsideItsBoxAndNowhereElse) {
  auto* t = Text("Mulloop");
  t->transform().SetLocalPosition({1, 1, 0});
  Image img = Render();
  Ink box = BoxOf(*t);
  Ink inside = FindInk(img, box.minX, box.minY, box.maxX, box.maxY);
  Ink all = FindInk(img);
  // Without this check a blank image would pass the next one with 0 equal to 0.
  EXPECT_GT(inside.count, 100);
  EXPECT_EQ(all.count, inside.count);
  // Centred both ways: the ink's middle is near the box's middle.
  EXPECT_NEAR((inside.minX + inside.maxX) / 2.0, (box.minX + box.maxX) / 2.0, 4);
  EXPECT_NEAR((inside.minY + inside.maxY) / 2.0, (box.minY + box.maxY) / 2.0, 6);
  t->SetEnabled(false);
  EXPECT_EQ(FindInk(Render()).count, 0);
}

TEST_F(TextRendererTest, AlignmentPlacesTheLinesInTheBox) {
  struct Case {
    TextAlignH h;
    TextAlignV v;
  };
  const Case cases[] = {{TextAlignH::left, TextAlignV::top},
                        {TextAlignH::right, TextAlignV::bottom},
                        {TextAlignH::center, TextAlignV::middle}};
  // The box is 320 × 240 pixels, far larger than the text, so the alignments give clearly
  // different places.
  auto* t = Text("Hi", {8, 6});
  Ink box = BoxOf(*t);
  for (const auto& c : cases) {
    t->style.horizontal = c.h;
    t->style.vertical = c.v;
    Ink ink = FindInk(Render());
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.minX, box.minX);
    EXPECT_LE(ink.maxX, box.maxX);
    EXPECT_GE(ink.minY, box.minY);
    EXPECT_LE(ink.maxY, box.maxY);
    if (c.h == TextAlignH::left) {
      EXPECT_LE(ink.minX - box.minX, 6);
    }
    if (c.h == TextAlignH::right) {
      EXPECT_LE(box.maxX - ink.maxX, 6);
    }
    if (c.h == TextAlignH::center) {
      EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, (box.minX + box.maxX) / 2.0, 4);
    }
    if (c.v == TextAlignV::top) {
      // Looser than the 6 pixels allowed sideways, because a line has space above and below its
      // letters.
      EXPECT_LE(ink.minY - box.minY, 14);
    }
    if (c.v == TextAlignV::bottom) {
      EXPECT_LE(box.maxY - ink.maxY, 14);
    }
  }
}

TEST_F(TextRendererTest, LongTextWrapsAtTheBoxWidth) {
  const std::string words = "one two three four five six";
  auto* t = Text(words, {4, 8});
  Image wrapped = Render();
  Ink w = FindInk(wrapped);
  Ink box = BoxOf(*t);
  EXPECT_GE(w.minX, box.minX);
  EXPECT_LE(w.maxX, box.maxX);
  t->style.wrap = false;
  Ink single = FindInk(Render());
  EXPECT_GT(w.Height(), single.Height() * 2);
  EXPECT_GT(single.Width(), w.Width());
  // Explicit breaks count too, and measuring agrees with drawing.
  EXPECT_EQ(Typesetter::Render("a\nb\nc", TextStyle{}, 1, 0, 0).lineCount, 3);
  // Wrapping is off by now, so this measures the single line. The width is in points: 4 units ×
  // 100 = 400, and 40 pixels per 100 points give the factor 0.4.
  Vector2 measured = Typesetter::Measure(words, t->style, 400);
  EXPECT_NEAR(measured.x * 0.4f, single.Width(), 6);  // 0.4 pixels per point here
}

TEST_F(TextRendererTest, ColourAndSizeTagsChangeTheirRuns) {
  auto* t = Text("<color=#53B2FF>Blue</color>", {9, 3});
  Image img = Render();
  // Over black, every inked pixel is the tag's colour times its coverage.
  int solid = 0, inked = 0, offHue = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Color32 p = img.GetPixel(x, y);
      if (Close(p, C32(0x53 / 255.0f, 0xB2 / 255.0f, 1.0f), 3)) ++solid;
      // In dim pixels rounding to whole steps distorts the ratios below; from 100 upwards one step
      // shifts them by about 0.01, well under the tolerance of 0.05.
      if (p.b < 100) continue;
      ++inked;
      // Coverage scales the three channels alike, so their ratios to blue stay put. At half
      // coverage the colour is about (42, 89, 128), giving 0.33 and 0.70 just as at full coverage.
      float rb = p.r / float(p.b), gb = p.g / float(p.b);
      if (std::fabs(rb - 0x53 / 255.0f) > 0.05f || std::fabs(gb - 0xB2 / 255.0f) > 0.05f) ++offHue;
    }
  EXPECT_GT(solid, 10);
  EXPECT_GT(inked, 100);
  EXPECT_EQ(offHue, 0);
  t->text = "Blue";
  Ink plain = FindInk(Render());
  t->text = "<size=120>Blue</size>";
  Ink big = FindInk(Render());
  // The tag doubles the 60 points of the style; asking for one and a half times leaves room for
  // rounding of glyph sizes.
  EXPECT_GT(big.Height(), plain.Height() * 3 / 2);
  EXPECT_GT(big.Width(), plain.Width() * 3 / 2);
}

TEST_F(TextRendererTest, AlphaFadesWithoutNewPictures) {
  auto* t = Text("Fade");
  t->style.color = {1, 1, 1, 1};
  Render();
  // Taken after the first drawing, when the picture is already cached, so a new picture made for
  // the changed alpha would raise the count.
  size_t cached = TextCache::count();
  int brightest = 0;
  t->style.color.a = 0.5f;
  Image half = Render();
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) brightest = std::max<int>(brightest, half.GetPixel(x, y).r);
  // Fully covered white at half alpha over black gives 127.5.
  EXPECT_NEAR(brightest, 128, 3);
  EXPECT_EQ(TextCache::count(), cached);
}

TEST_F(TextRendererTest, GlyphsMissingFromTheFontComeFromTheFallback) {
  // Comfortaa has no chess pieces; DejaVu Sans does.
  const std::string knight = "\u265E";
  // A precondition: if the primary font had this glyph, no fallback would take place and the
  // comparison would prove nothing.
  ASSERT_FALSE(TTF_GlyphIsProvided32(FontLibrary::Get("Comfortaa", false, 40), 0x265E));
  TextStyle comfortaa, dejavu;
  comfortaa.fontSize = dejavu.fontSize = 40;
  dejavu.font = "DejaVu Sans";
  auto mixed = Typesetter::Render("A" + knight, comfortaa, 1, 0, 0);
  auto fallback = Typesetter::Render(knight, dejavu, 1, 0, 0);
  auto primary = Typesetter::Render("A", comfortaa, 1, 0, 0);
  ASSERT_NE(mixed.texture, nullptr);
  ASSERT_NE(fallback.texture, nullptr);
  ASSERT_NE(primary.texture, nullptr);
  // The mixed line is the Comfortaa "A" followed by DejaVu's knight, pixel for pixel.
  const Image &m = mixed.texture->image(), &f = fallback.texture->image();
  // The margins account for 4 pixels of the width. If the "A" picture is 34 wide, the letter
  // advances 30, so the knight starts at 32 in the mixed line and at 2 in its own picture, an
  // offset of 30.
  int dx = primary.width - 4;  // where the knight starts (both pictures have two pixels of margin)
  int ascentC = TTF_FontAscent(FontLibrary::Get("Comfortaa", false, 40));
  int ascentD = TTF_FontAscent(FontLibrary::Get("DejaVu Sans", false, 40));
  // A line takes the larger ascent of its fonts. With 40 and 38 the knight moves down by 2; when
  // its own font has the larger ascent the shift is 0.
  int dy = std::max(ascentC, ascentD) - ascentD;  // the mixed line's baseline sits lower by this
  int same = 0, inked = 0;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) {
      Color32 want = f.GetPixel(x, y);
      if (want.a < 128) continue;
      ++inked;
      same += m.GetPixel(x + dx, y + dy).a >= 128;
    }
  EXPECT_GT(inked, 100);
  // Allows a tenth of the pixels to differ, since smoothed edges may fall on the other side of the
  // half-opaque limit.
  EXPECT_GT(same, inked * 9 / 10);
}

struct ParseCase {
  std::string text;
  std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesColourSizeAndBoldTags) {
  TextStyle s;
  s.color = Color::white();
  s.fontSize = 20;
  Color blue = Color::FromRGB(0x53B2FF), yellow = Color::FromRGB(0xFDF992);
  // A percentage applies to the style's size, so 50% of 20 is 10. An unclosed tag lasts to the end
  // of the text, a stray closing tag disappears, and an unknown or malformed tag stays as plain
  // text. A break becomes a newline inside its run and doesn't split it.
  const ParseCase cases[] = {
      {"plain", {{"plain", Color::white(), 20, false}}},
      {"a<color=#53B2FF>b</color>c",
       {{"a", Color::white(), 20, false}, {"b", blue, 20, false}, {"c", Color::white(), 20, false}}},
      {"12<color=#53B2FF> /</color> <size=30><color=#FDF992>9</color></size>",
       {{"12", Color::white(), 20, false},
        {" /", blue, 20, false},
        {" ", Color::white(), 20, false},
        {"9", yellow, 30, false}}},
      {"<size=50%>s</size><b>B</b>", {{"s", Color::white(), 10, false}, {"B", Color::white(), 20, true}}},
      {"<color=red>r", {{"r", Color{1, 0, 0, 1}, 20, false}}},
      {"a<br>b", {{"a\nb", Color::white(), 20, false}}},
      {"1 < 2 <nope> <size=x>", {{"1 < 2 <nope> <size=x>", Color::white(), 20, false}}},
      {"</color>x</size>", {{"x", Color::white(), 20, false}}},
  };
  for (const auto& c : cases) {
    auto runs = RichText::Parse(c.text, s);
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-3f) << c.text;
      EXPECT_FLOAT_EQ(runs[i].fontSize, c.runs[i].fontSize) << c.text;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text;
    }
  }
  // With rich text off, tags are ordinary characters. StripTags takes no style and removes them
  // regardless.
  s.richText = false;
  EXPECT_EQ(RichText::Parse("<b>x</b>", s)[0].text, "<b>x</b>");
  EXPECT_EQ(RichText::StripTags("<color=#FFF>a</color><size=3>b</size>"), "ab");
}

TEST(RichTextTest, ParsesColourForms) {
  Color c;
  // The last two of eight digits are the alpha: 0x80 is 128.
  EXPECT_TRUE(RichText::ParseColor("#53B2FF80", c));
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-4f);
  // Each digit of the short form is doubled, so F becomes FF. The variable held a half-transparent
  // colour before, so the equality also shows that a missing alpha is set to 1.
  EXPECT_TRUE(RichText::ParseColor("#F00", c));
  EXPECT_EQ(c, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(RichText::ParseColor("\"#00FF00\"", c));
  // Five digits fit no form, G is not a hexadecimal digit, and a name has to be a known one, as
  // red is above.
  EXPECT_FALSE(RichText::ParseColor("#12345", c));
  EXPECT_FALSE(RichText::ParseColor("#GG0000", c));
  EXPECT_FALSE(RichText::ParseColor("chartreuse", c));
}

}  // namespace
