#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { alpha, additive };

// World items are seen through cameras; screen items are in output pixels (origin bottom-left,
// y up, like screen points) and drawn over every camera.
enum class DrawSpace { world, screen };

// Position in the item's space; uv 0..1 across the texture with v going down the image.
struct Vertex {
  Vector2 position;
  Vector2 uv;
  Color color = Color::white();
};

// One thing to draw. Everything is textured, tinted triangles, except text, which carries its
// TextBlock and becomes triangles once the pixel scale of the camera is known.
struct DrawItem {
  int sortingLayer = 0;  // index into SortingLayers
  int sortingOrder = 0;
  int objectLayer = 0;  // layer of the object, for cameras' culling masks
  DrawSpace space = DrawSpace::world;
  BlendMode blend = BlendMode::alpha;
  TexturePtr texture;  // null: plain vertex colours
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles; empty means the vertices are a triangle list
  std::vector<Vector2> clip;           // convex polygon the item is limited to; empty: none
  bool clipAway = false;               // masked with nothing to show through: draws nothing
  std::shared_ptr<const TextBlock> text;
  // World z of each vertex, for perspective cameras (empty: every vertex at z 0).
  std::vector<float> depth;
  // Triangles wound clockwise as seen (their back) are left out.
  bool cullBackFaces = false;

  void AddQuad(Vertex v0, Vertex v1, Vertex v2, Vertex v3);  // corners in order around the quad
};

// What every renderer submits for a frame, sorted back to front by sorting layer, then order in
// layer; equal keys keep their submission order.
class DrawList {
 public:
  DrawItem& Add(DrawItem item);
  void Sort();
  const std::vector<DrawItem>& items() const { return _items; }
  std::vector<DrawItem>& items() { return _items; }
  size_t size() const { return _items.size(); }
  void Clear() { _items.clear(); }

 private:
  std::vector<DrawItem> _items;
};

}  // namespace engine
