#include "engine/ui/UISystem.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIKinds.h"

namespace engine::ui {

namespace walk {

struct Clip {
  bool active = false;
  Vector2 min, max;  // world space of the canvas
  bool Contains(Vector2 p) const { return !active || (p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y); }
};

struct Entry {
  Graphic* graphic;
  float alpha;
  bool blocksRaycasts;
  Clip clip;
};

// The graphics drawn at one sorting order: a root canvas, or a nested one that overrides sorting.
struct Batch {
  Canvas* canvas;
  Canvas* root;
  int order;
  std::vector<Entry> entries;
};

struct State {
  float alpha = 1;
  bool blocks = true;
  Clip clip;
};

}  // namespace walk

using walk::Batch;
using walk::Entry;
using walk::State;

namespace {
const std::vector<Batch>* g_frameBatches = nullptr;  // this frame's, while the event system runs

// Entry lists of batches that were done with, kept for the next walk so a frame allocates none.
std::vector<std::vector<Entry>>& SpareEntries() {
  static auto* spare = new std::vector<std::vector<Entry>>;  // outlives exit
  return *spare;
}

Batch NewBatch(Canvas* canvas, Canvas* root, int order) {
  Batch b{canvas, root, order, {}};
  auto& spare = SpareEntries();
  if (!spare.empty()) {
    b.entries = std::move(spare.back());
    spare.pop_back();
  }
  return b;
}

void Recycle(std::vector<Batch>& batches) {
  for (Batch& b : batches) {
    b.entries.clear();
    SpareEntries().push_back(std::move(b.entries));
  }
  batches.clear();
}

std::uint32_t Kinds(Component* c) { return UIKindsOf(c); }

// The component as T when its kind says it is one; T must be the class of that kind.
template <typename T>
T* As(Component* c, std::uint32_t kind) {
  return (Kinds(c) & kind) ? static_cast<T*>(c) : nullptr;
}

template <typename T>
T* FirstOf(const GameObject& go, std::uint32_t kind) {
  return FirstOfKind<T>(go, kind);
}
}  // namespace

std::uint32_t UIKindsOf(Component* c) {
  std::uint32_t k = c->uiKinds();
  if (k & KIND_KNOWN) return k;
  k = KIND_KNOWN;
  if (dynamic_cast<Canvas*>(c)) k |= KIND_CANVAS;
  if (dynamic_cast<CanvasGroup*>(c)) k |= KIND_GROUP;
  if (dynamic_cast<RectMask2D*>(c)) k |= KIND_MASK;
  if (dynamic_cast<Graphic*>(c)) k |= KIND_GRAPHIC;
  if (dynamic_cast<ContentSizeFitter*>(c)) k |= KIND_FITTER;
  if (dynamic_cast<UIBehaviour*>(c)) k |= KIND_BEHAVIOUR;
  if (dynamic_cast<RectTransform*>(c)) k |= KIND_RECT;
  if (dynamic_cast<CanvasScaler*>(c)) k |= KIND_SCALER;
  c->SetUiKinds(k);
  return k;
}

// A friend of the UI classes, so it can run their layout and drawing hooks.
class UIWalker {
 public:
  static void Visit(Transform& t, State st, size_t batch, std::vector<Batch>& batches, bool layout) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.isDestroyPending()) return;
    if (Canvas* c = FirstOf<Canvas>(go, KIND_CANVAS); c && c != batches[batch].canvas) {
      if (!c->isActiveAndEnabled()) return;  // a switched-off canvas hides its whole tree
      if (c->overrideSorting) {
        batches.push_back(NewBatch(c, batches[batch].root, c->sortingOrder));
        batch = batches.size() - 1;
      }
    }
    if (layout) Layout(go);
    bool masked = false;
    for (auto& c : go.components()) {
      if (!c->isActiveAndEnabled() || c->isDestroyPending()) continue;
      if (auto* g = As<CanvasGroup>(c.get(), KIND_GROUP)) {
        if (g->ignoreParentGroups) {
          st.alpha = g->alpha;
          st.blocks = g->blocksRaycasts;
        } else {
          st.alpha *= g->alpha;
          st.blocks = st.blocks && g->blocksRaycasts;
        }
      } else if (Kinds(c.get()) & KIND_MASK) {
        masked = true;
      }
    }
    if (masked)
      if (auto* rt = FirstOf<RectTransform>(go, KIND_RECT)) {
        auto corners = rt->GetWorldCorners();
        Vector2 lo = corners[0], hi = corners[0];
        for (auto& p : corners) {
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        if (st.clip.active) {
          lo = {std::max(lo.x, st.clip.min.x), std::max(lo.y, st.clip.min.y)};
          hi = {std::min(hi.x, st.clip.max.x), std::min(hi.y, st.clip.max.y)};
        }
        st.clip = {true, lo, hi};
      }
    for (auto& c : go.components())
      if (auto* g = As<Graphic>(c.get(), KIND_GRAPHIC); g && c->isActiveAndEnabled() && !c->isDestroyPending())
        batches[batch].entries.push_back({g, st.alpha, st.blocks, st.clip});
    for (size_t i = 0; i < t.children().size(); ++i) Visit(*t.children()[i], st, batch, batches, layout);
  }

  static void Layout(GameObject& go) {
    if (auto* rt = FirstOf<RectTransform>(go, KIND_RECT)) rt->Sync();
    // Fitters size the element itself before anything places its children.
    bool others = false;
    for (size_t i = 0; i < go.components().size(); ++i) {
      Component* c = go.components()[i].get();
      if (!c->isActiveAndEnabled() || c->isDestroyPending()) continue;
      if (auto* f = As<ContentSizeFitter>(c, KIND_FITTER)) f->SetLayout();
      else others = others || (Kinds(c) & KIND_BEHAVIOUR);
    }
    if (!others) return;
    for (size_t i = 0; i < go.components().size(); ++i) {
      Component* c = go.components()[i].get();
      if (!c->isActiveAndEnabled() || c->isDestroyPending() || (Kinds(c) & KIND_FITTER)) continue;
      if (auto* b = As<UIBehaviour>(c, KIND_BEHAVIOUR)) b->OnLayout();
    }
  }

  static std::vector<Batch> Collect(bool layout) {
    std::vector<Batch> batches;
    CollectInto(layout, batches);
    return batches;
  }

  // The same into `batches` (emptied first), reusing what it and earlier walks had allocated.
  static void CollectInto(bool layout, std::vector<Batch>& batches) {
    Recycle(batches);
    // A copy, as layout hooks may enable canvases; kept between frames (a nested walk takes its own).
    static std::vector<Canvas*> kept;
    static bool inUse = false;
    std::vector<Canvas*> nested;
    std::vector<Canvas*>& canvases = inUse ? nested : kept;
    const bool outer = !inUse;
    inUse = true;
    canvases = Canvas::allCanvases();
    for (Canvas* c : canvases) {
      if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
      if (layout && c->renderMode == RenderMode::screenSpaceOverlay) c->DriveRoot();
      batches.push_back(NewBatch(c, c, c->sortingOrder));
      Visit(c->transform(), State{}, batches.size() - 1, batches, layout);
    }
    if (outer) inUse = false;
  }

  static void Draw(Graphic& g, DrawList& list, const UIDrawState& state) { g.PopulateDraw(list, state); }
  static void UpdateState(Selectable& s) { s.UpdateSelectionState(); }
  static void ClearRegistries() {
    Canvas::ClearRegistry();
    Selectable::ClearRegistry();
    EventSystem::ClearRegistry();
    LocalizedText::ClearRegistry();
  }
};

namespace {
// Batches in drawing order: by sorting order, ties in the order they were found.
void DrawOrderInto(const std::vector<Batch>& batches, std::vector<size_t>& order) {
  order.resize(batches.size());
  std::iota(order.begin(), order.end(), 0);
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer; batches are few.
  for (size_t i = 1; i < order.size(); ++i) {
    size_t v = order[i], j = i;
    for (; j > 0 && batches[v].order < batches[order[j - 1]].order; --j) order[j] = order[j - 1];
    order[j] = v;
  }
}

}  // namespace

void UISystem::EnsureHooked() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine::beforeUpdate.Subscribe([] { BeforeUpdate(); });
  Graphics::onBuildDrawList.Subscribe([](DrawList& list) { AddDrawItems(list); });
  Engine::onReset.Subscribe([] { UIWalker::ClearRegistries(); });
}

void UISystem::UpdateLayout() { UIWalker::Collect(true); }

void UISystem::UpdateSelectables() {
  // A copy, as a state change may make or destroy selectables; kept between frames.
  static std::vector<Selectable*> kept;
  static bool inUse = false;
  std::vector<Selectable*> nested;
  std::vector<Selectable*>& selectables = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  selectables = Selectable::allSelectables();
  for (Selectable* s : selectables) UIWalker::UpdateState(*s);
  if (outer) inUse = false;
}

void UISystem::BeforeUpdate() {
  // Kept between frames so that a frame's walk allocates nothing (a nested one takes its own).
  static std::vector<Batch> kept;
  static bool inUse = false;
  std::vector<Batch> nested;
  std::vector<Batch>& batches = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  UIWalker::CollectInto(true, batches);
  if (EventSystem* es = EventSystem::current()) {
    g_frameBatches = &batches;
    es->Process();
    g_frameBatches = nullptr;
  }
  if (outer) inUse = false;
  UpdateSelectables();
}

namespace {
// Walks the raycast targets under a screen point, topmost first, handing each hit to `hit`
// until it returns false. Outside the frame's own walk the batches are collected afresh (into a
// kept list: the game asks this on presses).
template <typename OnHit>
void ForEachHit(Vector2 screenPoint, OnHit&& hit) {
  static std::vector<Batch> keptFresh;
  static std::vector<size_t> keptOrder;
  static bool inUse = false;
  std::vector<Batch> nestedFresh;
  std::vector<size_t> nestedOrder;
  std::vector<Batch>& fresh = inUse ? nestedFresh : keptFresh;
  std::vector<size_t>& order = inUse ? nestedOrder : keptOrder;
  const bool outer = !inUse;
  inUse = true;
  struct Release {
    std::vector<Batch>& fresh;
    bool outer;
    ~Release() {
      Recycle(fresh);
      if (outer) inUse = false;
    }
  } release{fresh, outer};
  if (!g_frameBatches) UIWalker::CollectInto(true, fresh);
  const std::vector<Batch>& batches = g_frameBatches ? *g_frameBatches : fresh;
  DrawOrderInto(batches, order);
  int total = 0;
  for (auto& b : batches) total += static_cast<int>(b.entries.size());
  int depth = total;
  for (auto bi = order.rbegin(); bi != order.rend(); ++bi) {
    const Batch& b = batches[*bi];
    Vector2 world;
    bool seen = b.root->ScreenToWorld(screenPoint, world);
    for (auto e = b.entries.rbegin(); e != b.entries.rend(); ++e) {
      --depth;
      Graphic* g = e->graphic;
      if (!seen || !g->raycastTarget || !e->blocksRaycasts || !g->isActiveAndEnabled()) continue;
      if (!e->clip.Contains(world)) continue;
      Affine2D m = Affine2D::FromTransform(g->transform());
      if (m.determinant() == 0) continue;
      if (!g->IsRaycastLocationValid(m.Inverse().Apply(world))) continue;
      RaycastResult r;
      r.gameObject = &g->gameObject();
      r.graphic = g;
      r.sortingOrder = b.order;
      r.depth = depth;
      r.screenPosition = screenPoint;
      if (!hit(r)) return;
    }
  }
}
}  // namespace

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> hits;
  ForEachHit(screenPoint, [&](const RaycastResult& r) {
    hits.push_back(r);
    return true;
  });
  return hits;
}

RaycastResult UISystem::RaycastFirst(Vector2 screenPoint) {
  RaycastResult first;
  ForEachHit(screenPoint, [&](const RaycastResult& r) {
    first = r;
    return false;
  });
  return first;
}

int UISystem::ScreenSortingLayer() {
  if (SortingLayers::Exists("UI")) return SortingLayers::IndexOf("UI");
  return static_cast<int>(SortingLayers::names().size());
}

void UISystem::AddDrawItems(DrawList& list) {
  UpdateSelectables();
  std::vector<Batch> batches = UIWalker::Collect(true);
  if (batches.empty()) return;
  float sw = static_cast<float>(std::max(1, Screen::width())), sh = static_cast<float>(std::max(1, Screen::height()));
  // Screen points to the pixels of the picture being drawn (the same unless drawn at another size).
  Affine2D toOutput = Affine2D::Scale({Graphics::outputWidth() / sw, Graphics::outputHeight() / sh});
  int screenLayer = ScreenSortingLayer();
  for (const Batch& b : batches) {
    bool overlay = b.root->renderMode == RenderMode::screenSpaceOverlay;
    int layer = overlay ? screenLayer : SortingLayers::IndexOf(b.root->sortingLayerName);
    for (const Entry& e : b.entries) {
      Graphic* g = e.graphic;
      UIDrawState state;
      Affine2D world = Affine2D::FromTransform(g->transform());
      state.localToTarget = overlay ? toOutput * world : world;
      state.space = overlay ? DrawSpace::screen : DrawSpace::world;
      state.sortingLayer = layer;
      state.sortingOrder = b.order;
      state.objectLayer = g->gameObject().layer();
      state.referencePixelsPerUnit = b.root->referencePixelsPerUnit;
      Color tint = g->tint();
      state.colorMultiplier = {tint.r, tint.g, tint.b, tint.a * e.alpha};
      if (state.colorMultiplier.a <= 0) continue;
      if (e.clip.active) {
        if (e.clip.max.x <= e.clip.min.x || e.clip.max.y <= e.clip.min.y) continue;
        Vector2 corners[4] = {e.clip.min, {e.clip.max.x, e.clip.min.y}, e.clip.max, {e.clip.min.x, e.clip.max.y}};
        for (Vector2 p : corners) state.clip.push_back(overlay ? toOutput.Apply(p) : p);
      }
      UIWalker::Draw(*g, list, state);
    }
  }
}

}  // namespace engine::ui
