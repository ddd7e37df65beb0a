/*
 * Draws the touch stick from three cooperating behaviours under one canvas. Stick decides each
 * frame whether anything shows: it parks the ring and switches the canvas off for a pad or an idle
 * stick, and puts the ring at the press point while aiming. Thumb and StickArrow find that canvas
 * through their parent and skip their idle work while it is off. The arrow takes its direction
 * from the thumb's anchored position, so a change to how the thumb is placed also turns the arrow.
 * ShotManager supplies the aim.
 */
#include "menus/Stick.h"

#include <cmath>

#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuArt.h"
#include "menus/MenuWidgets.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float RING = 230;
constexpr float THUMB = 120;

// No last active controller at all counts as no pad, so the stick stays available.
bool PadInUse() {
  ControllerPtr c = InputMap::lastActiveController();
  return c && c->type() == ControllerType::joystick;
}

// A true result also proves that ShotManager::instance exists; the updates below dereference it
// without another check on the strength of that.
bool Aiming() { return ShotManager::instance && ShotManager::instance->isShooting; }

// Screen pixels to the canvas's own units.
float PixelsToCanvas(const Component& c) {
  const Canvas* canvas = c.GetComponentInParent<Canvas>();
  const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  // At a root scale of 2, 200 pixels become 100 canvas units. With no canvas or a scale of zero
  // the factor is 1, which avoids the division.
  return root && root->scaleFactor > 0 ? 1 / root->scaleFactor : 1;
}

}  // namespace

// --- Stick -----------------------------------------------------------------------------------------

Stick* Stick::Build(RectTransform* overlay) {
  RectTransform* rt = RectTransform::Create("Stick", overlay, false);
  // The canvas goes on first, so that the parts below find it when they wake.
  auto* ownCanvas = rt->gameObject().AddComponent<Canvas>();
  // PlaceOnScreen measures from the parent's lower left corner, so these anchors have to stay at
  // zero. The centred pivot puts the middle of the ring, not its corner, on the press point.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({RING, RING});
  rt->SetAnchoredPosition(AWAY);
  ui::Image* ring = MenuWidgets::Picture(rt, MenuArt::Icon("stick_ring"), Color::white().WithAlpha(0.55f));
  RectTransform* arrowRect = MenuWidgets::Box("StickArrow", &rt->transform(), {0, 0});
  arrowRect->Stretch();
  ui::Image* arrowImage = MenuWidgets::Picture(arrowRect, MenuArt::Icon("stick_arrow"), Color::white().WithAlpha(0.9f));
  RectTransform* thumbRect = MenuWidgets::Box("Thumb", &rt->transform(), {THUMB, THUMB});
  auto* thumbImage = thumbRect->gameObject().AddComponent<ui::Image>();
  thumbImage->sprite = DefaultControls::DiscSprite();
  thumbImage->type = ImageType::sliced;
  thumbImage->SetColor(Color::white().WithAlpha(0.6f));
  // The pieces lie under the finger, so they must not become targets of the pointer themselves.
  for (ui::Image* i : {ring, arrowImage, thumbImage}) i->raycastTarget = false;
  auto* thumb = thumbRect->gameObject().AddComponent<Thumb>();
  thumb->hideWhenNotShooting = false;
  auto* arrow = arrowRect->gameObject().AddComponent<StickArrow>();
  arrow->image = arrowImage;
  arrow->thumb = &thumbRect->gameObject();
  auto* stick = rt->gameObject().AddComponent<Stick>();
  stick->image = ring;
  stick->canvas = ownCanvas;
  stick->hideWhenNotShooting = true;
  // Activated last: the Awake methods read the colours of the images assigned above and keep them
  // as the colours to return to.
  rt->gameObject().SetActive(true);
  return stick;
}

void Stick::PlaceOnScreen(RectTransform& rt, Vector2 screen) {
  RectTransform* parent = rt.parentRect();
  Vector2 local;
  if (!parent || !parent->ScreenPointToLocalPoint(screen, local)) return;
  // Anchored at the parent's lower left corner.
  Rect r = parent->rect();
  // The local point counts from the parent's pivot, while the anchored position counts from its
  // corner. In a parent 1080 wide with a centred pivot r.x is -540, so a local x of 0 becomes 540.
  rt.SetAnchoredPosition({local.x - r.x, local.y - r.y});
}

void Stick::Awake() {
  if (auto* rt = GetComponent<RectTransform>()) _originalPos = rt->anchoredPosition();
  if (ui::Image* i = image.Get()) _defaultColor = i->color();
}

void Stick::OnDestroy() { _fade.Kill(); }

void Stick::Place(RectTransform& rt, Vector2 anchored) {
  // The position is written only when it differs, so a stick already parked at AWAY is not moved
  // again every frame.
  if (rt.anchoredPosition() != anchored) rt.SetAnchoredPosition(anchored);
}

void Stick::SetDrawn(bool drawn) {
  // Switching off the canvas and not the object leaves this behaviour updating, so it can notice
  // the next aim.
  if (Canvas* c = canvas.Get(); c && c->enabled() != drawn) c->SetEnabled(drawn);
}

void Stick::Update() {
  auto* rt = GetComponent<RectTransform>();
  ui::Image* img = image.Get();
  if (!rt || !img) return;
  // Checked before the aim, so a pad hides the stick even during a shot. Clearing _isActive makes
  // the next touch aim start its fade from the beginning.
  if (PadInUse()) {
    _isActive = false;
    _fade.Kill();
    Place(*rt, AWAY);
    SetDrawn(false);
    return;
  }
  if (Aiming()) {
    // Runs once per aim: the ring starts at full white and fades to its default alpha within
    // FADE_IN. Without the flag the tween would restart every frame and never get anywhere.
    if (!_isActive) {
      _isActive = true;
      _fade.Kill();
      img->SetColor(Color::white());
      _fade = Tween::Fade(*img, _defaultColor.a, FADE_IN).SetUpdate(true);
    }
    SetDrawn(true);
    // Set again every frame from the start of the press, so the ring stays there while the pointer
    // moves.
    PlaceOnScreen(*rt, ShotManager::instance->inputStartPosition);
    return;
  }
  if (_isActive) {
    _isActive = false;
    _fade.Kill();
  }
  // The ring is transparent between aims even if hideWhenNotShooting is false. In that case the
  // canvas stays on for the thumb and the ring glides back to _originalPos.
  img->SetColor(_defaultColor.WithAlpha(0));
  SetDrawn(!hideWhenNotShooting);
  if (hideWhenNotShooting) Place(*rt, AWAY);
  else Place(*rt, Vector2::Lerp(rt->anchoredPosition(), _originalPos, lerpSpeed));
}

// --- Thumb -----------------------------------------------------------------------------------------

void Thumb::Awake() {
  // The search starts at the parent, which carries the stick's own canvas when Build made it.
  if (Transform* p = transform().parent()) _stickCanvas = p->gameObject().GetComponentInParent<Canvas>();
  _image = GetComponent<ui::Image>();
  if (ui::Image* i = _image.Get()) _defaultColor = i->color();
  _clearColor = _defaultColor.WithAlpha(0);
}

void Thumb::OnDestroy() { _fade.Kill(); }

void Thumb::Update() {
  auto* rt = GetComponent<RectTransform>();
  ui::Image* img = _image.Get();
  if (!rt || !img) return;
  bool aiming = Aiming();
  if (!aiming && _stickCanvas.Get() && !_stickCanvas.Get()->enabled()) {
    // Nothing of it shows: the next aim starts afresh.
    _isActive = false;
    return;
  }
  if (aiming) {
    // True on the first frame of an aim; a fade left over from the rest before it must not go on
    // changing the colour.
    if (!_isActive || !_started) {
      _fade.Kill();
      img->SetColor(_clearColor);
    }
    _isActive = _started = true;
    const ShotManager& shot = *ShotManager::instance;
    // The direction is scaled from pixels to canvas units, so the offset matches the pointer's
    // travel at any canvas scale when followAmount is 1.
    Vector2 d = shot.currentDirection * (followAmount * PixelsToCanvas(*this));
    if (shot.invert == 1) d = -d;  // under the finger either way
    rt->SetAnchoredPosition(d);
    // Drops whatever scale the idle pulse had reached.
    transform().SetLocalScale(1);
    return;
  }
  // Holds on the first idle frame after an aim, and on the very first update if no aim came before
  // it. The flags set below keep the fade from restarting on later frames.
  if (_isActive || !_started) {
    _fade.Kill();
    _fade = Tween::Fade(*img, _defaultColor.a, fadeSpeedColor).SetUpdate(true);
  }
  _isActive = false;
  _started = true;
  // With PULSE at 0.05 the scale swings between 0.95 and 1.05, once every pi seconds or so at a
  // PULSE_SPEED of 2.
  float s = 1 + PULSE * std::sin(PULSE_SPEED * Time::time);
  transform().SetLocalScale({s, s, 1});
  if (hideWhenNotShooting) rt->SetAnchoredPosition(Stick::AWAY);
  else rt->SetAnchoredPosition(Vector2::Lerp(rt->anchoredPosition(), {0, 0}, lerpSpeedBackToCentre));
}

// --- StickArrow ------------------------------------------------------------------------------------

void StickArrow::Awake() {
  if (Transform* p = transform().parent()) _stickCanvas = p->gameObject().GetComponentInParent<Canvas>();
  if (ui::Image* i = image.Get()) _originalColor = i->color();
}

void StickArrow::Update() {
  ui::Image* img = image.Get();
  GameObject* t = thumb.Get();
  if (!img || !t) return;
  if (_stickCanvas.Get() && !_stickCanvas.Get()->enabled()) return;  // nothing to point
  auto* thumbRect = t->GetComponent<RectTransform>();
  Vector2 towards = thumbRect ? thumbRect->anchoredPosition() : Vector2{};
  bool slingshot = ShotManager::instance && ShotManager::instance->invert == 1;
  // Thumb negated its offset for a slingshot, so negating it again gives the direction of the
  // shot.
  if (slingshot) towards = -towards;
  // Within one unit of the centre the direction is too small to give a meaningful angle, so the
  // arrow stays hidden.
  bool shown = Aiming() && towards.magnitude() > 1;
  if (shown) {
    // Its up along the direction: 0 degrees is straight up, counter-clockwise positive.
    float degrees = std::atan2(-towards.x, towards.y) * 180.0f / 3.14159265f;
    transform().SetLocalRotation(degrees);
  }
  img->SetColor(shown ? _originalColor : _originalColor.WithAlpha(0));
}
