/*
 * Covers the screen with pooled blobs that grow over one another from this object's position.
 * EffectCr paces the spawns, SpawnBlob starts a growth tween for each, and the tween's completion
 * calls HandleBlobGrown, which hands the colour to the background and returns covered blobs to the
 * pool. Update runs beside the sequence and spawns speed lines while _isZooming holds, both
 * reading the same _timer through Progress().
 */
#include "scenes/TransitionZoomEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "level/SimplePool.h"
#include "scenes/SceneHooks.h"

using namespace engine;

SequenceHandle TransitionZoomEffect::StartZoomEffect() { return StartSequence(EffectCr()); }

Color TransitionZoomEffect::KeyColor(const std::string& key, Color fallback) const {
  if (SceneHooks::currentColor)
    if (auto c = SceneHooks::currentColor(key)) return *c;
  return fallback;
}

Sequence TransitionZoomEffect::EffectCr() {
  _isZooming = true;
  _timer = 0;
  while (_timer < fullTime) {
    _timeSinceLastSpawn += Time::unscaledDeltaTime;
    if (_timeSinceLastSpawn > cooldownTime.Evaluate(Progress())) {
      SpawnBlob(_isColor1 ? KeyColor(color1Key, color1) : KeyColor(color2Key, color2), zoomTime.Evaluate(Progress()));
      _timeSinceLastSpawn = 0;
      _isColor1 = !_isColor1;
    }
    co_await NextFrame{};
    _timer += Time::unscaledDeltaTime;
  }
  // The end blob keeps the last cooldown's distance from the one before. _timer runs on past
  // fullTime here, so Progress() can exceed 1 while Update still reads lineSpawnTime with it.
  while (_timeSinceLastSpawn < cooldownTime.Evaluate(1)) {
    _timer += Time::unscaledDeltaTime;
    _timeSinceLastSpawn += Time::unscaledDeltaTime;
    co_await NextFrame{};
  }
  SpawnBlob(endColor, zoomTime.Evaluate(1));
  // The screen is only covered once the last blob has grown.
  TweenWait done = _latestSpawnYield.WaitForCompletion();
  co_await done;
  co_await WaitUnscaledSeconds{waitAfterLastBlobSpawn};
  _isZooming = false;
}

void TransitionZoomEffect::SpawnBlob(Color color, float growthTime) {
  if (!zoomBlobPrefab) return;
  float turn = static_cast<float>(Random::Range(0, 360));
  GameObject* blob = SimplePool::Spawn(*zoomBlobPrefab, transform().position(), turn);
  if (GameObject* parent = zoomBlobParent.Get()) {
    // Local scale stays the template's: the pool's clones start at the root of the scene.
    blob->transform().SetParent(&parent->transform(), false);
    blob->transform().SetAsLastSibling();  // over the earlier blobs
    // SetParent with false keeps the local values, so the world position and the turn are set
    // again under the new parent.
    blob->transform().SetPosition(transform().position());
    blob->transform().SetLocalRotation(turn);
  }
  if (auto* image = blob->GetComponent<ui::Image>()) image->SetColor(color);
  ++_blobsSpawned;
  _latestSpawnYield = Tween::Scale(blob->transform(), endScale, growthTime)
                          .SetEase(scaleEase)
                          .SetUpdate(true)
                          .OnComplete([this, blob, color] { HandleBlobGrown(blob, color); });
  _liveBlobs.emplace_back(blob);
}

void TransitionZoomEffect::HandleBlobGrown(GameObject* blob, Color color) {
  if (ui::Image* cover = coveredBackground.Get()) cover->SetColor(color);
  // A later blob with a shorter growth time can finish first: if B has covered A while C still
  // grows, A and B leave the list and C stays.
  auto it = std::find_if(_liveBlobs.begin(), _liveBlobs.end(), [blob](const Ref<GameObject>& r) { return r == blob; });
  if (it == _liveBlobs.end()) return;
  for (auto older = _liveBlobs.begin(); older != it + 1; ++older)
    if (GameObject* b = older->Get(); b && !SimplePool::IsInPool(b)) {
      // An older blob may still be growing; its tween is stopped first, or it would go on scaling
      // an object the pool can hand out again.
      Tween::Kill(&b->transform());
      SimplePool::Despawn(b);
    }
  _liveBlobs.erase(_liveBlobs.begin(), it + 1);
}

void TransitionZoomEffect::Update() {
  _timeSinceLastLineSpawn += Time::unscaledDeltaTime;
  // The line timer also runs between effects, so after a long idle the first line comes at once.
  if (!_isZooming || !zoomLinePrefab || _timeSinceLastLineSpawn <= lineSpawnTime.Evaluate(Progress())) return;
  GameObject* line = SimplePool::Spawn(*zoomLinePrefab, transform().position(), 0);
  if (GameObject* parent = zoomLineParent.Get()) {
    line->transform().SetParent(&parent->transform(), false);
    line->transform().SetPosition(transform().position());
    line->transform().SetLocalRotation(0);
  }
  ++_linesSpawned;
  _timeSinceLastLineSpawn = 0;
}
