/*
 * Draws triangles through an SDL renderer, caching SDL textures by engine texture id in _textures.
 * DrawTriangles gets its texture from Upload, which creates or refreshes the cached copy when size
 * or version differ, while SetTarget makes the entries that are drawn into. EndFrame destroys
 * entries whose owner has gone, so their memory comes back only when it is called. The destructor
 * destroys what is left, so the renderer must outlive this object unless ReleaseAll ran first.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
SDL_BlendMode ToSdl(BlendMode b) { return b == BlendMode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : _renderer(renderer) {}

SdlRenderBackend::~SdlRenderBackend() { ReleaseAll(); }

void SdlRenderBackend::ReleaseAll() {
  for (auto& [id, e] : _textures)
    if (e.texture) SDL_DestroyTexture(e.texture);
  // Emptying the map means a later call, such as the destructor's, destroys nothing twice.
  _textures.clear();
}

int SdlRenderBackend::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int SdlRenderBackend::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

void SdlRenderBackend::SetTarget(RenderTexture* target) {
  _discarding = false;
  if (!target) {
    SDL_SetRenderTarget(_renderer, nullptr);
    return;
  }
  const TexturePtr& t = target->texture();
  Entry& e = _textures[t->id()];
  // A texture uploaded earlier as static can't be a render target, so it is replaced here, as is
  // one of another size.
  if (!e.texture || !e.target || e.width != t->width() || e.height != t->height()) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = {};
    e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, t->width(), t->height());
    if (!e.texture) {
      if (!_reportedTargetFailure)
        LogError("A render texture couldn't be created; cameras drawing into one draw nothing");
      _reportedTargetFailure = true;
      // Drops the empty entry that the lookup above inserted, so the next SetTarget tries again.
      _textures.erase(t->id());
      _discarding = true;  // not into the output instead
      return;
    }
    e.owner = t;
    e.target = true;
    e.width = t->width();
    e.height = t->height();
  }
  e.version = t->version();
  SDL_SetTextureScaleMode(e.texture, t->filterMode == FilterMode::point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderTarget(_renderer, e.texture);
}

void SdlRenderBackend::Clear(Color color) {
  // After a failed SetTarget SDL still has its earlier target, which this clear would otherwise
  // wipe.
  if (_discarding) return;
  Color32 c = Color32::From(color);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(_renderer);
}

SDL_Texture* SdlRenderBackend::Upload(const TexturePtr& texture) {
  if (!texture || texture->image().empty()) return nullptr;
  auto it = _textures.find(texture->id());
  // Comes before the version test: uploading the CPU image would overwrite what was drawn on the
  // GPU.
  if (it != _textures.end() && it->second.target) return it->second.texture;
  if (it != _textures.end() && it->second.version == texture->version()) {
    // The filter mode is no part of the version test, so it is applied on a cache hit too.
    SDL_SetTextureScaleMode(it->second.texture,
                            texture->filterMode == FilterMode::point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return it->second.texture;
  }
  Entry& e = _textures[texture->id()];
  const Image& img = texture->image();
  // A new version at the same size keeps the SDL texture and only replaces its pixels below.
  if (!e.texture || e.width != img.width() || e.height != img.height()) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
    if (!e.texture) {
      LogError("A texture couldn't be uploaded for drawing");
      _textures.erase(texture->id());
      return nullptr;
    }
    e.width = img.width();
    e.height = img.height();
  }
  // The pitch is in bytes, four per RGBA pixel: a 64-pixel row is 256.
  SDL_UpdateTexture(e.texture, nullptr, img.data(), img.width() * 4);
  e.owner = texture;
  e.version = texture->version();
  SDL_SetTextureScaleMode(e.texture,
                          texture->filterMode == FilterMode::point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return e.texture;
}

void SdlRenderBackend::DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                                     std::span<const std::uint32_t> indices, BlendMode blend) {
  if (vertices.empty() || _discarding) return;
  // Null for no texture or an empty image; the triangles then show their vertex colours alone.
  SDL_Texture* tex = Upload(texture);
  size_t n = vertices.size();
  _xy.resize(n * 2);
  _uv.resize(n * 2);
  std::vector<SDL_Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = vertices[i];
    _xy[i * 2] = v.position.x;
    _xy[i * 2 + 1] = v.position.y;
    _uv[i * 2] = v.uv.x;
    _uv[i * 2 + 1] = v.uv.y;
    Color32 c = Color32::From(v.color);
    colors[i] = {c.r, c.g, c.b, c.a};
  }
  _indices.assign(indices.begin(), indices.end());
  SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
  // SDL takes the blend mode from the texture when there is one and from the renderer otherwise,
  // so both are set.
  if (tex) SDL_SetTextureBlendMode(tex, ToSdl(blend));
  // Strides are in bytes. With null indices SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometryRaw(_renderer, tex, _xy.data(), sizeof(float) * 2, colors.data(), sizeof(SDL_Color),
                        tex ? _uv.data() : nullptr, sizeof(float) * 2, static_cast<int>(n),
                        _indices.empty() ? nullptr : _indices.data(), static_cast<int>(_indices.size()), sizeof(int));
}

std::optional<Image> SdlRenderBackend::ReadOutput() {
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  // Must come before the size queries, because SDL reports the size of the bound target, and the
  // read takes its pixels from there too.
  SDL_SetRenderTarget(_renderer, nullptr);
  int w = outputWidth(), h = outputHeight();
  std::optional<Image> result;
  if (w > 0 && h > 0) {
    Image img(w, h);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4) == 0)
      result = std::move(img);
  }
  SDL_SetRenderTarget(_renderer, previous);
  return result;
}

void SdlRenderBackend::EndFrame() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // The cache holds only weak references, so it never keeps an engine texture alive.
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
