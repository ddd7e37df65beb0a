#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Cuts triangles down to the part inside a convex polygon (either winding), interpolating
// positions, texture coordinates and colours. Output is an indexed triangle list.
void ClipTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   std::span<const Vector2> convexPolygon, std::vector<Vertex>& outVertices,
                   std::vector<std::uint32_t>& outIndices);

}  // namespace engine
