#include "engine/render/PartialRedrawBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SdlRenderBackend.h"

namespace engine {

namespace {

class Hash {
 public:
  void Mix(std::uint64_t w) {
    _h = (_h ^ w) * 0x9E3779B97F4A7C15ull;
    _h ^= _h >> 29;
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(bits);
  }
  void Colour(const Color& c) {
    Float(c.r);
    Float(c.g);
    Float(c.b);
    Float(c.a);
  }
  std::uint64_t value() const { return _h; }

 private:
  std::uint64_t _h = 0xcbf29ce484222325ull;
};

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Rectangles that overlap are merged, as a pixel must be drawn once: drawing it again would blend
// its translucent draws twice. Past `most` the two that cost least together are merged. Taken
// one at a time, so that many small changes stay a few rectangles round their clusters.
void MergeRects(std::vector<SDL_Rect>& rects, std::vector<SDL_Rect>& in, size_t most) {
  if (rects.size() <= 1) return;
  in.swap(rects);
  rects.clear();
  for (const SDL_Rect& next : in) {
    rects.push_back(next);
    for (;;) {
      size_t bi = 0, bj = 0;
      bool found = false;
      for (size_t i = 0; i < rects.size() && !found; ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          if (SDL_HasIntersection(&rects[i], &rects[j])) {
            bi = i, bj = j, found = true;
            break;
          }
      if (!found && rects.size() > most) {
        long long bestCost = 0;
        for (size_t i = 0; i < rects.size(); ++i)
          for (size_t j = i + 1; j < rects.size(); ++j) {
            long long cost = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
            if (!found || cost < bestCost) bi = i, bj = j, bestCost = cost, found = true;
          }
      }
      if (!found) break;
      rects[bi] = Union(rects[bi], rects[bj]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
  }
}

}  // namespace

PartialRedrawBackend::PartialRedrawBackend(SdlRenderBackend& inner) : _inner(inner) {}

PartialRedrawBackend::~PartialRedrawBackend() {
  if (_canvas) SDL_DestroyTexture(_canvas);
}

int PartialRedrawBackend::outputWidth() const { return _inner.outputWidth(); }
int PartialRedrawBackend::outputHeight() const { return _inner.outputHeight(); }

void PartialRedrawBackend::SetTarget(RenderTexture* target) {
  _intoOutput = target == nullptr;
  if (target) _targetTextures.insert(target->texture()->id());
  _inner.SetTarget(target);
}

void PartialRedrawBackend::Clear(Color color) {
  if (!_intoOutput) {
    _inner.Clear(color);
    return;
  }
  Draw& d = _draws.emplace_back();
  d.clear = true;
  d.color = color;
  d.bounds = {0, 0, outputWidth(), outputHeight()};
  Hash h;
  h.Mix(1);
  h.Colour(color);
  d.hash = h.value();
}

void PartialRedrawBackend::DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                                         std::span<const std::uint32_t> indices, BlendMode blend) {
  if (!_intoOutput) {
    _inner.DrawTriangles(texture, vertices, indices, blend);
    return;
  }
  if (vertices.empty()) return;
  Draw& d = _draws.emplace_back();
  d.texture = texture;
  d.blend = blend;
  d.firstVertex = _vertices.size();
  d.vertexCount = vertices.size();
  d.firstIndex = _indices.size();
  d.indexCount = indices.size();
  _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
  _indices.insert(_indices.end(), indices.begin(), indices.end());
  d.live = texture && _targetTextures.count(texture->id()) > 0;
  Hash h;
  h.Mix(2);
  h.Mix(texture ? texture->id() : 0);
  h.Mix(texture ? texture->version() : 0);
  h.Mix(texture ? static_cast<std::uint64_t>(texture->filterMode) : 0);
  h.Mix(static_cast<std::uint64_t>(blend));
  h.Mix(vertices.size());
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const Vertex& v : vertices) {
    h.Float(v.position.x);
    h.Float(v.position.y);
    h.Float(v.uv.x);
    h.Float(v.uv.y);
    h.Colour(v.color);
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  h.Mix(indices.size());
  for (std::uint32_t i : indices) h.Mix(i);
  d.hash = h.value();
  // A pixel out of the vertices' box is never touched; one pixel more for rounding.
  const float limit = 1e6f;
  if (!(x0 > -limit && x1 < limit && y0 > -limit && y1 < limit)) {
    d.bounds = {0, 0, outputWidth(), outputHeight()};
  } else {
    int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    d.bounds = {left, top, right - left, bottom - top};
  }
}

std::optional<Image> PartialRedrawBackend::ReadOutput() { return _inner.ReadOutput(); }

void PartialRedrawBackend::FindChanges(int width, int height) {
  _rects.clear();
  const SDL_Rect screen{0, 0, width, height};
  if (width != _lastWidth || height != _lastHeight) {
    _rects.push_back(screen);
    return;
  }
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect on;
    if (SDL_IntersectRect(&r, &screen, &on)) _rects.push_back(on);
  };
  // The two lists are walked side by side; a draw that came or went (a particle born, one gone)
  // is stepped over by looking a few draws ahead, so that the rest still pair up. A pixel that no
  // unpaired or changed draw touches sees the same draws in the same order as before.
  constexpr size_t LOOK_AHEAD = 8;
  auto same = [&](size_t i, size_t j) {
    return _last[i].hash == _draws[j].hash && !_last[i].live && !_draws[j].live;
  };
  size_t i = 0, j = 0;
  while (i < _last.size() && j < _draws.size()) {
    if (same(i, j)) {
      ++i, ++j;
      continue;
    }
    size_t gone = 0, came = 0;
    for (size_t k = 1; k <= LOOK_AHEAD && !gone && !came; ++k) {
      if (i + k < _last.size() && same(i + k, j)) gone = k;
      else if (j + k < _draws.size() && same(i, j + k)) came = k;
    }
    if (gone) {
      for (; gone > 0; --gone) add(_last[i++].bounds);
    } else if (came) {
      for (; came > 0; --came) add(_draws[j++].bounds);
    } else {
      add(_last[i++].bounds);
      add(_draws[j++].bounds);
    }
  }
  for (; i < _last.size(); ++i) add(_last[i].bounds);
  for (; j < _draws.size(); ++j) add(_draws[j].bounds);
  MergeRects(_rects, _unmerged, MAX_RECTS);
}

void PartialRedrawBackend::Play(const SDL_Rect* clip) {
  SDL_Renderer* renderer = _inner.renderer();
  for (const Draw& d : _draws) {
    if (clip && !SDL_HasIntersection(&d.bounds, clip)) continue;
    if (d.clear) {
      if (!clip) {
        _inner.Clear(d.color);
        continue;
      }
      // A clear ignores the clip rectangle: the clip's pixels are set instead.
      Color32 c = Color32::From(d.color);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer, clip);
      continue;
    }
    _inner.DrawTriangles(d.texture, std::span<const Vertex>(_vertices.data() + d.firstVertex, d.vertexCount),
                         std::span<const std::uint32_t>(_indices.data() + d.firstIndex, d.indexCount), d.blend);
  }
}

bool PartialRedrawBackend::KeepCanvas(int width, int height) {
  if (_canvas && _canvasWidth == width && _canvasHeight == height) return true;
  if (_canvas) SDL_DestroyTexture(_canvas);
  _keptValid = false;
  _canvas = SDL_CreateTexture(_inner.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!_canvas) return false;
  _canvasWidth = width;
  _canvasHeight = height;
  SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_canvas, SDL_ScaleModeNearest);
  return true;
}

void PartialRedrawBackend::EndFrame() {
  SDL_Renderer* renderer = _inner.renderer();
  _inner.SetTarget(nullptr);
  const int width = _inner.outputWidth(), height = _inner.outputHeight();
  FindChanges(width, height);
  long long changed = 0;
  for (const SDL_Rect& r : _rects) changed += Area(r);
  const long long screen = static_cast<long long>(width) * height;
  _drewWhole = true;
  _redrawnPixels = screen;
  if (static_cast<double>(changed) >= WHOLE_FRAME_SHARE * static_cast<double>(screen) ||
      !KeepCanvas(width, height)) {
    // Most of it changed: drawn to the window directly, and the kept picture is out of date.
    Play(nullptr);
    _keptValid = false;
    _rects.assign(1, SDL_Rect{0, 0, width, height});
  } else {
    SDL_SetRenderTarget(renderer, _canvas);
    if (!_keptValid) {
      Play(nullptr);
      _rects.assign(1, SDL_Rect{0, 0, width, height});
    } else {
      _drewWhole = false;
      _redrawnPixels = changed;
      for (const SDL_Rect& r : _rects) {
        SDL_RenderSetClipRect(renderer, &r);
        Play(&r);
      }
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    if (_backBufferKept && !_drewWhole) {
      // The window still shows the frame before: the last two frames' changes bring it up to
      // date, whether the buffer drawn into is the last one shown or the one before it.
      for (const SDL_Rect& r : _rects) SDL_RenderCopy(renderer, _canvas, &r, &r);
      for (const SDL_Rect& r : _copiedBefore) SDL_RenderCopy(renderer, _canvas, &r, &r);
    } else {
      SDL_RenderCopy(renderer, _canvas, nullptr, nullptr);
    }
    _keptValid = true;
  }
  _copiedBefore = _rects;
  _lastWidth = width;
  _lastHeight = height;
  _last.clear();
  for (const Draw& d : _draws) _last.push_back({d.hash, d.bounds, d.live});
  _draws.clear();  // lets go of the textures before the back end releases the unused ones
  _vertices.clear();
  _indices.clear();
  _inner.EndFrame();
}

}  // namespace engine
