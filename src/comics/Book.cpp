/*
 * Spawns the pages of a comic strip as children and turns them by drag, tap, confirm or stick.
 * Awake must spawn them before Start collects them into the page list. Every turn changes the page
 * number, lets SwitchPage ready the new page, and sets a target; Update then eases the shared
 * transition towards that target and gives each page its own distance from it. The book's state
 * follows the current page's and decides whether input counts and whether the prompt to turn
 * repeats.
 */
#include "comics/Book.h"

#include <algorithm>
#include <cmath>

#include "comics/ComicLoader.h"
#include "comics/InSceneComic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WideScreenToggle.h"
#include "level/Prefab.h"
#include "level/Prewarmer.h"
#include "level/SimplePool.h"
#include "platform/Audio.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void Book::Awake() {
  _player = InputMap::GetPlayer(0);
  // The loader's comic wins over the one set on the book, and the built-in backup is used when
  // neither exists.
  const ComicStripSO* strip = ComicLoader::currentComic ? ComicLoader::currentComic : backupComic;
  if (!strip) strip = &ComicStrips::Backup();
  LoadComic(*strip);
  if (_player)
    if (ControllerPtr pad = _player->lastActiveController()) _invertControls = pad->hardwareTypeGuid() == SIRI_REMOTE;
  _pageNumberInt = 0;
  _target = 0;
  transition = 0;
}

void Book::OnDestroy() { _hint.Kill(); }

void Book::LoadComic(const ComicStripSO& strip) {
  currentComic = &strip;
  auto add = [this](const Prefab* prefab, const ComicFrameSO& frame) {
    if (!prefab) return;
    GameObject* g = SimplePool::Spawn(*prefab, Vector3{0, 0, 0}, 0);
    if (!g) return;
    g->transform().SetParent(&transform(), false);
    g->transform().SetLocalPosition({0, 0, 0});
    // Start takes the page order from the child order, so each page must go in last.
    g->transform().SetAsLastSibling();
    if (Page* page = g->GetComponent<Page>()) page->Init(frame);
  };
  for (const ComicFrameSO& frame : strip.frames) add(pagePrefab, frame);
  add(pageToNextPrefab, strip.lastFrame);
  OnLoad.Raise(&strip);
}

void Book::Start() {
  _pages.clear();
  for (Transform* child : transform().children())
    if (Page* page = child->gameObject().GetComponent<Page>()) _pages.emplace_back(page);
  _numberOfPages = static_cast<int>(_pages.size());
  if (_pages.empty()) return;
  SetState(_pages[0]->initialBookState);
  // The first page is shown, the second is readied ahead of its turn, and the rest stay hidden
  // until SwitchPage reaches them.
  for (int i = 0; i < _numberOfPages; ++i) {
    Page* page = _pages[static_cast<size_t>(i)].Get();
    if (i == 0)
      page->ReadyPage(true, true);
    else if (i == 1)
      page->ReadyPage(true, false);
    else
      page->SetView(false);
  }
}

Page* Book::CurrentPage() const {
  if (_pageNumberInt < 0 || _pageNumberInt >= _numberOfPages) return nullptr;
  return _pages[static_cast<size_t>(_pageNumberInt)].Get();
}

void Book::Update() {
  UpdateState();
  UpdatePageTurn();
}

void Book::UpdateState() {
  Page* page = CurrentPage();
  if (!page) return;
  if (page->state() == Page::State::flippable && _state != State::flippable) SetState(State::flippable);
  if (page->state() == Page::State::flipMeNow && _state != State::flipMeNow) SetState(State::flipMeNow);
  // The prompt repeats while the book asks to be turned.
  if (_nextFlag && Time::unscaledTime >= _nextPromptTime && !_isPageGrabbed) {
    PlayHint();
    _nextPromptTime = Time::unscaledTime + PROMPT_PERIOD;
  }
}

void Book::SetState(State s) {
  _state = s;
  bool next = s == State::flipMeNow;
  // The first prompt is due at once, but setting flipMeNow again while it holds does not restart
  // the timer.
  if (next && !_nextFlag) _nextPromptTime = Time::unscaledTime;
  _nextFlag = next;
}

void Book::PlayHint() {
  ++_hintsPlayed;
  _hint.Kill();
  animatedTransition = 0;
  // Half a sine wave: the offset rises to 0.12 at the middle and is back at about 0 at the end, so
  // the page peeks and settles without changing the target.
  _hint = Tween::Float(0, 1, HINT_TIME, [this](float k) { animatedTransition = HINT_AMOUNT * std::sin(k * 3.14159265f); })
              .SetEase(Ease::Linear)
              .SetUpdate(true);
}

void Book::UpdatePageTurn() {
  // Across the page's column: on a wide screen a drag over the page turns it as on a phone.
  const float screenWidth = static_cast<float>(std::max(Screen::width(), 1));
  // If the aspect were 0.5, a 1920 x 1080 screen would get a column 540 pixels wide starting at
  // 690, and x would run from 0 to 1 across it.
  const float width = ui::WideScreenToggle::IsWideScreen()
                          ? std::min(screenWidth, static_cast<float>(Screen::height()) * ui::WideScreenToggle::widescreenAspect)
                          : screenWidth;
  const float left = (screenWidth - width) / 2;
  const float x = std::clamp((Input::mousePosition().x - left) / width, 0.0f, 1.0f);
  float d;
  if (Input::GetMouseButtonDown(0) && _state != State::inactive && !OnLastPage()) {
    _isPageGrabbed = true;
    // Makes d start at 1 wherever the page is grabbed. Grabbed at x 0.8 the offset is 0.2, so
    // dragging to 0.3 gives d 0.5 and a target half a page on.
    _pageGrabOffset = 1 - x;
    _grabTime = Time::unscaledTime;
    _grabX = x;
    Audio::Event("i_flip_page_loop_start");
    d = 1;
  } else {
    d = x + _pageGrabOffset;
    // A release without a grab (on the closing page, or before the book may turn) turns nothing.
    if (Input::GetMouseButtonUp(0) && _isPageGrabbed) {
      if (Time::unscaledTime - _grabTime < TAP_TIME && std::fabs(x - _grabX) < TAP_MOVE) {
        // A tap: the right half turns on, the left half back.
        Audio::Event("i_flip_page_loop_stop");
        _isPageGrabbed = false;
        _lastYPositions.clear();
        if (x >= 0.5f)
          FlipToNextPage();
        else
          FlipToPreviousPage();
        _target = static_cast<float>(_pageNumberInt);
      } else {
        Release(d);
      }
    }
  }
  if (_isPageGrabbed) _target = 1 - d + static_cast<float>(_pageNumberInt);
  // A drag may pull at most half a page past either end.
  _target = std::clamp(_target, -0.5f, static_cast<float>(_numberOfPages) - 0.5f);

  const float follow = _isPageGrabbed ? GRAB_FOLLOW : REST_FOLLOW;
  // Covers 0.9 of the remaining gap per update while grabbed, so the page sticks to the pointer,
  // and 0.1 at rest, so it glides.
  transition += (_target + animatedTransition - transition) * follow;
  for (int i = 0; i < _numberOfPages; ++i) {
    Page* page = _pages[static_cast<size_t>(i)].Get();
    if (!page) continue;
    // 0 for the page lying open, positive for pages already turned, negative for those to come.
    float t = transition - static_cast<float>(i);
    page->transition = t;
    Vector3 p = page->transform().localPosition();
    // The open page gets z -0.1 and its neighbours 0.9, which puts it nearest to a camera at
    // negative z.
    page->transform().SetLocalPosition({p.x, p.y, t * t - 0.1f});
  }

  if (_isPageGrabbed) {
    _lastYPositions.push_back(d);
    while (static_cast<int>(_lastYPositions.size()) > MAX_DRAG_POSITIONS) _lastYPositions.pop_front();
    if (_lastYPositions.size() >= 2) {
      // Average change per update over the last ten samples at most; it only feeds the sound.
      _transitionSpeed = std::fabs((_lastYPositions.back() - _lastYPositions.front()) /
                                   static_cast<float>(_lastYPositions.size() - 1));
      Audio::Rtpc("rtpc_comic_drag_velocity", _transitionSpeed * transitionSpeedSoundFactor);
    }
  }

  // Confirm (Return, Space, the pad's A) reads on, unless a selected button of the comic (Skip)
  // takes it.
  if (_player && _player->GetButtonDown("Confirm") && _state != State::inactive && !OnLastPage() && !_isPageGrabbed &&
      ConfirmIsMine()) {
    FlipToNextPage();
    // Returning here keeps the stick from turning a second page in the same update.
    return;
  }

  float a = _player ? _player->GetAxisRaw("PageTurn") : 0;
  if (_invertControls) a = -a;
  // A held stick turns a page every 0.4 seconds. Taps and confirm restart this wait too, as they
  // share the flip methods.
  const bool canStick = Time::unscaledTime - _lastPageTurnTime > STICK_REPEAT && _state != State::inactive && !OnLastPage();
  if (a > STICK_THRESHOLD && canStick) {
    FlipToNextPage();
    return;
  }
  if (a < -STICK_THRESHOLD && canStick) FlipToPreviousPage();
}

bool Book::ConfirmIsMine() const {
  // In the comic scene only while it is the one on top, uncovered and not leaving.
  if (InSceneComic* comic = InSceneComic::instance) {
    if (comic->book.Get() != this || comic->isExiting()) return false;
    SceneBehaviour* current = SceneBehaviour::current();
    if (!current || current->inScene() != comic) return false;
    if (TransitionCanvas::instance && TransitionCanvas::instance->isActive()) return false;
  }
  if (ui::EventSystem* events = ui::EventSystem::current())
    if (GameObject* selected = events->currentSelectedGameObject();
        selected && selected->activeInHierarchy() && selected->scene() == gameObject().scene())
      return false;
  return true;
}

// Decides where a drag ends. A fling goes by its direction: samples falling from 1.0 to 0.73 over
// ten updates give v -0.03, beyond the default threshold of 0.02, so the page turns on although d
// is above 0.5. A slow release turns on only when d is below 0.5 and otherwise stays.
void Book::Release(float d) {
  float v = 0;
  if (_lastYPositions.size() >= 2)
    v = (_lastYPositions.back() - _lastYPositions.front()) / static_cast<float>(_lastYPositions.size() - 1);
  int page = _pageNumberInt;
  if (std::fabs(v) <= velocityThreshold) {
    if (d < 0.5f) ++page;
    if (page != _numberOfPages - 1) PlayHint();
  } else if (v > velocityThreshold) {
    --page;
  } else {
    ++page;
  }
  // The inner max keeps the upper bound from falling below the lower one when there are no pages.
  page = std::clamp(page, 0, std::max(_numberOfPages - 1, 0));
  if (page != _pageNumberInt) {
    int was = _pageNumberInt;
    _pageNumberInt = page;
    SwitchPage();
    if (page == was - 1) Audio::Event("i_flip_page_previous");
    if (page == was + 1) Audio::Event("i_flip_page_next");
  }
  Audio::Event("i_flip_page_loop_stop");
  _isPageGrabbed = false;
  // Aims at a whole page again, dropping what is left of the drag.
  _target = static_cast<float>(_pageNumberInt);
  _lastYPositions.clear();
}

void Book::FlipToNextPage() {
  if (OnLastPage()) return;
  Audio::Event("i_flip_page_next");
  // The number changes first, because SwitchPage works on the current page.
  ++_pageNumberInt;
  SwitchPage();
  _target = static_cast<float>(_pageNumberInt);
  _lastPageTurnTime = Time::unscaledTime;
}

void Book::FlipToPreviousPage() {
  if (_pageNumberInt <= 0) return;
  Audio::Event("i_flip_page_previous");
  --_pageNumberInt;
  SwitchPage();
  _target = static_cast<float>(_pageNumberInt);
  _lastPageTurnTime = Time::unscaledTime;
}

void Book::SwitchPage() {
  Page* page = CurrentPage();
  if (!page) return;
  // The book falls back to the new page's initial state; UpdateState raises it again once that
  // page reports it may be turned.
  SetState(page->initialBookState);
  page->SetView(true);
  if (_pageNumberInt + 1 < _numberOfPages)
    if (Page* next = _pages[static_cast<size_t>(_pageNumberInt + 1)].Get()) next->ReadyPage(true, false);
}

void Book::ActivateFlippable() {
  SetState(State::flipMeNow);
  if (Page* page = CurrentPage()) page->SetState(Page::State::flipMeNow);
}

void Book::DespawnPages() {
  const auto& children = transform().children();
  // Copied first, since moving a page to another parent changes the child list being read.
  std::vector<GameObject*> pages;
  for (Transform* c : children) pages.push_back(&c->gameObject());
  Prewarmer* warm = Prewarmer::instance();
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    if (warm) (*it)->transform().SetParent(&warm->transform(), false);
    SimplePool::Despawn(*it);
  }
  _pages.clear();
  // With a count of 0 CurrentPage gives null and OnLastPage is true, so no new drag can start.
  _numberOfPages = 0;
}
