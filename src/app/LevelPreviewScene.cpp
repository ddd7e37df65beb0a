/*
 * Builds one level and keeps it playable in front of a camera that fits it. Build creates the
 * supporting objects, the camera and the level rig, then activates the generator's object;
 * LevelPreview's Start asks the generator for the section, and the section's load event puts the
 * bubble at the start block. A death event starts a one-second wait and then the same spawn.
 * LevelFraming works apart from this, fitting camera and backdrop to the current section's tiles
 * in each LateUpdate.
 */
#include "app/LevelPreviewScene.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "bubble/Bubble.h"
#include "bubble/BubbleHooks.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotTemplate.h"
#include "bubble/ShotTimeManager.h"
#include "effects/EffectTemplates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "platform/Audio.h"
#include "platform/HapticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "level/Blueprint.h"
#include "level/BlockType.h"
#include "level/LevelGenerator.h"
#include "level/LevelRig.h"
#include "level/LevelSection.h"
#include "level/Prefab.h"
#include "level/TileData.h"

using namespace engine;

namespace {

constexpr Color SKY_TOP = Color::FromRGB(0x3B2A63);
constexpr Color SKY_BOTTOM = Color::FromRGB(0x1C1330);
constexpr float FRAME_MARGIN = 0.6f;  // world units around the level

// Keeps the camera on the current section's blocks, whatever the window's shape.
class LevelFraming : public Behaviour {
 public:
  Ref<LevelGenerator> generator;
  Ref<GameObject> backdrop;

  void LateUpdate() override {
    auto* camera = GetComponent<Camera>();
    LevelSection* section = generator ? generator->currentSection() : nullptr;
    // Until a section with tiles exists the camera stays as it is; without tiles the bounds below
    // would keep their extreme starting values.
    if (!camera || !section || !section->blueprint || section->blueprint->tileDataList.empty()) return;
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{-lo.x, -lo.y};
    Vector2 origin = section->transform().position();
    for (const auto& tile : section->blueprint->tileDataList) {
      Vector2 p = origin + tile->localPosition;
      lo = {std::min(lo.x, p.x - 0.5f), std::min(lo.y, p.y - 0.5f)};
      hi = {std::max(hi.x, p.x + 0.5f), std::max(hi.y, p.y + 0.5f)};
    }
    Vector2 centre = (lo + hi) * 0.5f;
    float halfHeight = (hi.y - lo.y) * 0.5f + FRAME_MARGIN;
    float halfWidth = (hi.x - lo.x) * 0.5f + FRAME_MARGIN;
    // The larger need wins. A level 10 wide and 6 high needs 3.6 for its height and 5.6 / 0.5625 =
    // 9.96 for its width in a 540 by 960 window, so 9.96 is used. The 0.01 floor prevents a
    // division by zero.
    camera->orthographicSize = std::max(halfHeight, halfWidth / std::max(camera->aspect(), 0.01f));
    transform().SetPosition({centre.x, centre.y, transform().position().z});
    // The backdrop mesh reaches 1 unit up and down, so this scale makes it as high as the view.
    if (GameObject* b = backdrop.Get()) b->transform().SetLocalScale(camera->orthographicSize);
  }
};

constexpr float RESPAWN_DELAY = 1.0f;  // seconds of game time after a death

// Builds the level and plays it: the bubble appears on the start block and comes back there
// after each death. The level scene proper takes this over once level play exists.
class LevelPreview : public Behaviour {
 public:
  LevelInfo level;
  Ref<LevelGenerator> generator;
  Ref<Bubble> bubble;

  // Subscribing here comes before Start builds the section, so its load event is heard. The
  // callbacks hold this, so OnDisable has to drop them.
  void OnEnable() override {
    _loaded = Subscription(LevelSection::OnSectionLoaded, [this] { SpawnAtStart(); });
    _died = Subscription(Bubble::OnDie, [this] { StartSequence(RespawnCr()); });
  }
  void OnDisable() override {
    _loaded.Reset();
    _died.Reset();
  }
  void Start() override {
    if (LevelGenerator* g = generator.Get()) g->BuildSection(level.worldNum, level.levelNum);
  }

 private:
  LevelSection* Section() const { return generator ? generator->currentSection() : nullptr; }

  // Uses the first start tile, and does nothing if the section, its blueprint, the bubble or a
  // start tile is absent. The offset of 0.8 from the block's centre is 0.3 above its top edge.
  void SpawnAtStart() {
    LevelSection* section = Section();
    Bubble* b = bubble.Get();
    if (!section || !b || !section->blueprint) return;
    Vector2 origin = section->transform().position();
    for (const auto& tile : section->blueprint->tileDataList)
      if (tile->blockType == BlockType::start) {
        b->Spawn(origin + tile->localPosition + Vector2{0, 0.8f});
        return;
      }
  }

  // Section and bubble are looked up again after the wait, so one that has gone meanwhile is
  // skipped.
  Sequence RespawnCr() {
    co_await WaitSeconds{RESPAWN_DELAY};
    SpawnAtStart();
  }

  Subscription _loaded, _died;
};

// A gradient behind everything, one unit of height per unit of the camera's size.
GameObject* Backdrop(Transform& camera) {
  auto* go = GameObject::Create("Backdrop", &camera);
  // Cancels the camera's z of -10, which puts the gradient at 0. As a child it follows the camera
  // and needs only scaling.
  go->transform().SetLocalPosition({0, 0, 10});
  auto* r = go->AddComponent<MeshRenderer>();
  auto mesh = std::make_shared<Mesh>();
  constexpr float W = 4, H = 1;  // wide enough for any window shape
  mesh->vertices = {{-W, -H, 0}, {W, -H, 0}, {W, H, 0}, {-W, H, 0}};
  mesh->colors = {SKY_BOTTOM, SKY_BOTTOM, SKY_TOP, SKY_TOP};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  r->mesh = mesh;
  r->sortingLayerName = "Background";
  return go;
}

}  // namespace

void LevelPreviewScene::Build(Scene&) {
  GameObject::Create("Audio")->AddComponent<Audio>();
  GameObject::Create("Haptics")->AddComponent<HapticsManager>();
  EffectTemplates::CreateEmitters();
  GameObject* time = GameObject::Create("Shot Time", nullptr, false);
  time->AddComponent<ShotTimeManager>();
  time->SetActive(true);
  ShotTemplate::Create();

  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = SKY_BOTTOM;
  GameObject* backdrop = Backdrop(cam->transform());

  LevelRig rig = LevelRig::Create();
  GameObject* generatorObject = rig.generatorObject;
  LevelGenerator* generator = rig.generator;
  auto* preview = generatorObject->AddComponent<LevelPreview>();
  preview->level = level;
  preview->generator = generator;
  preview->bubble = BubbleTemplate::Create();
  // The hook is static and can outlive this scene, so it holds a Ref and returns null once the
  // generator is gone.
  BubbleHooks::currentSection = [g = Ref<LevelGenerator>(generator)] { return g ? g->currentSection() : nullptr; };
  // Activated after the fields and the hook are set: Start reads level and generator, and the load
  // event that follows needs bubble.
  generatorObject->SetActive(true);

  auto* framing = cam->AddComponent<LevelFraming>();
  framing->generator = generator;
  framing->backdrop = backdrop;
}
