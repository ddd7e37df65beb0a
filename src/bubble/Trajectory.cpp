/*
 * Previews a shot by walking its parabola stretch by stretch, and turns the result into line
 * points, a ghost position, a verdict on the aim and notices to the surfaces on the way.
 * SetPrecision has to come before Render in an aim, since it sets the allowed length and the
 * hold-back flag that Render reads. Render collects the touched surfaces in one list, and
 * UpdateRegisterTrajectory reconciles it with the list of those already told. StopRender clears
 * the preview and, on request, copies the latest path for the flight.
 */
#include "bubble/Trajectory.h"

#include "play/Assists.h"

#include <algorithm>
#include <cmath>

#include "bubble/Bubble.h"
#include "bubble/RegisterTrajectory.h"
#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// Shares of the remaining gap closed per SetPrecision call: from 0 towards 10, LENGTH_LERP gives
// 1, 1.9, 2.71, while in water a goal of 3 gives 0.75, then about 1.31.
constexpr float WATER_LENGTH_LERP = 0.25f;
constexpr float LENGTH_LERP = 0.1f;
// Same-wall rule: a path that lands back on the wall the bubble sits on, this close to the start.
constexpr float SAME_WALL_NORMAL_DOT = 0.9f;
constexpr float SAME_WALL_HORIZONTAL_RANGE = 0.5f;
constexpr float WALL_NORMAL_X = 0.5f;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

void Trajectory::Awake() {
  instance = this;
  // Render reads _positions[1] unconditionally, so two points are the least. The buffer is sized
  // once here and Render writes up to vertexCount entries by index, so the count must not be
  // raised afterwards.
  vertexCount = std::max(vertexCount, 2);
  _positions.assign(static_cast<size_t>(vertexCount), Vector3{});
  _line = GetComponent<engine::LineRenderer>();
  if (!_line) _line = gameObject().AddComponent<engine::LineRenderer>();
  _line->useWorldSpace = true;
  _line->SetPositions(_positions);
  _line->SetPositionCount(vertexCount);
  _line->sortingOrder = SORTING_ORDER;
  _currentRegisterTrajectories.reserve(8);
  _renderRegisterTrajectories.reserve(8);
  // Half the gravity, ready to be the t squared coefficient of the path's y: gravity -10 at scale
  // 0.5 gives -2.5.
  _gravity = engine::Physics2D::gravity().y * (Bubble::instance ? Bubble::instance->currentGravityScale() : 1.0f) * 0.5f;
}

void Trajectory::Start() { StopRender(false); }

void Trajectory::OnEnable() { MoveShadow(HIDDEN_SHADOW_POSITION); }

void Trajectory::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Trajectory::Update() {
  float scale = Bubble::instance ? Bubble::instance->currentGravityScale() : 1.0f;
  _gravity = engine::Physics2D::gravity().y * scale * 0.5f;
}

int Trajectory::JumpsLeft() const { return ShotManager::instance ? ShotManager::instance->normalJumps : 0; }

bool Trajectory::CooldownActive() const {
  return ShotManager::instance && ShotManager::instance->timeSinceLastRelease() < showTrajectoryCooldown;
}

int Trajectory::pointCount() const { return _line ? _line->positionCount() : 0; }

std::vector<RegisterTrajectory*> Trajectory::currentRegisterTrajectories() const {
  std::vector<RegisterTrajectory*> out;
  for (const auto& r : _currentRegisterTrajectories)
    if (r) out.push_back(r.Get());
  return out;
}

void Trajectory::SetPrecision(float precision) {
  _currentPrecision = precision;
  if (_line) _line->endWidth = minimumEndWidth;
  // Nothing either right after a release, or before the bubble can be seen: the dots would leave
  // the shooter's mouth ahead of the bubble.
  _holdBack = CooldownActive() || !(Bubble::instance && Bubble::instance->isShown());
  if (precision < minimumShot || _holdBack) {
    _actualMaxLength = 0;
  } else if (Bubble::instance && Bubble::instance->isInWater()) {
    _actualMaxLength = engine::Mathf::Lerp(_actualMaxLength, waterMaxLength * Assists::PreviewFactor(), WATER_LENGTH_LERP);
  } else {
    // The path grows over the first frames of an aim.
    _actualMaxLength = engine::Mathf::Lerp(_actualMaxLength, maxLength * Assists::PreviewFactor(), LENGTH_LERP);
  }
  OnSetPrecision.Raise(precision);
}

bool Trajectory::Contains(const std::vector<engine::Ref<RegisterTrajectory>>& list, const RegisterTrajectory* rt) {
  for (const auto& r : list)
    if (r.Get() == rt) return true;
  return false;
}

void Trajectory::AddRegisterTrajectory(RegisterTrajectory* rt) {
  if (!rt || Contains(_renderRegisterTrajectories, rt)) return;
  _renderRegisterTrajectories.emplace_back(rt);
}

void Trajectory::MoveShadow(Vector3 position) {
  if (auto* shadow = shadowBirdie.Get()) shadow->transform().SetPosition(position);
}

void Trajectory::SetShadowScale(float scale) {
  if (auto* shadow = shadowBirdie.Get()) shadow->transform().SetLocalScale(scale);
}

PredictedShotInfo Trajectory::Render(Vector2 startPosition, Vector2 impulse) {
  PredictedShotInfo info;
  // A shrink still running from StopRender would go on scaling the ghost and then hide it during
  // the new aim. It may also have stopped halfway, so the scale goes back to 1 below.
  _shrink.Stop();
  _renderRegisterTrajectories.clear();
  SetShadowScale(1);

  Bubble* bubble = Bubble::instance;
  const float mass = bubble && bubble->rb() ? bubble->rb()->mass() : 1.0f;
  const float radius = bubble ? bubble->actualRadius() : 0.5f;
  const Vector2 attachNormal = bubble ? bubble->attachNormal() : Vector2{};
  const bool attached = bubble && bubble->isAttached();
  if (bubble) _gravity = engine::Physics2D::gravity().y * bubble->currentGravityScale() * 0.5f;

  _path.x0 = startPosition.x;
  _path.y0 = startPosition.y;
  Vector2 v = mass > 0 ? impulse / mass : Vector2{};
  _path.x1 = v.x;
  _path.y1 = v.y;
  _path.y2 = _gravity;
  MoveShadow(HIDDEN_SHADOW_POSITION);

  const bool jumpLeft = JumpsLeft() > 0;
  _positions[0] = Vector3(_path.PointAt(0));
  int count = vertexCount;
  float sum = 0;
  bool deadly = false;
  bool ended = false;

  _path.Walk(timeScale, vertexCount, radius, groundLayerUp, groundLayerDown, [&](const BallisticPath::Stretch& s) {
    const int i = s.index;
    _positions[i] = Vector3(s.to);
    // These surfaces do not stop the path. Both mask arguments are the same, so rising and falling
    // stretches find them alike; AddRegisterTrajectory drops a null or a surface already listed.
    if (jumpLeft && registerOnlyLayer != 0) {
      engine::RaycastHit2D probe = BallisticPath::SweepChord(s.from, s.to, radius, registerOnlyLayer, registerOnlyLayer);
      AddRegisterTrajectory(RegisterTrajectory::Find(probe.collider));
    }
    sum += s.length;
    // A path of 5.4 against an allowed 5 ends here and is pulled back 0.4 along its last stretch.
    // A hit beyond the allowed length takes that branch too, so its surface is not registered and
    // no ghost is placed.
    if (sum <= _actualMaxLength && !s.hit) return true;

    // The path ends in this stretch.
    ended = true;
    const Vector2 d = s.direction;
    if (s.hit && s.lengthBefore + s.hit.distance < _actualMaxLength) {
      RegisterTrajectory* rt = RegisterTrajectory::Find(s.hit.collider);
      if (jumpLeft && rt) {
        AddRegisterTrajectory(rt);
        info.registerTrajectory = rt;
      }
      deadly = StartsWith(engine::Layers::LayerToName(s.hit.collider->gameObject().layer()), "Deadly");
      const bool rejumpable = rt && rt->isRejumpable;
      // A jump straight up the wall the bubble sits on, landing back on it, goes nowhere.
      const bool sameWall = attached && Vector2::Dot(s.hit.normal, attachNormal) > SAME_WALL_NORMAL_DOT && jumpLeft &&
                            std::fabs(_positions[i].x - _path.x0) < SAME_WALL_HORIZONTAL_RANGE &&
                            std::fabs(attachNormal.x) > WALL_NORMAL_X;
      // Aiming into the surface the bubble sits on (or one very close) hits at once.
      const bool intoSurface = i == 1 && s.hit.distance < minimumLegalLengthWhileAttached && attached;
      // With a jump left on a wall of normal (1, 0), a hit with the same normal whose stretch ends
      // 0.3 to the side is refused. On a floor, normal (0, 1), the x test keeps sameWall false, so
      // a hop in place is not refused by it. A rejumpable surface lifts both refusals.
      if (!rejumpable && (sameWall || intoSurface)) {
        _positions[i] = _positions[i] + Vector3(d * ILLEGAL_POKE);
        info.shotType = ShotType::notLegal;
        count = i + 1;
      } else {
        Vector3 touch(s.from + d * s.hit.distance);
        MoveShadow(touch);
        _positions[i] = touch;
        info.shotType = ShotType::normal;
        count = i + 1;
      }
    } else {
      // Open air is legal: the path ends exactly at the allowed length.
      _positions[i] = _positions[i] - Vector3(d * (sum - _actualMaxLength));
      info.shotType = ShotType::normal;
      count = i + 1;
    }
    return false;
  });
  if (!ended) info.shotType = ShotType::normal;  // ran through every point

  UpdateRegisterTrajectory();

  // Done after the walk, so hits and lengths are measured from the start position and only the
  // drawn line begins further out.
  Vector2 first = Vector2(_positions[1]) - Vector2(_positions[0]);
  _positions[0] = _positions[0] + Vector3(first.normalized() * LINE_START_OFFSET);

  // sum holds a trimmed stretch uncut, so a path cut to 19.8 whose last stretch ran to 20.1 still
  // counts as dangerous.
  info.isDangerous = sum > DANGEROUS_LENGTH || deadly;
  // Too short a drag, too soon after the last release, or no bubble to be seen yet: no shot, and
  // nothing to show.
  const bool nothingToShow = _currentPrecision < minimumShot || _holdBack;
  if (nothingToShow) info.shotType = ShotType::notLegal;

  if (_line) {
    int shown = nothingToShow ? 0 : count;
    _line->SetPositionCount(shown);
    for (int i = 0; i < shown; ++i) _line->SetPosition(i, _positions[static_cast<size_t>(i)]);
    engine::Color color = info.shotType == ShotType::normal && jumpLeft ? activeColor : inactiveColor;
    _line->startColor = color;
    _line->endColor = markDanger && info.isDangerous && color == activeColor ? dangerColor : color;
  }
  if (info.shotType == ShotType::notLegal) MoveShadow(ILLEGAL_SHADOW_POSITION);
  return info;
}

// Compares the two lists so that surfaces hear of changes only: with {A, B} told and {B, C}
// touched, A is deregistered, C registered and B left alone.
void Trajectory::UpdateRegisterTrajectory() {
  // Runs backwards because erasing shifts the later entries down. Refs that have gone null are
  // dropped without a call.
  for (size_t i = _currentRegisterTrajectories.size(); i-- > 0;) {
    RegisterTrajectory* rt = _currentRegisterTrajectories[i].Get();
    if (rt && Contains(_renderRegisterTrajectories, rt)) continue;
    _currentRegisterTrajectories.erase(_currentRegisterTrajectories.begin() + static_cast<std::ptrdiff_t>(i));
    if (rt) rt->Deregister();
  }
  for (const auto& r : _renderRegisterTrajectories) {
    RegisterTrajectory* rt = r.Get();
    if (!rt || Contains(_currentRegisterTrajectories, rt)) continue;
    _currentRegisterTrajectories.push_back(r);
    rt->Register();
  }
}

// Emptying the touched list before the update deregisters every surface still told. _locked is
// taken from the last Render, so a launch has to be rendered with its final impulse before
// StopRender(true).
void Trajectory::StopRender(bool lockParameters) {
  _actualMaxLength = 0;
  _currentPrecision = 0;
  if (_line) _line->SetPositionCount(0);
  _shrink.Stop();
  _shrink = StartSequence(ShrinkShadowCr());
  _renderRegisterTrajectories.clear();
  UpdateRegisterTrajectory();
  if (lockParameters) _locked = _path;
}

engine::Sequence Trajectory::ShrinkShadowCr() {
  float t = 0;
  // The scale reaches 0 at t = 0.5, which is SHADOW_SHRINK_TIME, so the factor 2 has to follow if
  // that time changes. At 0.25 the ghost is half size.
  while (t < SHADOW_SHRINK_TIME) {
    SetShadowScale(engine::Mathf::Lerp(1, 0, 2 * t));
    t += engine::Time::deltaTime;
    co_await engine::NextFrame{};
  }
  MoveShadow(HIDDEN_SHADOW_POSITION);
}
