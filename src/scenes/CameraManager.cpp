#include "scenes/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "bubble/Bubble.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/ui/WideScreenToggle.h"
#include "scenes/SceneHooks.h"

using namespace engine;

void CameraManager::Awake() {
  instance = this;
  if (!cam) cam = Ref<Camera>(GetComponent<Camera>());
  ui::WideScreenToggle::widescreenAspect = widescreenAspect;
  FitWidth();
  _afterFrame = Engine::afterFrame.Subscribe([this] {
    if (_screenshotOrdered) WriteScreenshot();
  });
}

void CameraManager::OnDestroy() {
  Engine::afterFrame.Unsubscribe(_afterFrame);
  if (instance == this) instance = nullptr;
}

void CameraManager::SetOrthographicSize(float size) {
  if (Camera* c = cam.Get()) c->orthographicSize = size;
}

// Refitted whenever the screen's shape, the level or the band its controls take changes; a size set
// from outside stays until then.
void CameraManager::FitWidth() {
  Camera* c = cam.Get();
  if (!c) return;
  float aspect = c->aspect();
  if (aspect <= 0) return;
  std::optional<Rect> area = SceneHooks::levelArea ? SceneHooks::levelArea() : std::nullopt;
  float inset = SceneHooks::levelTopInset ? SceneHooks::levelTopInset() : 0;
  float size = FittedSize(sizeWidth, minHeight, aspect, area, inset);
  if (aspect == _aspect && size == _fittedSize) return;
  c->orthographicSize = size;
  _aspect = aspect;
  _fittedSize = size;
}

float CameraManager::FittedSize(float sizeWidth, float minHeight, float aspect, std::optional<Rect> area,
                                float topInsetShare) {
  float size = std::max(sizeWidth / aspect, minHeight);
  if (!area || topInsetShare <= 0 || topInsetShare >= MAX_TOP_INSET_SHARE) return size;
  // A level that fits, or nearly fits, is shown whole below the controls, so the goal is not hidden
  // under them at the start; a much taller level scrolls.
  float whole = area->height / (2 * (1 - topInsetShare));
  if (whole > size * MAX_ZOOM_OUT_TO_FIT) return size;
  return std::max(size, whole);
}

float CameraManager::TopInsetWorld() const {
  Camera* c = cam.Get();
  float share = SceneHooks::levelTopInset ? SceneHooks::levelTopInset() : 0;
  if (!c || share <= 0 || share >= MAX_TOP_INSET_SHARE) return 0;
  return share * c->viewSize().y;
}

void CameraManager::Update() { FitWidth(); }

void CameraManager::LateUpdate() {
  if (doLockToBubble) Follow();
}

void CameraManager::Follow() {
  Bubble* bubble = Bubble::instance;
  Camera* c = cam.Get();
  if (!bubble || !c || bubble->isWinning()) return;
  Vector2 target;
  if (bubble->isDead()) {
    std::optional<Vector2> start = SceneHooks::startPosition ? SceneHooks::startPosition() : std::nullopt;
    if (!start) return;
    target = *start;
  } else {
    target = bubble->position();
  }
  Transform& t = c->transform();
  Vector3 p = t.position();
  Vector2 next = Vector2::Lerp({p.x, p.y}, target, std::min(FOLLOW_SPEED * Time::deltaTime, 1.0f));
  if (std::optional<Rect> area = SceneHooks::levelArea ? SceneHooks::levelArea() : std::nullopt)
    next = KeepViewInside(next, c->viewSize(), *area, TopInsetWorld());
  t.SetPosition({next.x, next.y, p.z});
}

// Following the bubble alone would show the void beside an 11-cell level on every shot sideways:
// the view stays on the level, centred on an axis where the level is smaller than the view.
Vector2 CameraManager::KeepViewInside(Vector2 centre, Vector2 view, Rect area, float topInset) {
  auto axis = [](float c, float half, float lo, float size) {
    if (size <= 2 * half) return lo + size / 2;
    return std::clamp(c, lo + half, lo + size - half);
  };
  // Vertically the free part of the view is what counts; the camera sits half the band above it.
  float inset = std::clamp(topInset, 0.0f, view.y);
  float free = axis(centre.y - inset / 2, (view.y - inset) / 2, area.y, area.height);
  return {axis(centre.x, view.x / 2, area.x, area.width), free + inset / 2};
}

void CameraManager::OrderScreenshot(const std::string& filepath, Rect screenshotRect) {
  _screenshotFilePath = filepath;
  _screenshotRect = screenshotRect;
  _screenshotOrdered = true;
}

void CameraManager::WriteScreenshot() {
  _screenshotOrdered = false;
  Image frame = Graphics::RenderToImage();
  int w = static_cast<int>(std::lround(_screenshotRect.width));
  int h = static_cast<int>(std::lround(_screenshotRect.height));
  if (frame.empty() || w <= 0 || h <= 0) {
    LogError("Screenshot couldn't be taken", this);
    return;
  }
  // The rectangle is in screen pixels from the bottom-left; image rows run from the top.
  int x0 = static_cast<int>(std::lround(_screenshotRect.x));
  int top = frame.height() - static_cast<int>(std::lround(_screenshotRect.y)) - h;
  Image shot(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shot.SetPixel(x, y, frame.GetPixel(x0 + x, top + y));
  std::filesystem::path path(_screenshotFilePath);
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  bool written = shot.SavePNG(temp.string());
  if (written) {
    std::filesystem::rename(temp, path, ec);
    written = !ec;
  }
  if (!written) {
    std::filesystem::remove(temp, ec);
    LogError("Screenshot couldn't be written to " + _screenshotFilePath, this);
  }
}
