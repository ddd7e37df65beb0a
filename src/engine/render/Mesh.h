#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles in local units. uv go 0..1 from the texture's bottom-left (v up); colours, when
// given, one per vertex. Change the arrays freely between frames.
class Mesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;  // three indices per triangle

  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
  }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // Indices are in range and the uv and colour arrays are empty or as long as the vertices.
  bool IsValid() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
