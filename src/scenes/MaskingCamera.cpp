/*
 * Draws the level into a texture by switching a camera on for a single frame. Awake finds or
 * creates the texture under its name, points the camera at it and hands it to the material, then
 * takes the first snapshot. Later section and background events take new ones into the same
 * texture, so holders of it need no update.
 */
#include "scenes/MaskingCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "level/LevelSection.h"
#include "scenes/CameraManager.h"
#include "scenes/SceneHooks.h"

using namespace engine;

// The static flag lets only the first call subscribe, however many cameras wake. Clearing the map
// on an engine reset makes later cameras create fresh textures.
void MaskingCamera::EnsureResetHook() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine::onReset.Subscribe([] { _renderTextures.clear(); });
}

RenderTexturePtr MaskingCamera::GetRenderTexture(const std::string& name) {
  auto it = _renderTextures.find(name);
  return it == _renderTextures.end() ? nullptr : it->second;
}

void MaskingCamera::Awake() {
  EnsureResetHook();
  Camera* own = GetComponent<Camera>();
  _maskingCam = Ref<Camera>(own);
  // A camera must not copy its size from itself, so it is ruled out both as the manager's camera
  // and as the main one.
  Camera* mainCam = CameraManager::instance ? CameraManager::instance->cam.Get() : nullptr;
  if (!mainCam || mainCam == own) mainCam = Camera::main();
  if (mainCam == own) mainCam = nullptr;
  if (own && mainCam) own->orthographicSize = mainCam->orthographicSize;

  // The first camera with a name fixes the texture's size; later ones reuse it unchanged. With
  // neither a main camera nor a template the size is 1 by 1.
  _renderTexture = GetRenderTexture(renderTextureName);
  if (!_renderTexture) {
    int w = mainCam ? mainCam->pixelWidth() : (renderTextureDescriptor ? renderTextureDescriptor->width() : 1);
    int h = mainCam ? mainCam->pixelHeight() : (renderTextureDescriptor ? renderTextureDescriptor->height() : 1);
    _renderTexture = RenderTexture::Create(w, h, renderTextureName);
    _renderTextures[renderTextureName] = _renderTexture;
  }
  if (own) {
    own->targetTexture = _renderTexture;
    own->SetEnabled(false);
  }
  if (applyMaterial) applyMaterial->SetTexture(textureName, _renderTexture);

  TakeSnapshot();
  _sectionLoaded = Subscription(LevelSection::OnSectionLoaded, [this] { TakeSnapshot(); });
  _sectionChange = Subscription(LevelSection::OnSectionChange, [this] { TakeSnapshot(); });
  _backgroundChange = Subscription(SceneHooks::OnBackgroundChange, [this] { TakeSnapshot(); });
}

void MaskingCamera::OnDestroy() {
  _sectionLoaded.Reset();
  _sectionChange.Reset();
  _backgroundChange.Reset();
}

void MaskingCamera::TakeSnapshot() {
  if (!gameObject().activeInHierarchy()) return;
  // An older sequence left running would switch the camera off before the new snapshot's frame was
  // over.
  _snapshot.Stop();
  _snapshot = StartSequence(SnapshotCr());
}

Sequence MaskingCamera::SnapshotCr() {
  Camera* cam = _maskingCam.Get();
  if (!cam) co_return;
  cam->SetEnabled(true);
  co_await NextFrame{};
  // Looked up again because the camera may have been destroyed during the wait.
  if (Camera* c = _maskingCam.Get()) c->SetEnabled(false);
}
