/*
 * Keeps the keyboard and pad focus moving between the level buttons and the controls around them.
 * LateUpdate checks the focus on each frame while this scene is on top: lost focus is put back, a
 * level button is left to itself, and another control has its links rebuilt by Relink from what is
 * shown at that moment. HandleLeave answers the event a level button raises at the end of the
 * pages. LevelsEntry gives the way back to the levels, and _edits is a scratch list shared by
 * HandleLeave and Relink.
 */
#include "menus/LevelSelectNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "menus/LevelButton.h"
#include "menus/LevelButtonSpawner.h"
#include "menus/MenuArt.h"
#include "menus/Selector.h"
#include "menus/SwipeWorlds.h"
#include "menus/WorldButtonSpawner.h"
#include "play/CurrentLevel.h"
#include "scenes/SceneAssets.h"

using namespace engine;
using namespace engine::ui;

namespace {

bool Shown(Selectable* s) { return s && EventSystemHelper::CanTakeFocus(&s->gameObject()); }

// A null neighbour leaves that direction without a link. The mode must be explicit for these four
// to count.
void Link(Selectable& s, Selectable* left, Selectable* right, Selectable* up, Selectable* down) {
  s.navigation.mode = NavigationMode::explicitLinks;
  s.navigation.selectOnLeft = left;
  s.navigation.selectOnRight = right;
  s.navigation.selectOnUp = up;
  s.navigation.selectOnDown = down;
}

}  // namespace

void LevelSelectNavigation::Awake() { _edits.reserve(16); }

void LevelSelectNavigation::OnEnable() {
  _leave = Subscription(LevelButton::OnLeavePages, [this](LevelButton* from, int direction) { HandleLeave(from, direction); });
}

void LevelSelectNavigation::OnDisable() { _leave.Reset(); }

LevelButton* LevelSelectNavigation::LevelsEntry() const {
  WorldButtonSpawner* worlds = worldButtonSpawner.Get();
  if (!worlds || worlds->pageCount() == 0) return nullptr;
  // The page the pager rests on or is heading for.
  int index = 0;
  // The row moves left as the pages advance, hence the minus sign: a target x of -2160 with pages
  // 1080 wide gives page 2. A width of zero, before any layout, would divide by zero and is kept
  // out.
  if (SwipeWorlds* swipe = worlds->swipeWorlds.Get(); swipe && swipe->pageWidth() > 0)
    index = static_cast<int>(std::lround(-swipe->targetPosition().x / swipe->pageWidth()));
  // A pull beyond either end can give an index outside the pages. The early return on zero pages
  // keeps the upper bound from falling below 0.
  index = std::clamp(index, 0, worlds->pageCount() - 1);
  LevelButtonSpawner* page = worlds->pages()[static_cast<size_t>(index)].Get();
  if (!page) return nullptr;
  LevelButton* selected = LevelButton::selectedLevelButton();
  if (selected && selected->spawner() == page) return selected;
  if (LevelButton* current = page->GetLevelButton(CurrentLevel::levelInfo()); current && !current->isLocked())
    return current;
  for (const Ref<LevelButton>& b : page->levelButtons())
    if (LevelButton* button = b.Get(); button && !button->isLocked()) return button;
  return nullptr;
}

void LevelSelectNavigation::EditingButtonsOf(LevelButton& button, std::vector<Selectable*>& out) {
  // The list is emptied first, so a caller that reuses it loses the earlier result.
  out.clear();
  for (const Ref<GameObject>* row : {&button.devButtons, &button.customButtons}) {
    GameObject* g = row->Get();
    if (!g || !g->activeInHierarchy()) continue;
    for (Transform* c : g->transform().children())
      if (auto* s = c->gameObject().GetComponent<Selectable>(); s && c->gameObject().activeSelf()) out.push_back(s);
  }
}

Selectable* LevelSelectNavigation::FirstShownTopRight() const {
  for (const Ref<Selectable>& r : topRight)
    if (Shown(r.Get())) return r.Get();
  return nullptr;
}

void LevelSelectNavigation::Focus(Selectable* target) {
  EventSystem* es = EventSystem::current();
  // A selection asked for while the event system is in the middle of another is dropped, not
  // queued.
  if (es && target && !es->alreadySelecting()) es->SetSelectedGameObject(&target->gameObject());
}

void LevelSelectNavigation::HandleLeave(LevelButton* from, int direction) {
  if (!from || !IsTopScene(&SceneAssets::LevelSelect())) return;
  if (direction < 0) {
    Focus(back.Get());
    return;
  }
  // To the right the first of these that is shown takes the focus: the button's own editing
  // buttons, Play, then the top-right row. If none is, the focus stays where it is.
  EditingButtonsOf(*from, _edits);
  if (!_edits.empty()) {
    Focus(_edits.front());
  } else if (Shown(play.Get())) {
    Focus(play.Get());
  } else if (Selectable* top = FirstShownTopRight()) {
    Focus(top);
  }
}

void LevelSelectNavigation::Relink(GameObject* focused) {
  Selectable* s = focused->GetComponent<Selectable>();
  if (!s) return;
  LevelButton* entry = LevelsEntry();
  Selectable* toggle = Shown(challengeToggle.Get()) ? challengeToggle.Get() : nullptr;
  if (s == back.Get()) {
    Link(*s, nullptr, FirstShownTopRight(), nullptr, entry);
    return;
  }
  for (size_t i = 0; i < topRight.size(); ++i) {
    if (topRight[i].Get() != s) continue;
    Selectable* left = back.Get();
    // The last shown button before this one wins, with Back as the fallback. With the middle of
    // three hidden, the third links left to the first, and the loop below links the first right to
    // the third.
    for (size_t j = 0; j < i; ++j)
      if (Shown(topRight[j].Get())) left = topRight[j].Get();
    Selectable* right = nullptr;
    for (size_t j = i + 1; j < topRight.size() && !right; ++j)
      if (Shown(topRight[j].Get())) right = topRight[j].Get();
    Link(*s, left, right, nullptr, entry);
    return;
  }
  if (s == play.Get()) {
    Selectable* left = toggle;
    // With the toggle hidden, left of Play leads to the last editing button of the entry level,
    // which mirrors the walk from those buttons to Play.
    if (!left && entry) {
      EditingButtonsOf(*entry, _edits);
      if (!_edits.empty()) left = _edits.back();
    }
    Link(*s, left, nullptr, entry, nullptr);
    return;
  }
  if (s == toggle) {
    Link(*s, nullptr, Shown(play.Get()) ? play.Get() : nullptr, entry, nullptr);
    return;
  }
  // An editing button: a chain from its level button to Play.
  if (LevelButton* owner = s->GetComponentInParent<LevelButton>(); owner && owner != s) {
    EditingButtonsOf(*owner, _edits);
    auto it = std::find(_edits.begin(), _edits.end(), s);
    // A control inside the level button that is not among its shown editing buttons keeps the
    // links it has.
    if (it == _edits.end()) return;
    Selectable* left = it == _edits.begin() ? owner : *(it - 1);
    Selectable* right = it + 1 != _edits.end() ? *(it + 1) : (Shown(play.Get()) ? play.Get() : nullptr);
    Link(*s, left, right, owner, owner);
  }
}

void LevelSelectNavigation::LateUpdate() {
  if (!IsTopScene(&SceneAssets::LevelSelect())) return;
  EventSystem* es = EventSystem::current();
  if (!es) return;
  // The focus also counts as lost when it sits on an object of another scene, such as one left
  // behind by a screen that was on top.
  GameObject* focused = es->currentSelectedGameObject();
  // A level button keeps the focus while its page is scrolled out of view (its canvas off).
  bool lost = !focused || focused->isDestroyPending() || !focused->activeInHierarchy() ||
              focused->scene() != gameObject().scene() ||
              (!focused->GetComponent<LevelButton>() && !EventSystemHelper::CanTakeFocus(focused));
  if (lost) {
    // Nothing of this screen has the focus (a redraw removed it, or no level is selected): the
    // selected level takes it, else Back.
    LevelButton* selected = LevelButton::selectedLevelButton();
    if (selected && selected->gameObject().activeInHierarchy() && !selected->gameObject().isDestroyPending())
      Focus(selected);
    else
      Focus(back.Get());
    return;
  }
  if (focused->GetComponent<LevelButton>()) return;  // the levels walk themselves
  Relink(focused);
}
