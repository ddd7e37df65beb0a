#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws a mesh through the object's transform, textured and tinted.
class MeshRenderer : public Renderer {
 public:
  MeshPtr mesh;
  TexturePtr texture;            // null: vertex colours only
  Color color = Color::white();  // multiplies the vertex colours
  BlendMode blend = BlendMode::alpha;
  // Only the side wound counter-clockwise (as seen) is drawn, so a two-sided sheet shows its back.
  bool cullBackFaces = false;

 protected:
  void Draw(DrawList& list) override;

 private:
  bool _warned = false;
};

}  // namespace engine
