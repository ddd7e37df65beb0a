#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Clipping.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {

SoftwareRenderBackend& BuiltIn() {
  static SoftwareRenderBackend backend(540, 960);
  return backend;
}
RenderBackend* g_backend = nullptr;
RenderBackend* g_drawing = nullptr;  // the back end of the frame being drawn, for cameras' pixel sizes

struct DrawingWith {
  RenderBackend* previous;
  explicit DrawingWith(RenderBackend& b) : previous(g_drawing) { g_drawing = &b; }
  ~DrawingWith() { g_drawing = previous; }
};

// Scratch space reused between items.
struct Scratch {
  std::vector<Vertex> vertices, clipped;
  std::vector<std::uint32_t> indices, clippedIndices;
  std::vector<Vector2> clip;
  std::vector<bool> behind;
};

// Lays out a text item at the pixel scale it is seen with and makes its quad in target pixels.
bool ResolveText(const DrawItem& item, const Affine2D& toPixels, Scratch& s, TexturePtr& texture) {
  const TextBlock& block = *item.text;
  if (block.pointsPerUnit <= 0) return false;
  Affine2D localToPixels = toPixels * block.toWorld;
  float pixelsPerUnit = std::sqrt(std::fabs(localToPixels.determinant()));
  float pixelsPerPoint = pixelsPerUnit / block.pointsPerUnit;
  if (!(pixelsPerPoint > 0)) return false;
  auto image = TextCache::Get(block, pixelsPerPoint);
  if (!image || !image->texture) return false;
  texture = image->texture;
  // Local units per picture pixel at this view's exact scale, so the picture lands pixel for pixel.
  float k = 1.0f / (pixelsPerPoint * block.pointsPerUnit);
  float left = -block.boxPivot.x * block.boxSize.x, top = (1 - block.boxPivot.y) * block.boxSize.y;
  float x0 = left + image->offset.x * k, x1 = x0 + image->width * k;
  float y0 = top - image->offset.y * k, y1 = y0 - image->height * k;
  Vector2 p[4] = {localToPixels.Apply({x0, y0}), localToPixels.Apply({x1, y0}), localToPixels.Apply({x1, y1}),
                  localToPixels.Apply({x0, y1})};
  // Unturned text lands on whole pixels so it stays as crisp as it was rasterised.
  if (std::fabs(localToPixels.b) < 1e-4f && std::fabs(localToPixels.c) < 1e-4f) {
    Vector2 snap{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
    for (auto& q : p) q += snap;
  }
  Color tint{1, 1, 1, block.style.color.a};
  s.vertices = {{p[0], {0, 0}, tint}, {p[1], {1, 0}, tint}, {p[2], {1, 1}, tint}, {p[3], {0, 1}, tint}};
  s.indices = {0, 1, 2, 0, 2, 3};
  return true;
}

// Keeps the triangles facing the viewer: counter-clockwise as seen in the world (y up), which is
// clockwise in target pixels (y down).
void CullBackFaces(Scratch& s) {
  size_t kept = 0;
  for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
    Vector2 a = s.vertices[s.indices[t]].position, b = s.vertices[s.indices[t + 1]].position,
            c = s.vertices[s.indices[t + 2]].position;
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (cross >= 0) continue;
    for (int k = 0; k < 3; ++k) s.indices[kept++] = s.indices[t + static_cast<size_t>(k)];
  }
  s.indices.resize(kept);
}

// Each vertex through the perspective camera at its own depth; triangles reaching behind the near
// plane are dropped.
bool ProjectPerspective(const DrawItem& item, const Camera& cam, Scratch& s) {
  s.vertices.resize(item.vertices.size());
  std::vector<bool>& behind = s.behind;
  behind.assign(item.vertices.size(), false);
  for (size_t i = 0; i < item.vertices.size(); ++i) {
    s.vertices[i] = item.vertices[i];
    float z = i < item.depth.size() ? item.depth[i] : 0.0f;
    Vector2 p = item.vertices[i].position;
    behind[i] = !cam.WorldToPixel({p.x, p.y, z}, s.vertices[i].position);
  }
  s.indices.clear();
  size_t count = item.indices.empty() ? item.vertices.size() : item.indices.size();
  for (size_t t = 0; t + 2 < count; t += 3) {
    std::uint32_t i0 = item.indices.empty() ? static_cast<std::uint32_t>(t) : item.indices[t];
    std::uint32_t i1 = item.indices.empty() ? static_cast<std::uint32_t>(t + 1) : item.indices[t + 1];
    std::uint32_t i2 = item.indices.empty() ? static_cast<std::uint32_t>(t + 2) : item.indices[t + 2];
    if (behind[i0] || behind[i1] || behind[i2]) continue;
    s.indices.insert(s.indices.end(), {i0, i1, i2});
  }
  return !s.indices.empty();
}

void DrawItemTo(const DrawItem& item, const Affine2D& toPixels, RenderBackend& b, Scratch& s,
                const Camera* perspective = nullptr) {
  if (item.clipAway) return;
  TexturePtr texture = item.texture;
  if (item.text) {
    if (!ResolveText(item, toPixels, s, texture)) return;
  } else if (perspective && !item.depth.empty()) {
    if (item.vertices.empty() || !ProjectPerspective(item, *perspective, s)) return;
  } else {
    if (item.vertices.empty()) return;
    s.vertices.resize(item.vertices.size());
    for (size_t i = 0; i < item.vertices.size(); ++i) {
      s.vertices[i] = item.vertices[i];
      s.vertices[i].position = toPixels.Apply(item.vertices[i].position);
    }
    s.indices = item.indices;
    if (item.cullBackFaces && s.indices.empty())
      for (std::uint32_t i = 0; i < s.vertices.size(); ++i) s.indices.push_back(i);
  }
  if (item.cullBackFaces) {
    CullBackFaces(s);
    if (s.indices.empty()) return;
  }
  if (!item.clip.empty()) {
    s.clip.clear();
    for (auto& p : item.clip) s.clip.push_back(toPixels.Apply(p));
    s.clipped.clear();
    s.clippedIndices.clear();
    ClipTriangles(s.vertices, s.indices, s.clip, s.clipped, s.clippedIndices);
    if (s.clippedIndices.empty()) return;
    b.DrawTriangles(texture, s.clipped, s.clippedIndices, item.blend);
    return;
  }
  b.DrawTriangles(texture, s.vertices, s.indices, item.blend);
}

void DrawCamera(Camera& cam, const DrawList& list, RenderBackend& b, bool& outputCleared) {
  RenderTexture* rt = cam.targetTexture.get();
  b.SetTarget(rt);
  if (cam.clearFlags == CameraClearFlags::solidColor)
    b.Clear(cam.backgroundColor);
  else if (!rt && !outputCleared)
    b.Clear(Color::black());
  if (!rt) outputCleared = true;
  Affine2D toPixels = cam.WorldToPixelMatrix();
  Scratch s;
  for (const DrawItem& item : list.items()) {
    if (item.space != DrawSpace::world) continue;
    if (!(cam.cullingMask & (1u << (item.objectLayer & 31)))) continue;
    DrawItemTo(item, toPixels, b, s, cam.orthographic ? nullptr : &cam);
  }
  if (rt) rt->NotifyRendered();
  b.SetTarget(nullptr);
}

}  // namespace

void Graphics::SetBackend(RenderBackend* backend) { g_backend = backend; }

RenderBackend& Graphics::backend() { return g_backend ? *g_backend : BuiltIn(); }

void Graphics::SetOutputSize(int width, int height) { BuiltIn().SetOutputSize(width, height); }

int Graphics::outputWidth() { return (g_drawing ? *g_drawing : backend()).outputWidth(); }
int Graphics::outputHeight() { return (g_drawing ? *g_drawing : backend()).outputHeight(); }

void Graphics::BuildDrawList(DrawList& list) {
  // A copy, as a renderer may make or destroy others; kept so that a frame allocates nothing
  // (a nested build, a camera rendered from inside a draw, takes its own).
  static std::vector<Renderer*> kept;
  static bool inUse = false;
  std::vector<Renderer*> nested;
  std::vector<Renderer*>& renderers = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  renderers = Renderer::live();
  for (Renderer* r : renderers)
    if (r->isActiveAndEnabled() && !r->isDestroyPending()) r->Submit(list);
  if (outer) inUse = false;
  onBuildDrawList.Raise(list);
  list.Sort();
}

void Graphics::RenderFrame() { RenderFrame(backend()); }

void Graphics::RenderFrame(RenderBackend& b) {
  DrawingWith guard(b);
  DrawList list;
  BuildDrawList(list);
  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* x, const Camera* y) {
    bool xt = x->targetTexture != nullptr, yt = y->targetTexture != nullptr;
    if (xt != yt) return xt;
    return x->depth < y->depth;
  });
  bool outputCleared = false;
  for (Camera* cam : cams) DrawCamera(*cam, list, b, outputCleared);
  b.SetTarget(nullptr);
  if (!outputCleared) b.Clear(Color::black());
  float h = static_cast<float>(b.outputHeight());
  Affine2D screenToPixels{1, 0, 0, -1, 0, h};
  Scratch s;
  for (const DrawItem& item : list.items())
    if (item.space == DrawSpace::screen) DrawItemTo(item, screenToPixels, b, s);
  b.EndFrame();
  TextCache::EndFrame();
  ++_framesRendered;
}

void Graphics::RenderCamera(Camera& camera) {
  RenderBackend& b = backend();
  DrawingWith guard(b);
  DrawList list;
  BuildDrawList(list);
  bool outputCleared = true;  // drawing into the output mid-frame keeps what is there
  DrawCamera(camera, list, b, outputCleared);
}

Image Graphics::RenderToImage() {
  RenderFrame(backend());
  return backend().ReadOutput().value_or(Image());
}

bool Graphics::SaveScreenshot(const std::string& path) {
  Image img = RenderToImage();
  if (img.empty() || !img.SavePNG(path)) {
    LogError("Screenshot couldn't be written to " + path);
    return false;
  }
  return true;
}

}  // namespace engine
