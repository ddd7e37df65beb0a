/*
 * Turns the live renderers into pictures. BuildDrawList collects their items into a sorted list,
 * the cameras draw the world items into their targets, and the screen items go over the output
 * last. Each item is brought to target pixels in scratch buffers, culled and clipped where it asks
 * for it, and handed to the back end as triangles. RenderFrameIfChanged first hashes the list and
 * cameras and skips the drawing when the hash equals that of its last picture. While a draw runs,
 * g_drawing names its back end, from which cameras take the output size.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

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

// Sets g_drawing for a scope and puts the previous value back, so a camera rendered from inside a
// frame doesn't disturb the outer one.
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
  // The determinant is the area scale, so its root is the length scale; fabs is needed because the
  // y flip makes it negative. At 100 pixels per unit it is -10000, giving 100, and with 10 points
  // per unit pixelsPerPoint is 10.
  float pixelsPerUnit = std::sqrt(std::fabs(localToPixels.determinant()));
  float pixelsPerPoint = pixelsPerUnit / block.pointsPerUnit;
  // Written as a negation so that NaN is refused along with zero.
  if (!(pixelsPerPoint > 0)) return false;
  auto image = TextCache::Get(block, pixelsPerPoint);
  if (!image || !image->texture) return false;
  texture = image->texture;
  // Local units per picture pixel at this view's exact scale, so the picture lands pixel for pixel.
  float k = 1.0f / (pixelsPerPoint * block.pointsPerUnit);
  // The box's top-left corner relative to its pivot: a 4 by 2 box with pivot (0.5, 0.5) has left
  // -2 and top 1. The picture's offset runs downwards from there, hence the subtraction for y0.
  float left = -block.boxPivot.x * block.boxSize.x, top = (1 - block.boxPivot.y) * block.boxSize.y;
  float x0 = left + image->offset.x * k, x1 = x0 + image->width * k;
  float y0 = top - image->offset.y * k, y1 = y0 - image->height * k;
  Vector2 p[4] = {localToPixels.Apply({x0, y0}), localToPixels.Apply({x1, y0}), localToPixels.Apply({x1, y1}),
                  localToPixels.Apply({x0, y1})};
  // Unturned text lands on whole pixels so it stays as crisp as it was rasterised.
  if (std::fabs(localToPixels.b) < 1e-4f && std::fabs(localToPixels.c) < 1e-4f) {
    Vector2 snap{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
    // All corners move by the same amount, which keeps the quad's size and so the one-to-one match
    // with the picture's pixels.
    for (auto& q : p) q += snap;
  }
  // Only the alpha of the style's colour is applied here; white leaves the picture's own colours
  // as they are.
  Color tint{1, 1, 1, block.style.color.a};
  s.vertices = {{p[0], {0, 0}, tint}, {p[1], {1, 0}, tint}, {p[2], {1, 1}, tint}, {p[3], {0, 1}, tint}};
  s.indices = {0, 1, 2, 0, 2, 3};
  return true;
}

// Keeps the triangles facing the viewer: counter-clockwise as seen in the world (y up), which is
// clockwise in target pixels (y down).
void CullBackFaces(Scratch& s) {
  // Compacts the indices in place. kept never passes t, so no index is overwritten before it is
  // read.
  size_t kept = 0;
  for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
    Vector2 a = s.vertices[s.indices[t]].position, b = s.vertices[s.indices[t + 1]].position,
            c = s.vertices[s.indices[t + 2]].position;
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // World triangle (0, 0), (1, 0), (0, 1) becomes (0, 0), (1, 0), (0, -1) with y down, whose
    // cross is -1, so it stays. Triangles without area have cross 0 and go.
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
    // A depth array shorter than the vertices leaves the rest at z 0.
    float z = i < item.depth.size() ? item.depth[i] : 0.0f;
    Vector2 p = item.vertices[i].position;
    // For a vertex behind the near plane the position stays unprojected, which does no harm as the
    // loop below skips the triangles using it.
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

// Fills the scratch vertices and indices by one of three routes: text as a quad, vertices with
// depths through a perspective camera, or the rest through toPixels. Culling and clipping then
// work on the scratch alone. On the last route the indices may stay empty, which still means a
// plain triangle list to ClipTriangles and the back end.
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
    // CullBackFaces works on indices, so a plain list needs them written out; left empty, it would
    // look as if all had been culled.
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
  // A camera that clears nothing keeps what earlier ones drew, but the first to reach the output
  // still clears it to black, so the previous frame doesn't show through. A target texture is then
  // left as it was.
  if (cam.clearFlags == CameraClearFlags::solidColor)
    b.Clear(cam.backgroundColor);
  else if (!rt && !outputCleared)
    b.Clear(Color::black());
  if (!rt) outputCleared = true;
  Affine2D toPixels = cam.WorldToPixelMatrix();
  Scratch s;
  for (const DrawItem& item : list.items()) {
    if (item.space != DrawSpace::world) continue;
    // The & 31 keeps the shift within the mask's 32 bits. An object on layer 3 tests bit value 8.
    if (!(cam.cullingMask & (1u << (item.objectLayer & 31)))) continue;
    DrawItemTo(item, toPixels, b, s, cam.orthographic ? nullptr : &cam);
  }
  if (rt) rt->NotifyRendered();
  b.SetTarget(nullptr);
}

// A 64-bit fingerprint of everything a frame is drawn from.
class FrameHash {
 public:
  // Takes eight bytes at a time, then the remaining 0 to 7 with their count in the top byte, so
  // that runs of two and of three zero bytes hash differently.
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
      std::uint64_t w;
      // memcpy, since p need not be aligned for a 64-bit read.
      std::memcpy(&w, p, 8);
      Mix(w);
    }
    std::uint64_t tail = 0;
    if (n > 0) std::memcpy(&tail, p, n);  // an empty run may come with no pointer at all
    Mix(tail ^ (static_cast<std::uint64_t>(n) << 56));
  }
  template <class T>
  void Value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Hashes the raw bytes, so padding would bring in unset values; pass scalars and split structs
    // into their fields.
    Bytes(&v, sizeof v);
  }
  void Floats(std::initializer_list<float> values) {
    for (float f : values) Value(f);
  }
  void Matrix(const Affine2D& m) { Floats({m.a, m.b, m.c, m.d, m.tx, m.ty}); }
  void Colour(const Color& c) { Floats({c.r, c.g, c.b, c.a}); }
  std::uint64_t value() const { return _h; }

 private:
  void Mix(std::uint64_t w) {
    // The multiplication carries changes upwards and the shift below brings them back down. Each
    // step builds on the last, so order matters.
    _h = (_h ^ w) * 0x9E3779B97F4A7C15ull;
    _h ^= _h >> 29;
  }
  std::uint64_t _h = 0xcbf29ce484222325ull;
};

// Whatever affects the picture has to be hashed here, or RenderFrameIfChanged would skip a visible
// change. A new field in DrawItem, TextBlock or Camera that alters drawing needs a line too.
std::uint64_t Fingerprint(const DrawList& list, const std::vector<Camera*>& cams, const RenderBackend& b) {
  FrameHash h;
  h.Value(b.outputWidth());
  h.Value(b.outputHeight());
  for (const Camera* cam : cams) {
    h.Value(cam);
    h.Value(cam->orthographic);
    h.Value(cam->clearFlags);
    h.Value(cam->cullingMask);
    h.Value(cam->targetTexture.get());
    h.Floats({cam->depth, cam->orthographicSize, cam->fieldOfView()});
    h.Colour(cam->backgroundColor);
    h.Matrix(cam->WorldToPixelMatrixAt(0));
    // Under perspective the scale depends on z, so one plane doesn't describe the view.
    if (!cam->orthographic) h.Matrix(cam->WorldToPixelMatrixAt(1));
  }
  for (const DrawItem& item : list.items()) {
    h.Value(item.sortingLayer);
    h.Value(item.sortingOrder);
    h.Value(item.objectLayer);
    h.Value(item.space);
    h.Value(item.blend);
    h.Value(item.clipAway);
    h.Value(item.cullBackFaces);
    const Texture* t = item.texture.get();
    // The pixels themselves aren't hashed: rewriting a texture counts as a change only when its
    // version() differs.
    h.Value(t ? t->id() : 0);
    h.Value(t ? t->version() : 0);
    h.Value(t ? t->filterMode : FilterMode::point);
    // Lengths go in ahead of the data, so values can't slip from one array to the next and give
    // the same hash.
    h.Value(item.vertices.size());
    for (const Vertex& v : item.vertices) {
      h.Floats({v.position.x, v.position.y, v.uv.x, v.uv.y});
      h.Colour(v.color);
    }
    h.Value(item.indices.size());
    h.Bytes(item.indices.data(), item.indices.size() * sizeof(std::uint32_t));
    h.Value(item.clip.size());
    for (const Vector2& c : item.clip) h.Floats({c.x, c.y});
    h.Value(item.depth.size());
    h.Bytes(item.depth.data(), item.depth.size() * sizeof(float));
    // Hashed by content, not by pointer, so an equal block made anew each frame doesn't force a
    // redraw.
    if (const TextBlock* text = item.text.get()) {
      h.Value(text->text.size());
      h.Bytes(text->text.data(), text->text.size());
      const TextStyle& st = text->style;
      h.Value(st.font.size());
      h.Bytes(st.font.data(), st.font.size());
      h.Floats({st.fontSize, st.lineSpacing, text->boxSize.x, text->boxSize.y, text->boxPivot.x, text->boxPivot.y,
                text->pointsPerUnit});
      h.Colour(st.color);
      h.Value(st.bold);
      h.Value(st.horizontal);
      h.Value(st.vertical);
      h.Value(st.wrap);
      h.Value(st.richText);
      h.Matrix(text->toWorld);
    } else {
      h.Value(0);
    }
  }
  return h.value();
}

std::vector<Camera*> SortedCameras() {
  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* x, const Camera* y) {
    bool xt = x->targetTexture != nullptr, yt = y->targetTexture != nullptr;
    // Cameras with a target texture come first, so those drawing to the output can show that
    // texture in the same frame.
    if (xt != yt) return xt;
    return x->depth < y->depth;
  });
  return cams;
}

// Cameras into their targets and the output, then the screen items over them.
void DrawFrame(RenderBackend& b, const DrawList& list, const std::vector<Camera*>& cams) {
  bool outputCleared = false;
  for (Camera* cam : cams) DrawCamera(*cam, list, b, outputCleared);
  b.SetTarget(nullptr);
  // With no camera on the output, the screen items still need a fresh background.
  if (!outputCleared) b.Clear(Color::black());
  float h = static_cast<float>(b.outputHeight());
  // Screen y runs up and pixel y down: at height 960, y 0 maps to 960 and y 960 to 0.
  Affine2D screenToPixels{1, 0, 0, -1, 0, h};
  Scratch s;
  for (const DrawItem& item : list.items())
    if (item.space == DrawSpace::screen) DrawItemTo(item, screenToPixels, b, s);
  b.EndFrame();
  // Comes after the last item, once all text of the frame has asked the cache for its picture.
  TextCache::EndFrame();
}

std::uint64_t g_lastDrawn = 0;  // fingerprint of the last frame RenderFrameIfChanged drew
bool g_anyDrawn = false;

}  // namespace

// Keeps the pointer without owning it, so the back end must outlive its use here; null goes back
// to the built-in one.
void Graphics::SetBackend(RenderBackend* backend) { g_backend = backend; }

RenderBackend& Graphics::backend() { return g_backend ? *g_backend : BuiltIn(); }

// Resizes the built-in back end even while another one is set.
void Graphics::SetOutputSize(int width, int height) { BuiltIn().SetOutputSize(width, height); }

// During a draw this answers for the back end being drawn to, which may differ from backend() when
// RenderFrame was given another one.
int Graphics::outputWidth() { return (g_drawing ? *g_drawing : backend()).outputWidth(); }
int Graphics::outputHeight() { return (g_drawing ? *g_drawing : backend()).outputHeight(); }

void Graphics::BuildDrawList(DrawList& list) {
  // A copy, as a renderer may make or destroy others; kept so that a frame allocates nothing
  // (a nested build, a camera rendered from inside a draw, takes its own).
  static std::vector<Renderer*> kept;
  static bool inUse = false;
  std::vector<Renderer*> nested;
  // An inner call must not overwrite kept while the outer loop is walking it. Only the outer call
  // clears inUse again.
  std::vector<Renderer*>& renderers = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  renderers = Renderer::live();
  for (Renderer* r : renderers)
    if (r->isActiveAndEnabled() && !r->isDestroyPending()) r->Submit(list);
  if (outer) inUse = false;
  // Raised before sorting, so items added by listeners are ordered along with the renderers' own.
  onBuildDrawList.Raise(list);
  list.Sort();
}

void Graphics::RenderFrame() { RenderFrame(backend()); }

void Graphics::RenderFrame(RenderBackend& b) {
  // Set before the list is built, so code that asks for the output size while submitting gets this
  // back end's.
  DrawingWith guard(b);
  DrawList list;
  BuildDrawList(list);
  DrawFrame(b, list, SortedCameras());
  g_anyDrawn = false;  // drawn outside RenderFrameIfChanged: its last picture is gone
  ++_framesRendered;
}

bool Graphics::RenderFrameIfChanged(RenderBackend& b, bool force) {
  DrawingWith guard(b);
  DrawList list;
  BuildDrawList(list);
  std::vector<Camera*> cams = SortedCameras();
  const std::uint64_t print = Fingerprint(list, cams, b);
  // The list is built and hashed on each call; a match saves the drawing alone. False tells the
  // caller the output still holds the last picture.
  if (!force && g_anyDrawn && print == g_lastDrawn) return false;
  DrawFrame(b, list, cams);
  g_lastDrawn = print;
  g_anyDrawn = true;
  ++_framesRendered;
  return true;
}

// Builds a list of its own and draws one camera. Screen items, EndFrame and the frame count are
// left to whole frames.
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
  // A back end that returns no picture gives an empty image, which SaveScreenshot reports as a
  // failure.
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
