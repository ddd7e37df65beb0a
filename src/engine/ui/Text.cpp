#include "engine/ui/Text.h"

#include <cmath>
#include <memory>

#include "engine/render/Typesetter.h"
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

float Text::currentFontSize() const { return bestFit ? BestFitSize() : fontSize * sizeScale; }

Vector2 Text::Measure(float wrapWidth) const {
  if (_text.empty()) return {0, 0};
  return Typesetter::Measure(_text, style(), wrap ? wrapWidth : 0);
}

float Text::GetPreferredWidth() const { return Measure(0).x; }

float Text::GetPreferredHeight() const {
  RectTransform* rt = rectTransform();
  return Measure(rt ? rt->size().x : 0).y;
}

float Text::BestFitSize() const {
  RectTransform* rt = rectTransform();
  if (!rt || _text.empty()) return maxFontSize * sizeScale;
  Vector2 box = rt->size();
  FitCache key{_text, font, box.x, box.y, minFontSize * sizeScale, maxFontSize * sizeScale, lineSpacing, bold, wrap, richText, 0};
  if (key.text == _fit.text && key.font == _fit.font && key.width == _fit.width && key.height == _fit.height &&
      key.min == _fit.min && key.max == _fit.max && key.lineSpacing == _fit.lineSpacing && key.bold == _fit.bold &&
      key.wrap == _fit.wrap && key.richText == _fit.richText)
    return _fit.size;
  auto fits = [&](float size) {
    Vector2 m = Typesetter::Measure(_text, StyleAt(size), wrap ? box.x : 0);
    return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
  };
  // Whole sizes, largest that fits; the smallest when nothing does.
  int lo = static_cast<int>(std::ceil(key.min)), hi = static_cast<int>(std::floor(key.max));
  if (hi < lo) hi = lo;
  int best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(static_cast<float>(mid))) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  key.size = static_cast<float>(best);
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
