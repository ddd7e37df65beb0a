#include "engine/ui/Text.h"

#include <cmath>
#include <memory>

#include "engine/render/Typesetter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TextStyle Text::StyleAt(float size) const {
  TextStyle s;
  s.font = font;
  s.fontSize = size;
  s.bold = bold;
  s.color = _color;
  s.horizontal = alignH;
  s.vertical = alignV;
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  return s;
}

TextStyle Text::style() const { return StyleAt(currentFontSize()); }

float Text::currentFontSize() const { return bestFit ? BestFitSize() : GrownSize(); }

Vector2 Text::Measure(float wrapWidth) const {
  if (_text.empty()) return {0, 0};
  return Typesetter::Measure(_text, style(), wrap ? wrapWidth : 0);
}

// A layout sizes the text for its whole growth; the drawing then fits what it was given.
float Text::GetPreferredWidth() const {
  if (_text.empty()) return 0;
  return bestFit ? Measure(0).x : Typesetter::Measure(_text, StyleAt(fontSize * sizeScale), 0).x;
}

float Text::GetPreferredHeight() const {
  RectTransform* rt = rectTransform();
  float width = rt ? rt->size().x : 0;
  if (_text.empty()) return 0;
  if (bestFit) return Measure(width).y;
  return Typesetter::Measure(_text, StyleAt(fontSize * sizeScale), wrap ? width : 0).y;
}

// Larger text raises the ceiling only: a text that already fits tightly keeps its size.
float Text::BestFitSize() const { return LargestFittingSize(minFontSize, maxFontSize * sizeScale, true); }

float Text::GrownSize() const {
  float full = fontSize * sizeScale;
  if (sizeScale <= 1) return full;
  return LargestFittingSize(fontSize, full, false);
}

float Text::PixelsPerUnit() const {
  Canvas* c = canvas();
  if (c) c = c->rootCanvas();
  return c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
}

// Measured as drawn, at the pixel size it is shown at: hinted glyphs at a small pixel size take
// more room than the same text measured large, and a text that only just fitted would wrap once
// more on screen and spill out of its box.
bool Text::FitsBox(float size, Vector2 box, bool keepWords, float ppu) const {
  TextStyle at = StyleAt(size);
  Vector2 m = Typesetter::Measure(_text, at, wrap ? box.x : 0, ppu);
  float slack = 0.5f / ppu;
  if (m.x > box.x + slack || m.y > box.y + slack) return false;
  if (!keepWords || !wrap) return true;
  // The typesetter breaks a word longer than the line; a grown text must not. Words are measured
  // without their rich-text tags (a <size> inside one word is rare enough to ignore).
  std::string plain;
  plain.reserve(_text.size());
  for (size_t i = 0; i < _text.size(); ++i) {
    size_t close = richText && _text[i] == '<' ? _text.find('>', i) : std::string::npos;
    if (close != std::string::npos) {
      i = close;
      continue;
    }
    plain += _text[i];
  }
  at.richText = false;
  size_t start = 0;
  while (start < plain.size()) {
    size_t end = plain.find_first_of(" \n", start);
    if (end == std::string::npos) end = plain.size();
    if (end > start && Typesetter::Measure(plain.substr(start, end - start), at, 0, ppu).x > box.x + slack) return false;
    start = end + 1;
  }
  return true;
}

float Text::LargestFittingSize(float min, float max, bool wholeSizes) const {
  RectTransform* rt = rectTransform();
  if (!rt || _text.empty()) return max;
  Vector2 box = rt->size();
  float ppu = PixelsPerUnit();
  FitCache key{_text, font, box.x, box.y, min, max, lineSpacing, ppu, bold, wrap, richText, wholeSizes, 0};
  if (key.text == _fit.text && key.font == _fit.font && key.width == _fit.width && key.height == _fit.height &&
      key.min == _fit.min && key.max == _fit.max && key.lineSpacing == _fit.lineSpacing &&
      key.pixelsPerUnit == _fit.pixelsPerUnit && key.bold == _fit.bold && key.wrap == _fit.wrap &&
      key.richText == _fit.richText && key.wholeSizes == _fit.wholeSizes)
    return _fit.size;
  if (wholeSizes) {
    // Whole sizes, largest that fits; the smallest when nothing does.
    int lo = static_cast<int>(std::ceil(min)), hi = static_cast<int>(std::floor(max));
    if (hi < lo) hi = lo;
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (FitsBox(static_cast<float>(mid), box, sizeScale > 1, ppu)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    key.size = static_cast<float>(best);
  } else if (FitsBox(max, box, true, ppu)) {
    key.size = max;
  } else {
    // Tenths of a unit between the text's own size (always allowed) and its whole growth.
    int lo = 0, hi = static_cast<int>(std::floor((max - min) * 10)), best = 0;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (FitsBox(min + mid / 10.0f, box, true, ppu)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    key.size = min + best / 10.0f;
  }
  _fit = key;
  return _fit.size;
}

void Text::PopulateDraw(DrawList& list, const UIDrawState& state) {
  RectTransform* rt = rectTransform();
  if (!rt || _text.empty()) return;
  Color c = _color * state.colorMultiplier;
  if (c.a <= 0) return;
  auto block = std::make_shared<TextBlock>();
  block->text = _text;
  block->style = style();
  block->style.color = c;
  block->boxSize = rt->size();
  block->boxPivot = rt->pivot();
  block->pointsPerUnit = 1;  // font sizes are in canvas units
  block->toWorld = state.localToTarget;
  DrawItem item;
  item.text = std::move(block);
  state.Stamp(item);
  list.Add(std::move(item));
}

}  // namespace engine::ui
