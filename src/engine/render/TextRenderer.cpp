#include "engine/render/TextRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Typesetter.h"

namespace engine {

Vector2 TextRenderer::PreferredSize() const {
  if (pointsPerUnit <= 0) return {0, 0};
  Vector2 points = Typesetter::Measure(text, style, style.wrap ? boxSize.x * pointsPerUnit : 0);
  return points / pointsPerUnit;
}

std::array<Vector2, 4> TextRenderer::WorldBox() const {
  Vector2 lo{-boxPivot.x * boxSize.x, -boxPivot.y * boxSize.y}, hi = lo + boxSize;
  Affine2D m = Affine2D::FromTransform(transform());
  return {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
}

void TextRenderer::Draw(DrawList& list) {
  if (text.empty() || style.color.a <= 0) return;
  auto block = std::make_shared<TextBlock>();
  block->text = text;
  block->style = style;
  block->boxSize = boxSize;
  block->boxPivot = boxPivot;
  block->pointsPerUnit = pointsPerUnit;
  block->toWorld = Affine2D::FromTransform(transform());
  DrawItem item;
  item.text = std::move(block);
  list.Add(std::move(item));
}

}  // namespace engine
