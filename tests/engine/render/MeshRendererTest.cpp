/*
 * Renders small meshes through MeshRenderer and checks colours at world points. SquareMesh()
 * builds a new mesh per call, so a test may edit its arrays without touching another's. The
 * renderer reads the mesh when a frame is drawn, so edits made in place need no further call.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class MeshRendererTest : public RenderTest {
 protected:
  // A square from (-2, -2) to (2, 2) in local units, uv 0..1 with v up.
  static MeshPtr SquareMesh() {
    auto m = std::make_shared<Mesh>();
    // The order runs round the square from the bottom left, and the tests rely on it: colours are
    // given in this order, and vertex 2 is the top right corner.
    m->vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
  }
};

TEST_F(MeshRendererTest, VertexColoursBlendAcrossTheTriangles) {
  auto* r = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  r->mesh = SquareMesh();
  r->mesh->colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};  // red bottom, blue top
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, -1.95f}), C32(1, 0, 0), 6));
  EXPECT_TRUE(Near(At(img, {0, 1.95f}), C32(0, 0, 1), 6));
  // Halfway between the red and the blue edge, so half of both; x makes no difference.
  EXPECT_TRUE(Near(At(img, {1, 0}), C32(0.5f, 0, 0.5f), 4));
  EXPECT_TRUE(Near(At(img, {2.2f, 0}), C32(0, 0, 0)));
}

TEST_F(MeshRendererTest, TexturesMapWithVUpAndTintWithTheColour) {
  // Top row red, bottom row green in the image.
  auto tex = Texture::Create(*Image::FromRGBA(1, 2, {255, 0, 0, 255, 0, 255, 0, 255}), FilterMode::point);
  auto* r = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  r->mesh = SquareMesh();
  // The image's first row is its top and v = 1 is the mesh's top, so red belongs above. Point
  // filtering keeps the two rows from blending.
  r->texture = tex;
  r->color = {1, 1, 1, 0.5f};
  r->transform().SetLocalPosition({1, 0, 0});
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {1, 1}), C32(0.5f, 0, 0)));  // top half: red at half alpha over black
  EXPECT_TRUE(Near(At(img, {1, -1}), C32(0, 0.5f, 0)));
  EXPECT_TRUE(Near(At(img, {-1.5f, 0}), C32(0, 0, 0)));  // moved right with its object
}

TEST_F(MeshRendererTest, ChangedVerticesShowNextFrame) {
  auto* r = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  r->mesh = SquareMesh();
  EXPECT_TRUE(Near(At(Render(), {1.5f, 1.5f}), C32(1, 1, 1)));
  // The triangles keep their indices but now meet at the centre, leaving the right and top
  // quarters of the square empty. The point (-1.8, 1) is still inside the left one.
  r->mesh->vertices[2] = {0, 0, 0};  // fold the far corner in
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {1.5f, 1.5f}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {-1.8f, 1.0f}), C32(1, 1, 1)));
}

TEST_F(MeshRendererTest, BrokenMeshesAreReportedAndSkipped) {
  LogCapture log;
  auto* r = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  r->mesh = SquareMesh();
  // Only 0 to 3 are valid with four vertices. The two indices added next complete a triangle, so
  // the count stays a multiple of three and the 9 alone makes the mesh invalid.
  r->mesh->triangles.push_back(9);
  r->mesh->triangles.push_back(0);
  r->mesh->triangles.push_back(1);
  EXPECT_FALSE(r->mesh->IsValid());
  Image img = Render();
  Render();
  // The two good triangles would cover the centre: one bad index drops the whole mesh. The second
  // Render() adds no further error.
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(0, 0, 0)));
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
}

}  // namespace
