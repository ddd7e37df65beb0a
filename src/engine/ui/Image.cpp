/*
 * Turns a sprite and a colour into the triangles of one draw item. PopulateDraw settles the
 * rectangle and the tint, lets one of the Draw methods fill the item, then stamps it with the
 * canvas state and hands it to the list. Shapes are worked out in local units, and localToTarget
 * is applied as each vertex is made. Nothing is added for a zero size, a fully transparent colour
 * or an empty fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Maps points of the drawn rectangle to the sprite's texture coordinates (v goes down the image).
struct UvMap {
  Rect r;
  Vector2 uv0{0, 0}, uv1{1, 1};  // top-left, bottom-right
  Vector2 operator()(Vector2 p) const {
    // An empty side would divide by zero, so it maps to the start of its range.
    float fx = r.width != 0 ? (p.x - r.x) / r.width : 0, fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
    // Local y goes up while v goes down: with v from 0 to 1, a point a quarter of the way up gets
    // v = 0.75.
    return {uv0.x + fx * (uv1.x - uv0.x), uv1.y - fy * (uv1.y - uv0.y)};
  }
};

UvMap MapFor(const SpritePtr& sprite, const Rect& r) {
  UvMap m{r};
  if (sprite) {
    m.uv0 = sprite->uvMin();
    m.uv1 = sprite->uvMax();
  }
  return m;
}

void AddQuad(DrawItem& item, const UIDrawState& state, const UvMap& uv, Rect q, Color c) {
  Vector2 p[4] = {{q.x, q.y}, {q.x + q.width, q.y}, {q.x + q.width, q.y + q.height}, {q.x, q.y + q.height}};
  auto v = [&](Vector2 local) { return Vertex{state.localToTarget.Apply(local), uv(local), c}; };
  item.AddQuad(v(p[0]), v(p[1]), v(p[2]), v(p[3]));
}

// Where a ray from the centre of the unit square [-1, 1]² at this angle leaves it.
Vector2 SquareEdge(float degrees) {
  float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
  // Dividing by the larger component pushes the circle point out to the edge: 30 degrees gives
  // (0.866, 0.5), then (1, 0.577). The divisor cannot be zero, as one of the two is at least about
  // 0.707.
  float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

Vector2 Image::NativeSize() const {
  if (!sprite || sprite->pixelsPerUnit() <= 0) return {0, 0};
  Canvas* c = canvas();
  float ref = c ? c->rootCanvas()->referencePixelsPerUnit : 100.0f;
  // With a reference of 100 and a sprite at 50 pixels per unit, 64 pixels become 128 canvas units.
  float k = ref / sprite->pixelsPerUnit();
  return {sprite->rect().width * k, sprite->rect().height * k};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  Vector2 s = NativeSize();
  // Brings both anchors to one point, so that sizeDelta alone gives the size instead of adding to
  // a stretch with the parent.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta(s);
}

Rect Image::DrawingRect(const Rect& r) const {
  if (!preserveAspect || !sprite || type == ImageType::sliced) return r;
  Vector2 s = {sprite->rect().width, sprite->rect().height};
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  Rect out = r;
  RectTransform* rt = rectTransform();
  Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  float spriteRatio = s.x / s.y, rectRatio = r.width / r.height;
  // The rectangle is too wide for the sprite, so the height stays and the width is cut. A square
  // sprite in 200 by 100 becomes 100 wide, and x moves by 100 * pivot.x, so the pivot keeps its
  // relative place in the picture.
  if (rectRatio > spriteRatio) {
    out.width = r.height * spriteRatio;
    out.x += (r.width - out.width) * pivot.x;
  } else {
    out.height = r.width / spriteRatio;
    out.y += (r.height - out.height) * pivot.y;
  }
  return out;
}

void Image::PopulateDraw(DrawList& list, const UIDrawState& state) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = DrawingRect(rt->rect());
  if (r.width == 0 || r.height == 0) return;
  Color c = _color * state.colorMultiplier;
  if (c.a <= 0) return;
  DrawItem item;
  item.texture = sprite ? sprite->texture() : nullptr;
  switch (type) {
    case ImageType::simple:
      DrawSimple(item, r, c, state);
      break;
    case ImageType::sliced:
      DrawSliced(item, r, c, state);
      break;
    case ImageType::filled:
      DrawFilled(item, r, c, state);
      break;
  }
  if (item.vertices.empty()) return;
  state.Stamp(item);
  list.Add(std::move(item));
}

void Image::DrawSimple(DrawItem& item, const Rect& r, Color c, const UIDrawState& state) const {
  AddQuad(item, state, MapFor(sprite, r), r, c);
}

void Image::DrawSliced(DrawItem& item, const Rect& r, Color c, const UIDrawState& state) const {
  // With no border there is nothing to slice, and the scale below divides by pixelsPerUnit.
  if (!sprite || sprite->border().isZero() || sprite->pixelsPerUnit() <= 0) {
    DrawSimple(item, r, c, state);
    return;
  }
  const SpriteBorder& b = sprite->border();
  // At 100 reference and 100 sprite pixels per unit, a multiplier of 2 gives 0.5, so a 20 pixel
  // border is drawn 10 units thick. The floor keeps a zero or negative multiplier from breaking
  // the division.
  float unitsPerPixel = state.referencePixelsPerUnit / sprite->pixelsPerUnit() / std::max(1e-4f, pixelsPerUnitMultiplier);
  float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
  float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
  // Borders shrink together when the rectangle is smaller than both of them.
  float kx = left + right > std::fabs(r.width) ? std::fabs(r.width) / (left + right) : 1.0f;
  // Borders of 30 and 30 in a height of 40 scale by 40 / 60 to 20 each, leaving the middle row
  // flat. The texture cuts below are not scaled, so the whole border is still shown.
  float ky = bottom + top > std::fabs(r.height) ? std::fabs(r.height) / (bottom + top) : 1.0f;
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
  float xs[4] = {r.x, r.x + left * kx, r.x + r.width - right * kx, r.x + r.width};
  float us[4] = {uv0.x, uv0.x + b.left / tw, uv1.x - b.right / tw, uv1.x};
  float ys[4] = {r.y, r.y + bottom * ky, r.y + r.height - top * ky, r.y + r.height};
  // Rows run from the bottom up, so v starts at its largest value.
  float vs[4] = {uv1.y, uv1.y - b.bottom / th, uv0.y + b.top / th, uv0.y};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      item.vertices.push_back({state.localToTarget.Apply({xs[col], ys[row]}), {us[col], vs[row]}, c});
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      // The 16 points are stored row by row, so adding 4 moves one row up: row 1, column 2 joins
      // points 6, 7, 11 and 10.
      auto i = static_cast<std::uint32_t>(row * 4 + col);
      std::uint32_t up = i + 4;
      item.indices.insert(item.indices.end(), {i, i + 1, up + 1, i, up + 1, up});
    }
}

void Image::DrawFilled(DrawItem& item, const Rect& r, Color c, const UIDrawState& state) const {
  if (_fillAmount <= 0) return;
  // Mapped over the full rectangle, not the filled part, so a partial bar cuts the picture off
  // instead of squeezing it.
  UvMap uv = MapFor(sprite, r);
  if (fillMethod == FillMethod::horizontal) {
    Rect q = r;
    q.width = r.width * _fillAmount;
    if (fillOrigin == static_cast<int>(OriginHorizontal::right)) q.x = r.x + r.width - q.width;
    AddQuad(item, state, uv, q, c);
    return;
  }
  if (fillMethod == FillMethod::vertical) {
    Rect q = r;
    q.height = r.height * _fillAmount;
    if (fillOrigin == static_cast<int>(OriginVertical::top)) q.y = r.y + r.height - q.height;
    AddQuad(item, state, uv, q, c);
    return;
  }
  // A pie: the sector of the rectangle (seen as a square) swept from the origin, cut at the edges.
  static constexpr float ORIGIN_ANGLE[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = ORIGIN_ANGLE[std::clamp(fillOrigin, 0, 3)];
  float sweep = _fillAmount * 360.0f;
  float dir = fillClockwise ? -1.0f : 1.0f;
  std::vector<float> stops{0};
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // How far the sweep travels before it meets this corner. From the top (90) clockwise, the
    // corner at 45 lies 45 along and the one at 135 lies 315 along. Adding 720 keeps fmod's input
    // positive, since the difference can reach -405.
    float along = std::fmod(dir * (corner - start) + 720.0f, 360.0f);
    // Corners inside the sweep need a point of their own, or a straight edge would cut them off. A
    // quarter fill from the top gets stops 0, 45 and 90.
    if (along > 0 && along < sweep) stops.push_back(along);
  }
  std::sort(stops.begin(), stops.end());
  stops.push_back(sweep);
  Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // Stretches the square to the rectangle, so the 45 degree stops land on its real corners
  // whatever its proportions.
  auto toRect = [&](Vector2 unit) { return Vector2{centre.x + unit.x * r.width * 0.5f, centre.y + unit.y * r.height * 0.5f}; };
  auto vertex = [&](Vector2 local) { return Vertex{state.localToTarget.Apply(local), uv(local), c}; };
  item.vertices.push_back(vertex(centre));
  for (float s : stops) item.vertices.push_back(vertex(toRect(SquareEdge(start + dir * s))));
  // A fan round vertex 0, the centre: three edge points make two triangles.
  for (std::uint32_t i = 1; i + 1 < item.vertices.size(); ++i) item.indices.insert(item.indices.end(), {0, i, i + 1});
}

}  // namespace engine::ui
