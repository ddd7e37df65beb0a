/*
 * Runs the credits scene from its layout to the return to the menu. Build lays the lines out in
 * one tall column under a masked viewport and wires up a scroller, which moves the column, swaps
 * the thank-you picture and finally calls HitBottom. The menu button and the back input call
 * HitBottom as well, so every way out shares one guarded path. The thank-you picture is a child of
 * the moving column and cancels that movement itself once it reaches the middle of the screen.
 */
#include "comics/InSceneEnd.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/Screen.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Audio.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "scenes/GameArt.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr LevelInfo VALENTINES_START{10, 0};
constexpr LevelInfo STORY_START{1, 0};
constexpr float LINE_WIDTH = 900;
constexpr Vector2 THANKS_SIZE{720, 960};

// The credits from the top: each line a term, with its size and whether it is a heading.
struct CreditLine {
  const char* term;
  float size;
  float gapBefore;
};
constexpr CreditLine CREDITS[] = {
    {"Credits/TheEnd", 130, 0},          {"Credits/Title", 96, 160},       {"Credits/MadeBy", 52, 120},
    {"Credits/Team", 72, 20},            {"Credits/BuiltWith", 52, 140},   {"Credits/Sdl", 56, 30},
    {"Credits/Box2d", 56, 30},           {"Credits/Json", 56, 30},         {"Credits/Font", 56, 30},
    {"Credits/Thanks", 84, 180},
};

}  // namespace

SequenceHandle InSceneEnd::SetVisibility(bool setVisible) {
  // Hiding has nothing to play, but the caller still gets a handle to a sequence that ends. The
  // lambda captures nothing, so its coroutine does not depend on the temporary closure once it is
  // suspended.
  if (!setVisible) return StartSequence([]() -> Sequence { co_await NextFrame{}; }());
  return StartSequence(ShowCr());
}

Sequence InSceneEnd::ShowCr() {
  Audio::State("state_world", "falling_in_love");
  if (TransitionCanvas::instance) co_await TransitionCanvas::instance->ActivateTransition(false, false);
  co_await NextFrame{};
}

// The scroller, the menu button and the back input can all arrive here. The flag is not reset, so
// the first call wins and the menu is loaded once.
void InSceneEnd::HitBottom() {
  if (_isFadingOut) return;
  _isFadingOut = true;
  StartSequence(HitBottomCr());
}

Sequence InSceneEnd::HitBottomCr() {
  co_await NextFrame{};
  bool valentines = FeaturesManager::instance() && FeaturesManager::instance()->enableValentinesLevels;
  // The level is set before the load starts, so the menu already finds the new one when it comes
  // up.
  CurrentLevel::SetLevel(valentines ? VALENTINES_START : STORY_START);
  if (SceneLoader::instance && mainMenuScene) SceneLoader::instance->LoadScene(mainMenuScene, true);
}

void InSceneEnd::Update() {
  // The menu button, escape and the pad's B leave early, as the end of the credits would.
  SceneBehaviour* current = SceneBehaviour::current();
  // Input counts only while this scene is the current one and no load is running; otherwise a
  // press meant for another screen would end the credits.
  if (!current || current->inScene() != this || (SceneLoader::instance && SceneLoader::instance->isWorking())) return;
  InputPlayer* player = InputMap::GetPlayer(0);
  if (player && player->GetButtonDown("MenuBack")) HitBottom();
}

float EndCreditsScroller::CurrentSpeed() const {
  bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2) ||
              Input::touchCount() > 0 || Input::anyKey();
  return held ? fastScrollSpeed : scrollSpeed;
}

void EndCreditsScroller::Start() { StartSequence(ScrollCr()); }

void EndCreditsScroller::OnDestroy() {
  _shake.Kill();
  _punch.Kill();
}

Sequence EndCreditsScroller::ScrollCr() {
  RectTransform* credits = endCreditsTransform.Get();
  RectTransform* viewport = viewportTransform.Get();
  _isScrolling = true;
  // The column's top is pinned to the viewport's bottom edge, so y is how far the top has risen.
  // The loop ends when the column's bottom has passed the viewport's top: with a viewport 1920
  // high and a column of 2774 that is y = 4694, about 34 seconds at 140 units per second.
  while (credits && viewport && credits->anchoredPosition().y < viewport->rect().height + credits->rect().height) {
    Vector2 p = credits->anchoredPosition();
    credits->SetAnchoredPosition({p.x, p.y + CurrentSpeed() * Time::deltaTime});
    co_await NextFrame{};
    // The objects may be destroyed while the sequence waits, so both references are fetched again
    // each frame; a null one ends the loop.
    credits = endCreditsTransform.Get();
    viewport = viewportTransform.Get();
  }
  _isScrolling = false;
  co_await WaitSeconds{waitBeforeGhost};
  // The damped sound state covers the change of picture and the wait after it, and is lifted
  // before the scene is asked to end.
  Audio::State("state_damp", "true");
  if (ui::Image* thanks = thanksForPlayingImage.Get()) {
    if (thanksSpriteGhost) thanks->sprite = thanksSpriteGhost;
    Transform& t = thanks->transform();
    // Both tweens are kept in fields so that OnDestroy can stop them before they outlive the
    // scroller.
    _shake = Tween::ShakePosition(t, 0.4f, 10, 20, 90, true);
    _punch = Tween::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1);
  }
  Audio::Event("ui_challenge");
  co_await WaitSeconds{waitAfterGhost};
  Audio::State("state_damp", "false");
  if (InSceneEnd* end = inSceneEnd.Get()) end->HitBottom();
}

void EndCreditsStickyImage::LateUpdate() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  // Screen pixels, y up: past the middle it is held there.
  Rect r = rt->screenRect();
  float middle = static_cast<float>(Screen::height()) / 2;
  float centre = r.y + r.height / 2;
  // Below the middle the picture simply rides with the credits. The height check also keeps the
  // division below from dividing by zero.
  if (centre <= middle || rt->rect().height <= 0) return;
  // The overshoot is in screen pixels but the position is in canvas units. A picture 960 units
  // high that covers 480 pixels gives 0.5 pixels per unit, so 30 pixels past the middle move it
  // down by 60 units.
  float pixelsPerUnit = r.height / rt->rect().height;
  Vector2 p = rt->anchoredPosition();
  rt->SetAnchoredPosition({p.x, p.y - (centre - middle) / pixelsPerUnit});
}

void InSceneEnd::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("End", Backdrop::sky);
  GameObject& root = frame.canvas->gameObject();
  auto* controller = root.AddComponent<InSceneEnd>();
  controller->mainMenuScene = &SceneAssets::Menu();

  RectTransform* viewport = RectTransform::Create("Viewport", frame.content);
  viewport->Stretch();
  viewport->gameObject().AddComponent<RectMask2D>();

  // The credits hang below the viewport at first, their top at its bottom edge.
  RectTransform* credits = RectTransform::Create("Credits", viewport);
  credits->SetAnchors({0.5f, 0}, {0.5f, 0});
  credits->SetPivot({0.5f, 1});
  // y walks down from the column's top and so goes negative. The first line is 130 * 1.4 = 182
  // high; with a gap of 160 the second starts at -342.
  float y = 0;
  for (const CreditLine& line : CREDITS) {
    y -= line.gapBefore;
    Text* text = DefaultControls::CreateText(&credits->transform(), "", line.size, GameArt::INK);
    ScreenLayout::Localize(text, line.term);
    text->gameObject().SetName(line.term);
    RectTransform* rt = text->rectTransform();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({LINE_WIDTH, line.size * 1.4f});
    rt->SetAnchoredPosition({0, y});
    y -= line.size * 1.4f;
  }
  y -= 80;
  ui::Image* thanks = DefaultControls::CreateImage(&credits->transform(), SpriteCache::Load("Comics/thanks"), THANKS_SIZE);
  thanks->gameObject().SetName("Thanks");
  thanks->raycastTarget = false;
  RectTransform* thanksRect = thanks->rectTransform();
  thanksRect->SetAnchors({0.5f, 1}, {0.5f, 1});
  thanksRect->SetPivot({0.5f, 1});
  thanksRect->SetAnchoredPosition({0, y});
  thanks->gameObject().AddComponent<EndCreditsStickyImage>();
  y -= THANKS_SIZE.y;
  // By now -y is the full height of lines, gaps and picture, 2774 units. ScrollCr reads this
  // height to know when the credits have run out, so anything added to the column must be counted
  // in y.
  credits->SetSizeDelta({LINE_WIDTH, -y});
  credits->SetAnchoredPosition({0, 0});

  Button* menu = DefaultControls::CreateButton(&frame.content->transform(), "", ScreenLayout::BACK_BUTTON_SIZE);
  ScreenLayout::Localize(menu, "Pause/Menu");
  menu->gameObject().SetName("Main menu");
  RectTransform* menuRect = menu->rectTransform();
  menuRect->SetAnchors({0, 1}, {0, 1});
  menuRect->SetPivot({0, 1});
  menuRect->SetAnchoredPosition({48, -56});
  menu->onClick += [controller] { controller->HitBottom(); };

  auto* scroller = root.AddComponent<EndCreditsScroller>();
  scroller->endCreditsTransform = credits;
  scroller->viewportTransform = viewport;
  scroller->inSceneEnd = controller;
  scroller->thanksForPlayingImage = thanks;
  scroller->thanksSpriteGhost = SpriteCache::Load("Comics/thanks_ghost");
}
