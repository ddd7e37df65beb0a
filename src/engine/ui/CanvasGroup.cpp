#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIKinds.h"

namespace engine::ui {

namespace {
// Calls visit on every live group from t upwards until one ignores its parents.
template <typename F>
void ForEachGroup(const Transform& t, F&& visit) {
  for (const Transform* p = &t; p; p = p->parent()) {
    bool stop = false;
    // Over the components themselves: this runs for every selectable every frame.
    for (const auto& c : p->gameObject().components()) {
      if (!(UIKindsOf(c.get()) & KIND_GROUP)) continue;
      auto* g = static_cast<CanvasGroup*>(c.get());
      if (g->isDestroyPending() || !g->isActiveAndEnabled()) continue;
      visit(*g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform& t) {
  float a = 1;
  ForEachGroup(t, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  bool ok = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform& t) {
  bool ok = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine::ui
