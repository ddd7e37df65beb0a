#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws into an RGBA image on the CPU: for headless runs, screenshots and tests.
// Pixel centres are at +0.5; edges follow the top-left rule, so triangles that share an edge
// cover each pixel once. Colours are 8-bit throughout: a blend is within one step of the exact
// one. The output image is made when something is first drawn into it, so a
// headless run that never draws costs no frame memory, whatever its screen size.
// Drawing is queued and done when the picture is needed (a read, a change of target, the end of
// a frame): a big queue is drawn by several threads, each on its own bands of rows, so every
// pixel still sees the triangles in order and the picture is the same as on one thread.
class SoftwareRenderBackend : public RenderBackend {
 public:
  SoftwareRenderBackend(int width = 540, int height = 960);
  ~SoftwareRenderBackend() override;

  void SetOutputSize(int width, int height);
  const Image& output() {
    Flush();
    return Output();
  }
  // Threads that draw a big queue (1: all on the caller's thread; 0: the cores, up to 4, the default).
  void SetThreads(int threads);
  int threads() const { return _threads; }
  // A frame drawn into the output from a clear is compared, triangle by triangle, with the one
  // the output shows, and only the boxes round what changed are drawn again (on by default);
  // the picture is the same as drawn whole. Off: every frame drawn whole.
  void SetRedrawChangesOnly(bool on);
  bool redrawChangesOnly() const { return _changesOnly; }
  // The share of the output's pixels the last drawing of the output drew (1: all of them).
  double lastRedrawnShare() const { return _redrawnShare; }

  // Pixels x0..x1, y0..y1, ends included.
  struct PixelBox {
    int x0, y0, x1, y1;
  };

  int outputWidth() const override { return _width; }
  int outputHeight() const override { return _height; }
  void SetTarget(RenderTexture* target) override;
  void Clear(Color color) override;
  void DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                     std::span<const std::uint32_t> indices, BlendMode blend) override;
  std::optional<Image> ReadOutput() override {
    Flush();
    return Output();
  }
  void EndFrame() override;

 private:
  struct Batch {
    TexturePtr texture;  // kept alive until drawn
    FilterMode filter;
    BlendMode blend;
    bool clear = false;  // a Clear: every pixel set to clearColor
    Color32 clearColor;
    size_t first = 0, end = 0;  // triangles [first, end) of _queued, three vertices each
    bool rowsUniform = false;              // set when drawn, from the texture's info
    const std::uint16_t* runs = nullptr;
  };
  // What the rasteriser knows of a texture's pixels, kept while the texture is drawn.
  struct TextureInfo {
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool rowsUniform = false;
    bool changing = false;  // its pixels have changed since first seen
    std::vector<std::uint16_t> runs;
    unsigned long long firstFrame = 0, lastUsed = 0;
  };
  struct Workers;

  Image& Output();
  Image& Target() { return _target ? *_target : Output(); }
  void Flush();
  void PrepareTextures();
  // What the queue draws, item by item, into _drawing; decides what of the output to draw (into
  // _clips; none: all of it); false when nothing changed.
  void DescribeQueue(int width, int height);
  bool PlanOutput(const Image& dst);
  void DrawBand(Image& dst, int band, int bands);
  void DrawBandIn(Image& dst, int band, int bands, const PixelBox& clip);

  int _width, _height;
  Image _output;
  Image* _target = nullptr;  // a render texture's image; null for the output
  std::vector<Batch> _batches;
  std::vector<Vertex> _queued;
  long long _queuedArea = 0;  // pixels of the queued triangles' bounding boxes, roughly
  int _threads = 1;
  std::unique_ptr<Workers> _workers;
  std::unordered_map<std::uint64_t, TextureInfo> _textureInfo;  // by texture id
  unsigned long long _frame = 0;

  // An item of a picture (a clear or a triangle with its texture and blend) and the pixels it may touch.
  struct Item {
    std::uint64_t hash;
    PixelBox box;
  };
  bool _changesOnly = true;
  bool _pictureKnown = false;    // _picture is what the output shows
  std::vector<Item> _picture;    // in drawing order
  std::vector<Item> _drawing;
  std::vector<PixelBox> _clips;  // where the output's queue is drawn; empty: everywhere
  double _redrawnShare = 1;
  // Kept for the comparison, so a frame allocates nothing once they have grown.
  std::vector<std::pair<std::uint64_t, size_t>> _sorted;
  std::vector<char> _matched;
  std::vector<PixelBox> _changed;
};

}  // namespace engine
