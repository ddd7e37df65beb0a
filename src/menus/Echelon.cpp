/*
 * Runs the main menu's pages through two calls: SetTransition switches a page's canvas on or off
 * by its distance, and Activate, on gaining or losing the centre, tries to move the focus and
 * starts the page's sound, analytics event and tweens. The overrides call the base first, so
 * _isActive is already up to date when their own effects begin. Each tween is kept in a member, so
 * that it can be killed before its successor starts and again in OnDestroy.
 */
#include "menus/Echelon.h"

#include <cmath>

#include "comics/MenuComicLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/Selector.h"
#include "platform/AnalyticsManager.h"
#include "platform/Audio.h"
#include "scenes/SceneLoader.h"

using namespace engine;
using namespace engine::ui;

namespace {
void ScreenEvent(const char* name) {
  if (AnalyticsManager::instance) AnalyticsManager::instance->ScreenEvent(name);
}
}  // namespace

// --- Echelon ---------------------------------------------------------------------------------------

void Echelon::Awake() {
  if (!canvas.Get()) canvas = Ref<Canvas>(GetComponent<Canvas>());
}

void Echelon::Init(float width) {
  if (auto* rt = GetComponent<RectTransform>()) rt->SetSizeDelta({width, rt->sizeDelta().y});
}

void Echelon::SetTransition(float t) {
  _transition = t;
  if (Canvas* c = canvas.Get()) {
    // Both bounds are exclusive. With 1.4, a neighbour one page away still draws and can slide in
    // already visible, while a page two away does not.
    bool visible = t > -VISIBLE_DISTANCE && t < VISIBLE_DISTANCE;
    // This runs for every step of a slide, so the canvas is touched only when its state really
    // changes.
    if (c->enabled() != visible) c->SetEnabled(visible);
  }
}

void Echelon::Activate(bool b) {
  _isActive = b;
  if (b) GiveFocus();
}

void Echelon::OnEnable() {
  // _isActive outlives a disable, so the active page asks for the focus again when its object
  // comes back.
  if (_isActive) GiveFocus();
}

void Echelon::GiveFocus() {
  GameObject* target = defaultSelectedObject.Get();
  EventSystem* es = EventSystem::current();
  // If the default control can't take the focus yet, the current selection is left alone;
  // ComicsEchelon relies on this and asks again once its book is open.
  if (target && es && EventSystemHelper::CanTakeFocus(target)) es->SetSelectedGameObject(target);
}

// --- GameEchelon -----------------------------------------------------------------------------------

void GameEchelon::Awake() {
  Echelon::Awake();
  // The resting colour is read once, before any flash. Reading it in Activate could catch a
  // half-faded white and make that the new resting colour.
  if (ui::Image* glass = innerGlassImage.Get()) _innerColor = glass->color();
}

void GameEchelon::OnDestroy() {
  _glass.Kill();
  _punch.Kill();
}

void GameEchelon::Activate(bool b) {
  Echelon::Activate(b);
  if (!b) return;
  Audio::Event("ui_select_play");
  ScreenEvent("zidi");
  if (ui::Image* glass = innerGlassImage.Get()) {
    _glass.Kill();
    glass->SetColor(Color::white());
    _glass = Tween::ColorTo(*glass, _innerColor, 0.3f).SetUpdate(true);
  }
  if (GameObject* magnifier = magnifyingThingy.Get()) {
    // A punch is relative to the scale it starts from, so the old one is killed with true to end
    // it at rest first; otherwise quick page changes could leave the magnifier at a wrong size.
    _punch.Kill(true);
    _punch = Tween::PunchScale(magnifier->transform(), {-0.1f, -0.1f, -0.1f}, 1.3f, 7, 0.3f).SetUpdate(true);
  }
}

namespace {
// Clicks are taken again one frame after a click.
Sequence AcceptClicksNextFrame(bool* flag) {
  // The flag belongs to the page that starts this sequence, so the two have to share a lifetime:
  // start it on the owner of the flag.
  co_await NextFrame{};
  *flag = false;
}
}  // namespace

void GameEchelon::Click() {
  // A second click in the same frame stops at _isClicked, and one made during a scene load stops
  // at isWorking. Without a scene or a loader, the sound and punch still play but nothing loads.
  if (_isClicked || (SceneLoader::instance && SceneLoader::instance->isWorking())) return;
  _isClicked = true;
  Audio::Event("ui_select_general_bird");
  if (GameObject* magnifier = magnifyingThingy.Get()) {
    _punch.Kill(true);
    _punch = Tween::PunchScale(magnifier->transform(), {-0.1f, -0.1f, -0.1f}, 0.3f, 10, 1).SetUpdate(true);
  }
  if (sceneSO && SceneLoader::instance) SceneLoader::instance->LoadScene(sceneSO, true);
  StartSequence(AcceptClicksNextFrame(&_isClicked));
}

// --- SettingsEchelon -------------------------------------------------------------------------------

void SettingsEchelon::Start() {
  if (RectTransform* p = panel.Get()) _startPosition = p->anchoredPosition();
  _started = true;
  // Transitions that came before Start moved only the canvas, because the panel's resting position
  // was not known; the last one is replayed here to place the panel too.
  SetTransition(_transition);
}

void SettingsEchelon::SetTransition(float t) {
  Echelon::SetTransition(t);
  RectTransform* p = panel.Get();
  if (!p || !_started) return;
  // The absolute value makes the panel sink alike to either side: with a resting y of 0 and
  // disappearY of -400, both t = 0.5 and t = -0.5 give -200.
  p->SetAnchoredPosition({_startPosition.x, Mathf::Lerp(_startPosition.y, disappearY, std::abs(t))});
}

void SettingsEchelon::Activate(bool b) {
  Echelon::Activate(b);
  if (!b) return;
  Audio::Event("ui_select_options");
  ScreenEvent("settings");
}

// --- CreditsEchelon --------------------------------------------------------------------------------

void CreditsEchelon::OnEnable() {
  Echelon::OnEnable();
  if (RectTransform* s = splashImage.Get()) s->transform().SetLocalScale(0);
}

void CreditsEchelon::OnDestroy() { _scale.Kill(); }

void CreditsEchelon::Activate(bool b) {
  Echelon::Activate(b);
  RectTransform* s = splashImage.Get();
  if (b) {
    ScreenEvent("credits");
    Audio::Event("ui_select_credits");
  }
  if (!s) return;
  _scale.Kill();
  // One tween serves both directions, so leaving during the pop-in turns the picture back from the
  // size it has reached. It overshoots a little on the way in and speeds up on the way out.
  _scale = Tween::Scale(s->transform(), b ? 1.0f : 0.0f, 0.4f).SetEase(b ? Ease::OutBack : Ease::InExpo).SetUpdate(true);
}

// --- StatsEchelon ----------------------------------------------------------------------------------

void StatsEchelon::Awake() {
  Echelon::Awake();
  // A lower anchor at y 1 folds the area up to its parent's top edge, the state Activate(false)
  // also returns it to.
  if (RectTransform* area = individualArea.Get()) area->SetAnchorMin({0, 1});
}

void StatsEchelon::OnDestroy() {
  _anchor.Kill();
  _punch.Kill();
}

void StatsEchelon::Activate(bool b) {
  Echelon::Activate(b);
  if (RectTransform* area = individualArea.Get()) {
    _anchor.Kill();
    // Activating brings the lower anchor's y from 1 to 0 and leaving takes it back, each in 0.15
    // seconds; x stays 0.
    _anchor = Tween::To([area] { return area->anchorMin(); }, [area](Vector2 v) { area->SetAnchorMin(v); },
                        Vector2{0, b ? 0.0f : 1.0f}, 0.15f)
                  .SetUpdate(true)
                  .SetTarget(area);
  }
  if (!b) return;
  ScreenEvent("stats");
  Audio::Event("ui_select_progress");
  _punch.Kill(true);
  _punch = Tween::PunchScale(transform(), {-0.03f, 0.03f, 0}, 0.2f, 10, 1).SetUpdate(true);
}

// --- ComicsEchelon ---------------------------------------------------------------------------------

void ComicsEchelon::Start() { StartSequence(FirstFrameCr()); }

void ComicsEchelon::OnDestroy() {
  _scale.Kill();
  _punch.Kill();
}

bool ComicsEchelon::isOpen() const {
  GameObject* open = bookOpen.Get();
  return open && open->activeSelf();
}

void ComicsEchelon::ShowBook(bool open) {
  if (GameObject* o = bookOpen.Get()) o->SetActive(open);
  if (GameObject* c = bookClosed.Get()) c->SetActive(!open);
}

Sequence ComicsEchelon::FirstFrameCr() {
  co_await NextFrame{};
  // A page already turned to by then is opening on its own.
  if (_isActive) co_return;
  transform().SetLocalScale(hideScale);
  ShowBook(false);
}

void ComicsEchelon::Activate(bool b) {
  Echelon::Activate(b);
  // Cancels a pending FirstFrameCr, AppearCr or DisappearCr. Without it, a page left within
  // openDuration would still open its book after it had gone.
  StopAllSequences();
  if (b) {
    ScreenEvent("comic");
    StartSequence(AppearCr());
  } else {
    StartSequence(DisappearCr());
  }
}

Sequence ComicsEchelon::AppearCr() {
  _scale.Kill();
  _scale = Tween::Scale(transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true).SetTarget(&transform());
  // Growing takes 0.2 seconds and the default wait is 0.15, so the book opens just before the page
  // reaches full size.
  co_await WaitUnscaledSeconds{openDuration};
  ShowBook(true);
  Audio::Event("ui_select_comics");
  // A world may have been finished since the page was built.
  for (ChapterButton* chapter : gameObject().GetComponentsInChildren<ChapterButton>()) chapter->Refresh();
  if (GameObject* open = bookOpen.Get()) {
    _punch.Kill(true);
    _punch = Tween::PunchScale(open->transform(), {0.05f, 0.05f, 0.05f}, 0.2f, 10, 1).SetUpdate(true);
  }
  // The chapters were closed in the book when the page took the focus.
  if (_isActive) GiveFocus();
}

Sequence ComicsEchelon::DisappearCr() {
  ShowBook(false);
  if (GameObject* open = bookOpen.Get()) {
    _punch.Kill(true);
    _punch = Tween::PunchScale(open->transform(), {-0.05f, -0.05f, -0.05f}, 0.2f, 10, 1).SetUpdate(true);
    // The shrink waits for the 0.2 second punch and then takes 0.4, so leaving lasts about 0.6
    // seconds, or 0.4 when there is no open book object.
    co_await _punch.WaitForCompletion();
  }
  // Stopping the sequences does not stop a tween they started, so a growth still running is ended
  // here before the opposite one begins.
  _scale.Kill();
  _scale = Tween::Scale(transform(), hideScale, 0.4f).SetEase(Ease::InExpo).SetUpdate(true).SetTarget(&transform());
}
