/*
 * Appends quads to items and items to the frame's list, and orders that list for drawing.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawItem::AddQuad(Vertex v0, Vertex v1, Vertex v2, Vertex v3) {
  if (indices.empty() && !vertices.empty()) {
    // Keep the triangle-list items consistent by indexing what is already there.
    for (std::uint32_t i = 0; i < vertices.size(); ++i) indices.push_back(i);
  }
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {v0, v1, v2, v3});
  // Both triangles share the diagonal from v0 to v2: with base 4 they are 4 5 6 and 4 6 7.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The returned reference holds only until the next Add or Sort, which may move the items.
DrawItem& DrawList::Add(DrawItem item) {
  _items.push_back(std::move(item));
  return _items.back();
}

void DrawList::Sort() {
  std::stable_sort(_items.begin(), _items.end(), [](const DrawItem& x, const DrawItem& y) {
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
    return x.sortingOrder < y.sortingOrder;
  });
}

}  // namespace engine
