/*
 * Places dots along the line's polyline by distance walked and builds one quad for each, all in a
 * single draw item. Counting and drawing share the same walk and differ only in the starting
 * offset. Awake looks the line up once, so it has to be on the object by then; without it nothing
 * is drawn or counted.
 */
#include "bubble/TrajectoryDots.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralSprites.h"

using engine::Color;
using engine::Vector2;

namespace {
// Walks the polyline and calls visit(point, fraction of the length) at every dot.
template <typename F>
int ForEachDot(const engine::LineRenderer& line, float spacing, float offset, F&& visit) {
  const auto& pts = line.positions();
  if (pts.size() < 2 || spacing <= 0) return 0;
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += Vector2::Distance(pts[i - 1], pts[i]);
  if (total <= 0) return 0;
  int count = 0;
  float along = 0;       // length walked up to the start of segment i
  float next = offset;   // where the next dot sits
  for (size_t i = 1; i < pts.size(); ++i) {
    Vector2 a = pts[i - 1], b = pts[i];
    float len = Vector2::Distance(a, b);
    // next carries over between segments, so the spacing holds round corners. Two segments of
    // length 1 with spacing 0.5 give dots at 0, 0.5, 1, 1.5 and 2, the one at 1 belonging to the
    // first segment. Empty segments are skipped, which avoids a division by zero.
    while (len > 0 && next <= along + len) {
      float f = (next - along) / len;
      visit(a + (b - a) * f, next / total);
      ++count;
      next += spacing;
    }
    along += len;
  }
  return count;
}
}  // namespace

void TrajectoryDots::Awake() {
  _line = GetComponent<engine::LineRenderer>();
  if (!sprite) sprite = engine::ProceduralSprites::Circle(1, engine::ShapeStyle{});
}

int TrajectoryDots::DotCount() const {
  if (!_line) return 0;
  return ForEachDot(*_line, spacing, 0, [](Vector2, float) {});
}

void TrajectoryDots::Draw(engine::DrawList& list) {
  if (!_line || !sprite || !sprite->texture() || _line->positionCount() < 2) return;
  // Wrapping at one spacing hides the jump back, since each dot then stands where the one ahead
  // began: 0.6 a second over 0.3 repeats every half second.
  float offset = std::fmod(engine::Time::unscaledTime * creepSpeed, spacing);
  engine::DrawItem item;
  item.texture = sprite->texture();
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  const engine::LineRenderer& line = *_line;
  ForEachDot(line, spacing, offset, [&](Vector2 p, float f) {
    float width = engine::Mathf::LerpUnclamped(line.startWidth, line.endWidth, f) * line.widthMultiplier;
    float half = width * dotScale * 0.5f;
    Color c = Color::Lerp(line.startColor, line.endColor, f);
    item.AddQuad({p + Vector2{-half, -half}, {uv0.x, uv1.y}, c}, {p + Vector2{half, -half}, {uv1.x, uv1.y}, c},
                 {p + Vector2{half, half}, {uv1.x, uv0.y}, c}, {p + Vector2{-half, half}, {uv0.x, uv0.y}, c});
  });
  if (!item.vertices.empty()) list.Add(std::move(item));
}
