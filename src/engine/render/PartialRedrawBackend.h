#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Texture;

namespace engine {

class SdlRenderBackend;

// Keeps the window's picture in a texture of its own and, at the end of a frame, draws again only
// where the frame's triangles differ from the last frame's (each changed draw's old place and new
// one), then copies the picture to the window. On a machine without a GPU the window's drawing is
// paid per pixel, and an idle screen changes in a few small places. A frame that changes most of
// the screen is drawn straight to the window as before. Drawing into render textures passes
// through unchanged.
class PartialRedrawBackend : public RenderBackend {
 public:
  explicit PartialRedrawBackend(SdlRenderBackend& inner);
  ~PartialRedrawBackend() override;
  PartialRedrawBackend(const PartialRedrawBackend&) = delete;
  PartialRedrawBackend& operator=(const PartialRedrawBackend&) = delete;

  // The window's back buffer keeps its pixels from one present to the next (drawing in software
  // on X11): only what changed is copied to it, not the whole picture.
  void SetBackBufferKept(bool kept) { _backBufferKept = kept; }

  // The next frame is drawn whole (the window was uncovered or something else drew into it).
  void Invalidate() { _keptValid = false; }

  // Of the last frame: pixels drawn again, the rectangles they were in, and whether the whole
  // frame was drawn (straight to the window, or into the kept picture from nothing).
  long long redrawnPixels() const { return _redrawnPixels; }
  const std::vector<SDL_Rect>& redrawnRects() const { return _rects; }
  bool drewWhole() const { return _drewWhole; }

  int outputWidth() const override;
  int outputHeight() const override;
  void SetTarget(RenderTexture* target) override;
  void Clear(Color color) override;
  void DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                     std::span<const std::uint32_t> indices, BlendMode blend) override;
  std::optional<Image> ReadOutput() override;
  void EndFrame() override;

  // At most this many separate rectangles are drawn again; more are merged.
  static constexpr size_t MAX_RECTS = 4;
  // A frame that changes at least this share of the screen is drawn straight to the window.
  static constexpr double WHOLE_FRAME_SHARE = 0.5;

 private:
  // One draw into the window, kept until the end of the frame.
  struct Draw {
    std::uint64_t hash = 0;
    SDL_Rect bounds{};  // every pixel it may touch
    bool clear = false;
    bool live = false;  // samples a render texture, whose pixels may change unseen
    Color color;
    TexturePtr texture;
    BlendMode blend = BlendMode::alpha;
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  struct Seen {
    std::uint64_t hash;
    SDL_Rect bounds;
    bool live;
  };
  void FindChanges(int width, int height);
  void Play(const SDL_Rect* clip);
  bool KeepCanvas(int width, int height);

  SdlRenderBackend& _inner;
  bool _intoOutput = true;
  std::vector<Draw> _draws;
  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  std::vector<Seen> _last;  // the last frame's draws, as drawn
  std::unordered_set<std::uint64_t> _targetTextures;  // ids of textures cameras draw into
  std::vector<SDL_Rect> _rects, _unmerged;
  std::vector<SDL_Rect> _copiedBefore;  // the last frame's changed rectangles
  bool _backBufferKept = false;
  SDL_Texture* _canvas = nullptr;
  int _canvasWidth = 0, _canvasHeight = 0;
  int _lastWidth = 0, _lastHeight = 0;  // the last frame's output size
  bool _keptValid = false;  // the canvas holds the last frame's picture
  long long _redrawnPixels = 0;
  bool _drewWhole = false;
};

}  // namespace engine
