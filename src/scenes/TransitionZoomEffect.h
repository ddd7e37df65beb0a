#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}
class Prefab;

// The burst that covers the screen from its centre: blobs in two world colours, each growing to
// cover the screen, faster and faster, then one last blob of the end colour; speed lines shoot out
// meanwhile. Unscaled time throughout. Curves are over the progress 0..1 of the blob phase.
class TransitionZoomEffect : public engine::Behaviour {
 public:
  // Scene values.
  engine::AnimationCurve zoomTime;      // seconds a blob takes to grow
  engine::AnimationCurve cooldownTime;  // seconds between blobs
  float endScale = 20;
  engine::Ease scaleEase = engine::Ease::OutQuad;
  std::string color1Key, color2Key;
  engine::Color color1 = engine::Color::white(), color2 = engine::Color::white();  // without world colours
  engine::Color endColor = engine::Color::black();
  float fullTime = 0.6f;
  float waitAfterLastBlobSpawn = 0.1f;
  engine::AnimationCurve lineSpawnTime;  // seconds between speed lines
  engine::Ref<engine::GameObject> zoomBlobParent;
  engine::Ref<engine::GameObject> zoomLineParent;
  const Prefab* zoomBlobPrefab = nullptr;
  const Prefab* zoomLinePrefab = nullptr;
  // Takes the colour of each blob that has grown over the whole screen, so that returning the blob
  // to the pool changes nothing on screen.
  engine::Ref<engine::ui::Image> coveredBackground;

  engine::SequenceHandle StartZoomEffect();
  engine::Sequence EffectCr();

  bool isZooming() const { return _isZooming; }
  // The growth of the last blob spawned.
  const engine::Tween& latestSpawnYield() const { return _latestSpawnYield; }
  int blobsSpawned() const { return _blobsSpawned; }
  int linesSpawned() const { return _linesSpawned; }

  void Update() override;

 private:
  float Progress() const { return fullTime > 0 ? _timer / fullTime : 1.0f; }
  engine::Color KeyColor(const std::string& key, engine::Color fallback) const;
  void SpawnBlob(engine::Color color, float growthTime);
  // A blob covers the screen: it and the older ones under it go back to the pool.
  void HandleBlobGrown(engine::GameObject* blob, engine::Color color);

  float _timeSinceLastSpawn = 0;
  float _timeSinceLastLineSpawn = 0;
  bool _isColor1 = true;
  engine::Tween _latestSpawnYield;
  bool _isZooming = false;
  float _timer = 0;
  std::vector<engine::Ref<engine::GameObject>> _liveBlobs;  // in spawn order
  int _blobsSpawned = 0;
  int _linesSpawned = 0;
};
