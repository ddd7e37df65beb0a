/*
 * Builds in code the overlays shown around scene changes: the transition canvas with its zoom
 * effect and loading ring, the hole in the world, and the two emoji bubbles. Each Build method
 * creates its root inactive, adds the components, connects them, and activates the root only then,
 * so that start-up callbacks find their references set. A new component or reference therefore
 * belongs before the SetActive call. The returned component is the caller's way into the finished
 * hierarchy.
 */
#include "scenes/TransitionTemplates.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/Prefab.h"
#include "scenes/GameArt.h"
#include "scenes/Hole.h"
#include "scenes/LoadingEmojisController.h"
#include "scenes/LoadingIndicator.h"
#include "scenes/TransitionCanvas.h"
#include "scenes/TransitionZoomEffect.h"
#include "scenes/ZoomBlob.h"
#include "scenes/ZoomLine.h"

using namespace engine;
using engine::ui::RectTransform;

namespace {

constexpr float RING_SIZE = 150;
constexpr Color LOADING_RING = GameArt::CREAM;
constexpr Vector2 LINE_SIZE{10, 150};
constexpr Vector2 SPEECH_BUBBLE_SIZE{260, 260};
constexpr Vector2 EMOJI_SIZE{150, 150};

RectTransform* Element(const char* name, Transform* parent) { return RectTransform::Create(name, parent); }

// Images made here ignore the pointer; a caller that needs to block clicks turns raycastTarget
// back on, as the transition background does.
ui::Image* AddImage(RectTransform* rt, SpritePtr sprite, Color color) {
  auto* img = rt->gameObject().AddComponent<ui::Image>();
  img->sprite = std::move(sprite);
  img->SetColor(color);
  img->raycastTarget = false;
  return img;
}

// A screen-space canvas that keeps the whole portrait layout visible on any screen.
GameObject* OverlayCanvas(const char* name, int sortingOrder, Transform* parent, bool active) {
  // The active flag is passed through so that a caller can keep the object asleep until its fields
  // are filled in.
  GameObject* go = GameObject::Create(name, parent, active);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<ui::Canvas>();
  canvas->sortingOrder = sortingOrder;
  go->AddComponent<ui::CanvasScaler>()->screenMatchMode = ui::ScreenMatchMode::expand;
  return go;
}

}  // namespace

const Prefab& TransitionTemplates::ZoomBlobPrefab() {
  // A function-local static is made on the first call and lives until the program ends. The zoom
  // effect stores the prefab's address, which stays valid for that reason.
  static const Prefab prefab("ZoomBlob", [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta({BLOB_SIZE, BLOB_SIZE});
    AddImage(rt, GameArt::BlobSprite(), Color::white());
    root.AddComponent<ZoomBlob>();
  });
  return prefab;
}

const Prefab& TransitionTemplates::ZoomLinePrefab() {
  static const Prefab prefab("ZoomLine", [](GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // With the pivot at -0.8 of the 150 unit height, the near end lies 120 units from the pivot
    // and the far end 270. Changing the height moves both.
    rt->SetSizeDelta(LINE_SIZE);
    // The line starts a little out from the centre it shoots away from.
    rt->SetPivot({0.5f, -0.8f});
    ui::Image* img = AddImage(rt, GameArt::LineSprite(), Color::white().WithAlpha(0.9f));
    auto* line = root.AddComponent<ZoomLine>();
    line->image = img;
    line->scaleSize = {1, 1.4f, 1};
    line->scaleTime = 0.15f;
    line->scaleEase = Ease::OutQuad;
    line->moveAmount = 1100;
    line->moveTime = 0.4f;
    line->moveEase = Ease::InQuad;
    // The fade has the same length and easing as the movement, 0.4 seconds and InQuad, so the two
    // keep pace and the line does not stop while still visible.
    line->endAlpha = 0;
    line->alphaTime = 0.4f;
    line->alphaEase = Ease::InQuad;
  });
  return prefab;
}

TransitionCanvas* TransitionTemplates::BuildTransitionCanvas(Transform* parent) {
  GameObject* root = OverlayCanvas("TransitionCanvas", TRANSITION_SORTING_ORDER, parent, false);
  auto* group = root->AddComponent<ui::CanvasGroup>();
  // Matches the uncovered state in which TransitionCanvas begins; the first fade in starts from
  // this value.
  group->alpha = 0;

  RectTransform* background = Element("Background", &root->transform());
  background->Stretch();
  // Has no sprite and so is a plain coloured area. The colour here is only a start:
  // TransitionCanvas sets outsideColor, insideColor or the world's colour on each run.
  ui::Image* bg = AddImage(background, nullptr, GameArt::INK);
  bg->raycastTarget = true;  // nothing underneath is clickable while covered

  RectTransform* effectRect = Element("ZoomEffect", &root->transform());
  // The effect and its two containers have no size of their own; they only give blobs and lines a
  // common origin.
  effectRect->SetSizeDelta({0, 0});
  RectTransform* blobs = Element("Blobs", &effectRect->transform());
  blobs->SetSizeDelta({0, 0});
  RectTransform* lines = Element("Lines", &effectRect->transform());
  lines->SetSizeDelta({0, 0});
  auto* effect = effectRect->gameObject().AddComponent<TransitionZoomEffect>();
  // Linear takes start x, start value, end x and end value. The zoom time falls from 0.55 to 0.35,
  // 0.45 half-way, and the cooldown below from 0.16 to 0.06, 0.11 half-way, so both shorten as the
  // input rises.
  effect->zoomTime = AnimationCurve::Linear(0, 0.55f, 1, 0.35f);
  effect->cooldownTime = AnimationCurve::Linear(0, 0.16f, 1, 0.06f);
  effect->endScale = BLOB_END_SCALE;
  effect->scaleEase = Ease::InQuad;
  effect->color1Key = BLOB_COLOR_1_KEY;
  effect->color2Key = BLOB_COLOR_2_KEY;
  effect->color1 = GameArt::CORAL;
  effect->color2 = GameArt::SUN;
  effect->endColor = GameArt::INK;
  effect->fullTime = ZOOM_FULL_TIME;
  effect->waitAfterLastBlobSpawn = WAIT_AFTER_LAST_BLOB;
  effect->lineSpawnTime = AnimationCurve::Linear(0, 0.05f, 1, 0.02f);
  effect->zoomBlobParent = &blobs->gameObject();
  effect->zoomLineParent = &lines->gameObject();
  effect->zoomBlobPrefab = &ZoomBlobPrefab();
  effect->zoomLinePrefab = &ZoomLinePrefab();
  // This is the same image that TransitionCanvas holds as bg, so a colour set through one of them
  // replaces the other's.
  effect->coveredBackground = bg;

  RectTransform* indicatorRect = Element("LoadingIndicator", &root->transform());
  indicatorRect->SetSizeDelta({RING_SIZE, RING_SIZE});
  // Frame and fill hang under one child object, so switching the ring off would hide both without
  // disabling the LoadingIndicator, which sits on the parent.
  RectTransform* ring = Element("Ring", &indicatorRect->transform());
  ring->Stretch();
  RectTransform* frameRect = Element("Frame", &ring->transform());
  frameRect->Stretch();
  ui::Image* frame = AddImage(frameRect, GameArt::RingFrameSprite(), LOADING_RING);
  RectTransform* fillRect = Element("Fill", &ring->transform());
  fillRect->Stretch();
  ui::Image* fill = AddImage(fillRect, GameArt::RingSprite(), LOADING_RING);
  fill->type = ui::ImageType::filled;
  fill->fillMethod = ui::FillMethod::radial360;
  fill->fillOrigin = static_cast<int>(ui::Origin360::top);
  // The amount is a share of the full circle, counted from the top: 0 shows nothing of the fill
  // and 0.25 a quarter, with the frame image still showing the whole ring.
  fill->SetFillAmount(0);

  // Has to sit on the root, because its Awake looks for the Canvas on its own object. It is added
  // this late because it refers to the group, the background and the effect made above.
  auto* canvas = root->AddComponent<TransitionCanvas>();
  canvas->transitionInTime = TRANSITION_IN_TIME;
  canvas->transitionOutTime = TRANSITION_OUT_TIME;
  canvas->outsideColorKey = OUTSIDE_COLOR_KEY;
  canvas->outsideColor = GameArt::TEAL;
  canvas->insideColor = GameArt::INK;
  canvas->fadeCanvas = group;
  canvas->bg = bg;
  canvas->transitionZoomEffect = effect;

  auto* indicator = indicatorRect->gameObject().AddComponent<LoadingIndicator>();
  indicator->transitionCanvas = canvas;
  indicator->ring = &ring->gameObject();
  indicator->filledImage = fill;
  indicator->frameImage = frame;
  indicator->fallbackColor = LOADING_RING;

  // On activation TransitionCanvas::Awake registers itself as instance and switches the Canvas
  // off, so the new overlay stays hidden until the first transition.
  root->SetActive(true);
  return canvas;
}

Hole* TransitionTemplates::BuildHole(Transform* parent) {
  GameObject* root = GameObject::Create("Hole", parent, false);
  GameObject* opening = GameObject::Create("Opening", &root->transform());
  auto* openingRenderer = opening->AddComponent<SpriteRenderer>();
  openingRenderer->sprite = GameArt::HoleSprite();
  openingRenderer->color = GameArt::INK;
  openingRenderer->sortingLayerName = "Foreground";
  openingRenderer->sortingOrder = 500;
  GameObject* cover = GameObject::Create("Cover", &root->transform());
  SpritePtr solid = ProceduralSprites::SolidColor();
  // The four parts share the opening's colour, layer and order, so that together they read as one
  // dark surface with a hole in it. No position or size is set here, and Hole is given only their
  // parent.
  for (const char* name : {"Left", "Right", "Bottom", "Top"}) {
    auto* part = GameObject::Create(name, &cover->transform())->AddComponent<SpriteRenderer>();
    part->sprite = solid;
    part->color = GameArt::INK;
    part->sortingLayerName = "Foreground";
    part->sortingOrder = 500;
  }
  auto* hole = root->AddComponent<Hole>();
  // Zooming in stands for opening the hole and zooming out for closing it, so the open scale
  // belongs to zoomIn. Both directions take HOLE_TIME.
  hole->zoomInScale = HOLE_OPEN_SCALE;
  hole->zoomOutScale = HOLE_CLOSED_SCALE;
  hole->zoomInTime = HOLE_TIME;
  hole->zoomOutTime = HOLE_TIME;
  // Closing rushes in and slows down onto the goal; opening starts slowly around the start.
  hole->zoomOutCurve = AnimationCurve({Keyframe(0, 0, 0, 2.2f), Keyframe(1, 1, 0.2f, 0)});
  // Keyframe takes time, value, incoming and outgoing slope. This curve is the closing one
  // reversed: it leaves 0 at slope 0.2 and reaches 1 at slope 2.2, where the other starts at 2.2
  // and ends at 0.2.
  hole->zoomInCurve = AnimationCurve({Keyframe(0, 0, 0, 0.2f), Keyframe(1, 1, 2.2f, 0)});
  hole->opening = opening;
  hole->cover = cover;
  root->SetActive(true);
  // The starting state is set last, once the scales, curves and objects are in place.
  hole->SetZoom(true);
  return hole;
}

LoadingEmojisController* TransitionTemplates::BuildLoadingEmojis(Transform* parent) {
  GameObject* root = OverlayCanvas("LoadingEmojis", LOADING_EMOJIS_SORTING_ORDER, parent, false);
  auto* controller = root->AddComponent<LoadingEmojisController>();
  // The pair mirrors around the centre line. At 260 units wide, the bubbles span -300 to -40 and
  // 40 to 300, which leaves a gap of 80 between them.
  const struct {
    const char* name;
    Vector2 position;
  } bubbles[2] = {{"Bubble1", {-170, 120}}, {"Bubble2", {170, 120}}};
  for (int i = 0; i < 2; ++i) {
    RectTransform* b = Element(bubbles[i].name, &root->transform());
    b->SetSizeDelta(SPEECH_BUBBLE_SIZE);
    b->SetAnchoredPosition(bubbles[i].position);
    ui::Image* bubble = AddImage(b, GameArt::SpeechBubbleSprite(), GameArt::CREAM);
    RectTransform* e = Element("Emoji", &b->transform());
    e->SetSizeDelta(EMOJI_SIZE);
    e->SetAnchoredPosition({0, 10});
    ui::Image* emoji = AddImage(e, nullptr, Color::white());
    // The image starts without a sprite and its box is square, so an emoji of another shape keeps
    // its proportions instead of being stretched to 150 by 150.
    emoji->preserveAspect = true;
    (i == 0 ? controller->bubble1Image : controller->bubble2Image) = bubble;
    (i == 0 ? controller->emoji1Image : controller->emoji2Image) = emoji;
  }
  // OverlayCanvas returns only the object, so the canvas it added is looked up again.
  controller->canvas = root->GetComponent<ui::Canvas>();
  // Back easings overshoot: the entrance goes slightly past its end value and settles, and the
  // exit first moves a little the wrong way.
  controller->inEase = Ease::OutBack;
  controller->outEase = Ease::InBack;
  root->SetActive(true);
  return controller;
}
