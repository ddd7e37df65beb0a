/*
 * Copies a mesh into one draw item, with positions put through the object's transform and a depth
 * kept for each vertex. The mesh is validated first, because the loop reads uv and colours by
 * vertex number.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"

namespace engine {

void MeshRenderer::Draw(DrawList& list) {
  if (!mesh || mesh->triangles.empty()) return;
  if (!mesh->IsValid()) {
    // Logged once, not every frame; drawing a valid mesh resets the flag.
    if (!_warned) LogError("Mesh has out-of-range triangles or mismatched arrays; not drawn", this);
    _warned = true;
    return;
  }
  _warned = false;
  Affine2D m = Affine2D::FromTransform(transform());
  DrawItem item;
  item.texture = texture;
  item.blend = blend;
  item.cullBackFaces = cullBackFaces;
  item.vertices.reserve(mesh->vertices.size());
  item.depth.reserve(mesh->vertices.size());
  // The object's rotation is about the screen normal only, so a vertex's depth is the object's
  // plus its own, scaled.
  const float z0 = transform().position().z, zScale = transform().lossyScale().z;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    Vector2 uv = mesh->uv.empty() ? Vector2{0, 0} : mesh->uv[i];
    Color c = mesh->colors.empty() ? color : mesh->colors[i] * color;
    // Mesh v runs up and the item's runs down, so 0.25 becomes 0.75.
    item.vertices.push_back({m.Apply(mesh->vertices[i]), {uv.x, 1.0f - uv.y}, c});
    item.depth.push_back(z0 + mesh->vertices[i].z * zScale);
  }
  item.indices.assign(mesh->triangles.begin(), mesh->triangles.end());
  list.Add(std::move(item));
}

}  // namespace engine
