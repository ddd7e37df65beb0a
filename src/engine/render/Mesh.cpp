/*
 * Checks a mesh's arrays against each other, so that drawing code can index them all by vertex
 * number.
 */
#include "engine/render/Mesh.h"

namespace engine {

bool Mesh::IsValid() const {
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  if (!colors.empty() && colors.size() != vertices.size()) return false;
  if (triangles.size() % 3 != 0) return false;
  for (int i : triangles)
    if (i < 0 || i >= vertexCount()) return false;
  return true;
}

}  // namespace engine
