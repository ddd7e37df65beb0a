/*
 * Assembles the aiming rig from code and copies the tuning constants into its components. The
 * touch surface, the ghost bubble and the preview line become children of a root that carries the
 * ShotManager. Get holds the one shared prefab described by Build, and Create makes a running copy
 * of it.
 */
#include "bubble/ShotTemplate.h"

#include "bubble/BubbleTemplate.h"
#include "bubble/ShotManager.h"
#include "bubble/TouchInputHandler.h"
#include "bubble/Trajectory.h"
#include "bubble/TrajectoryDots.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Prefab.h"

using namespace engine;

namespace {

void Build(GameObject& root) {
  GameObject* surfaceObject = GameObject::Create("TouchInputHandler", &root.transform());
  auto* surface = surfaceObject->AddComponent<TouchInputHandler>();

  GameObject* shadow = GameObject::Create("Shadow", &root.transform());
  auto* shadowSprite = shadow->AddComponent<SpriteRenderer>();
  ShapeStyle style;
  style.fill = ShotTemplate::SHADOW_COLOR;
  style.outline = Color::white().WithAlpha(0.8f);
  style.outlineWidth = 0.04f;
  // Twice the radius is the bubble's full width, so the ghost shows the real size at the path's
  // end.
  shadowSprite->sprite = ProceduralSprites::Circle(BubbleTemplate::RADIUS * 2, style);
  shadowSprite->sortingOrder = ShotTemplate::SORTING_ORDER;

  GameObject* lineObject = GameObject::Create("Trajectory", &root.transform());
  auto* line = lineObject->AddComponent<LineRenderer>();
  // The line tapers from 0.14 at the bubble to 0.08 at the far end.
  line->startWidth = ShotTemplate::START_WIDTH;
  line->endWidth = ShotTemplate::MINIMUM_END_WIDTH;
  line->numCapVertices = 3;
  // The line holds the preview's points; the dots are what the player sees.
  line->SetEnabled(false);
  auto* dots = lineObject->AddComponent<TrajectoryDots>();
  dots->spacing = ShotTemplate::DOT_SPACING;
  dots->sortingOrder = ShotTemplate::SORTING_ORDER;

  auto* t = lineObject->AddComponent<Trajectory>();
  // At launch speed 11, points 0.03 seconds apart lie 0.33 units apart. At constant speed 100
  // points would span about 33 units, more than the maximum length of 24.
  t->vertexCount = ShotTemplate::VERTEX_COUNT;
  t->timeScale = ShotTemplate::TIME_SCALE;
  t->maxLength = ShotTemplate::MAX_LENGTH;
  t->waterMaxLength = ShotTemplate::WATER_MAX_LENGTH;
  // Rising paths pass up through one-way platforms; falling ones land on them.
  t->groundLayerUp = LayerMask::GetMask("Ground", "Deadly");
  // Deadly is in both masks, so danger counts in either direction; OneWay is only in this one.
  t->groundLayerDown = LayerMask::GetMask("Ground", "OneWay", "Deadly");
  // Goals and pickups are in neither ground mask: the path should notice them without treating
  // them as ground.
  t->registerOnlyLayer = LayerMask::GetMask("Goal", "Pickup");
  t->minimumLegalLengthWhileAttached = ShotTemplate::MINIMUM_LEGAL_LENGTH_WHILE_ATTACHED;
  t->minimumEndWidth = ShotTemplate::MINIMUM_END_WIDTH;
  t->minimumShot = ShotTemplate::MINIMUM_SHOT;
  t->showTrajectoryCooldown = ShotTemplate::SHOW_TRAJECTORY_COOLDOWN;
  t->activeColor = ShotTemplate::ACTIVE_COLOR;
  t->inactiveColor = ShotTemplate::INACTIVE_COLOR;
  t->markDanger = true;
  t->dangerColor = ShotTemplate::DANGER_COLOR;
  t->shadowBirdie = shadow;

  // Added after the children, because it needs the touch surface made above.
  auto* shot = root.AddComponent<ShotManager>();
  shot->magnitude = ShotTemplate::MAGNITUDE;
  shot->precisionFactor = ShotTemplate::PRECISION_FACTOR;
  shot->totalNormalJumps = ShotTemplate::TOTAL_NORMAL_JUMPS;
  shot->audioDragSpeedFactor = ShotTemplate::AUDIO_DRAG_SPEED_FACTOR;
  shot->maxDistance = ShotTemplate::MAX_DISTANCE;
  shot->ignoreRenderFrames = ShotTemplate::IGNORE_RENDER_FRAMES;
  shot->minShotTime = ShotTemplate::MIN_SHOT_TIME;
  shot->controllerDedZone = ShotTemplate::CONTROLLER_DEAD_ZONE;
  shot->touchInputHandler = surface;
}

}  // namespace

const Prefab& ShotTemplate::Get() {
  // Constructed on the first call and shared from then on, so it does not depend on the order in
  // which globals of other source files are initialised.
  static const Prefab prefab("ShotManager", Build);
  return prefab;
}

GameObject* ShotTemplate::Create(Transform* parent) {
  GameObject* go = Get().Instantiate(parent);
  // Switched on once the copy hangs under its parent.
  go->SetActive(true);
  return go;
}
