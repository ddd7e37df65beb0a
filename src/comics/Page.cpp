/*
 * Turns a flat grid into a bending comic page. Plane-space vertices stay untouched in
 * _orgVertices; while transition lies in the update window, each Update bends them into _vs and
 * _vsB, and WriteMeshes converts those to view space for the two meshes. Beside this runs a small
 * state machine that shows and hides the sides, with OutOfViewCr as the delayed way out and
 * _leaving marking that it is under way. Awake has to build the meshes before Init can reset them.
 */
#include "comics/Page.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCache.h"

using namespace engine;

namespace {

float LerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

MeshPtr Page::CreatePlane() {
  auto mesh = std::make_shared<Mesh>();
  for (int r = 0; r <= ROWS; ++r)
    for (int c = 0; c <= COLUMNS; ++c) {
      // Sixteen columns put column 8 at -5 + 10 * 8 / 16 = 0 exactly, the x the book style treats
      // as its spine; an odd count would leave no vertex there.
      float x = -PLANE_HALF + 2 * PLANE_HALF * static_cast<float>(c) / COLUMNS;
      float z = -PLANE_HALF + 2 * PLANE_HALF * static_cast<float>(r) / ROWS;
      mesh->vertices.push_back({x, 0, z});
      // The spine (x = 5) is the picture's left edge.
      mesh->uv.push_back({(PLANE_HALF - x) / (2 * PLANE_HALF), (z + PLANE_HALF) / (2 * PLANE_HALF)});
    }
  auto at = [](int c, int r) { return r * (COLUMNS + 1) + c; };
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      // Counter-clockwise as seen once x is mirrored.
      mesh->triangles.insert(mesh->triangles.end(), {at(c, r), at(c, r + 1), at(c + 1, r)});
      mesh->triangles.insert(mesh->triangles.end(), {at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)});
    }
  return mesh;
}

Vector3 Page::Bend(TransitionStyle style, Vector3 v, float t, const Page& k, bool& keepFront, bool& zeroFront) {
  const float x = v.x, y = v.y, z = v.z;
  const float p = std::clamp(t, 0.0f, 1.0f), q = std::clamp(-t, 0.0f, 1.0f);
  keepFront = zeroFront = false;
  switch (style) {
    case TransitionStyle::book: {
      if (x > 0) {
        float nx = LerpClamped(x, -x, q);
        zeroFront = k.isFrontPage;
        // The height keeps a vertex at its old distance from the spine: x = 4 at q = 0.5 gives nx
        // = 0 and height 4, so the sheet stands upright halfway.
        return {nx, y + std::sqrt(std::fabs(x * x - nx * nx)), z};
      }
      if (x < 0) {
        float nx = LerpClamped(x, -x, p);
        return {nx, y + std::sqrt(std::fabs(x * x - nx * nx)), z};
      }
      keepFront = true;
      return v;
    }
    case TransitionStyle::calendar: {
      float e = z + 5;
      // The fold is about z = -5: at full turn z goes to -10 - z, its mirror image there. The x
      // term delays vertices with larger x, so the sheet curls instead of turning flat.
      float s = LerpClamped(z, -10 - z, 2 * (p * e * 0.1f - (x + 5) * 0.01f));
      float h = std::sqrt(std::fabs(e * e - (s + 5) * (s + 5)));
      return {x, y + h, s - p};
    }
    case TransitionStyle::comicStrip: {
      float e = 5 - x;
      // With the default tuning at t = 1, the vertex x = -5, z = 5 gets factor 1 and nx = 10,
      // while z = -5 gets 0.9 and nx = 8.5, so one corner leads. At t <= 0 the factor is not
      // positive and the clamp leaves the page flat.
      float nx = LerpClamped(x, 5 - x, k.transitionMultiplier * (p * e * k.pageBending - (5 - z) * k.cornerBending));
      float h = std::sqrt(std::fabs(e * e - (nx - 5) * (nx - 5)));
      // Uses t itself, not the clamped p, so the slide goes on past 1; it comes after h so that it
      // doesn't alter the height.
      if (t > 0) nx += t * t * k.moveToLeftAmount;
      return {nx, y + h, z};
    }
  }
  return v;
}

void Page::Awake() {
  // The template makes the two sides before the page: front first.
  if (!meshFilterFront || !meshFilterBack) {
    std::vector<MeshRenderer*> sides = gameObject().GetComponentsInChildren<MeshRenderer>(true);
    if (sides.size() >= 2) {
      meshFilterFront = sides[0];
      meshFilterBack = sides[1];
    }
  }
  _mesh = CreatePlane();
  _meshBack = CreatePlane();
  _orgVertices = _mesh->vertices;
  _vs = _orgVertices;
  _vsB = _meshBack->vertices;
  _nsB.assign(_vsB.size(), Vector3{0, 1, 0});
  if (MeshRenderer* f = meshFilterFront.Get()) f->mesh = _mesh;
  if (MeshRenderer* b = meshFilterBack.Get()) b->mesh = _meshBack;
  WriteMeshes();
}

void Page::Start() {
  // The back is the same sheet seen from behind: its normals and its winding are turned over.
  for (Vector3& n : _nsB) n = Vector3{-n.x, -n.y, -n.z};
  // Swapping two corners reverses a triangle: (0, 17, 1) becomes (17, 0, 1). Doing it twice would
  // undo it.
  for (size_t i = 0; i + 2 < _meshBack->triangles.size(); i += 3) std::swap(_meshBack->triangles[i], _meshBack->triangles[i + 1]);
}

void Page::OnEnable() {
  // A stopped OutOfViewCr never reaches the line that lowers the flag, and a flag left up would
  // keep the page from leaving again.
  _leaving = false;
  StopAllSequences();
}

void Page::Init(const ComicFrameSO& comicFrame) {
  // Only the address is kept, so the frame must outlive its use here.
  _frame = &comicFrame;
  if (MeshRenderer* f = meshFilterFront.Get()) {
    SpritePtr sprite = SpriteCache::Load(comicFrame.texture);
    f->texture = sprite ? sprite->texture() : nullptr;
  }
  _state = State::offView;
  _stateTime = 0;
  transition = 0;
  _vs = _orgVertices;
  _vsB = _orgVertices;
  WriteMeshes();
}

void Page::SetState(State s) {
  _state = s;
  _stateTime = 0;
}

bool Page::sidesVisible() const {
  MeshRenderer* f = meshFilterFront.Get();
  return f && f->gameObject().activeSelf();
}

void Page::ShowSides(bool visible) {
  if (MeshRenderer* f = meshFilterFront.Get()) f->gameObject().SetActive(visible);
  if (MeshRenderer* b = meshFilterBack.Get()) b->gameObject().SetActive(visible);
}

void Page::SetView(bool inView) {
  if (!inView) {
    if (!_leaving) StartSequence(OutOfViewCr());
    return;
  }
  // Cancels a leave still waiting, which would otherwise hide the sides just shown.
  StopAllSequences();
  _leaving = false;
  ShowSides(true);
  switch (initialBookState) {
    case BookState::inactive: _state = State::inView; break;
    case BookState::flippable: _state = State::flippable; break;
    case BookState::flipMeNow: _state = State::flipMeNow; break;
  }
  _stateTime = 0;
}

void Page::ReadyPage(bool doLoad, bool inViewAfterLoad) {
  ShowSides(doLoad);
  if (inViewAfterLoad) SetView(true);
}

Sequence Page::OutOfViewCr() {
  _leaving = true;
  co_await WaitUnscaledSeconds{OUT_OF_VIEW_DELAY};
  _state = State::offView;
  _stateTime = 0;
  ShowSides(false);
  _leaving = false;
}

void Page::Update() {
  _stateTime += Time::deltaTime;
  const bool inWindow = transition >= updateWindowMin && transition <= updateWindowMax;
  switch (_state) {
    case State::offView:
      if (transition > 0 && transition < 1) ReadyPage(true, false);
      break;
    case State::flippable:
      if (_stateTime > timerToFlip) {
        _state = State::flipMeNow;
        _stateTime = 0;
        break;
      }
      [[fallthrough]];
    case State::inView:
    case State::flipMeNow:
      if (!inWindow && !_leaving) StartSequence(OutOfViewCr());
      break;
  }
  if (inWindow) BendPage();
  // The nearest page is drawn over the others.
  int order = -static_cast<int>(std::lround(transform().localPosition().z * 100));
  if (MeshRenderer* f = meshFilterFront.Get()) f->sortingOrder = order;
  if (MeshRenderer* b = meshFilterBack.Get()) b->sortingOrder = order;
}

void Page::BendPage() {
  for (size_t j = 0; j < _orgVertices.size(); ++j) {
    bool keepFront = false, zeroFront = false;
    Vector3 n = Bend(transitionStyle, _orgVertices[j], transition, *this, keepFront, zeroFront);
    if (keepFront) {
      _vsB[j] = _vs[j];
      continue;
    }
    _vsB[j] = n;
    _vs[j] = zeroFront ? Vector3{0, 0, 0} : n;
  }
  WriteMeshes();
}

// With viewScale (0.6, 0.8), plane point (5, 0, 5) lands at (-3, 4, 0). Only the meshes hold view
// space; _vs and _vsB stay in the plane, so repeated calls don't mirror twice.
void Page::WriteMeshes() {
  // Plane to view: x mirrored, z up the screen, y towards the camera (which looks down +z).
  auto view = [this](Vector3 v) { return Vector3{-v.x * viewScale.x, v.z * viewScale.y, -v.y * viewScale.x}; };
  if (_mesh)
    for (size_t j = 0; j < _vs.size() && j < _mesh->vertices.size(); ++j) _mesh->vertices[j] = view(_vs[j]);
  if (_meshBack)
    for (size_t j = 0; j < _vsB.size() && j < _meshBack->vertices.size(); ++j) _meshBack->vertices[j] = view(_vsB[j]);
}
