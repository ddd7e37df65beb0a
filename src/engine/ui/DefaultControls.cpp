/*
 * Builds complete UI controls in code, along with the rounded sprites they are drawn with. Sprites
 * are computed pixel by pixel from a distance function, cached, and given borders so that one
 * small texture can be sliced to fit different sizes. Panel, button, toggle and slider share one
 * pattern: a clear image on the root is the hit area, and the visible parts are children created
 * in drawing order. The behaviour component comes after the parts, because it has to be pointed at
 * them.
 */
#include "engine/ui/DefaultControls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace {

constexpr float DENSITY = 2;  // sprite pixels per canvas unit

// Signed distance from a point to the outline: negative inside, zero on the edge, positive
// outside. With half sizes 10 and r = 4, the point (10, 0) gives 4 - 4 = 0 and the centre gives -6
// - 4 = -10.
float RoundedRectDistance(float px, float py, float halfW, float halfH, float r) {
  float qx = std::fabs(px) - (halfW - r), qy = std::fabs(py) - (halfH - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A white rounded square of corner radius r pixels, its edge softened over blur pixels outside it.
SpritePtr MakeRounded(float radiusUnits, float blurUnits) {
  float r = std::max(0.0f, radiusUnits) * DENSITY, blur = std::max(0.0f, blurUnits) * DENSITY;
  // Radius 8 without blur gives r = 16, a border of 17 and a side of 36, leaving two plain pixels
  // in the middle to stretch. The shape is inset by blur so that the outer half of the soft edge
  // fits in the texture.
  int border = static_cast<int>(std::ceil(r + 2 * blur)) + 1;
  int side = 2 * border + 2;
  float half = side * 0.5f, shape = half - blur;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(side) * side * 4, 255);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // The half pixel samples at pixel centres; the radius is capped at the shape's half size,
      // beyond which the distance formula no longer describes a rounded square.
      float d = RoundedRectDistance(x + 0.5f - half, y + 0.5f - half, shape, shape, std::min(r, shape));
      float a;
      if (blur <= 0) {
        // A one-pixel ramp across the outline smooths the hard edge: a pixel centred on it gets
        // alpha 0.5.
        a = std::clamp(0.5f - d, 0.0f, 1.0f);
      } else {
        // Runs from 1 at blur pixels inside the outline to 0 at blur pixels outside, eased at both
        // ends, and is 0.5 on the outline itself.
        float t = std::clamp((blur - d) / (2 * blur), 0.0f, 1.0f);
        a = t * t * (3 - 2 * t);
      }
      // Only alpha is written; the colour stays white so that an image's tint shows unchanged.
      rgba[(static_cast<size_t>(y) * side + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  float ppu = 100 * DENSITY;  // at the canvas's 100 reference pixels per unit: DENSITY pixels a unit
  SpritePtr base = ProceduralSprites::FromPixels(side, side, rgba, ppu);
  if (!base) return nullptr;
  float b = static_cast<float>(border);
  // Reuses the texture just made, this time with borders, which keep the corners from stretching
  // when the image is sliced.
  return Sprite::Create(base->texture(), {}, {0.5f, 0.5f}, ppu, {b, b, b, b}, "ui-rounded");
}

RectTransform* Element(const std::string& name, Transform* parent, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetSizeDelta(size);
  return rt;
}

Image* SlicedImage(RectTransform* rt, SpritePtr sprite, Color color) {
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->type = ImageType::sliced;
  img->SetColor(color);
  return img;
}

Text* Label(Transform* parent, const std::string& text, float size, Color color, bool bold) {
  Text* t = DefaultControls::CreateText(parent, text, size, color);
  t->bold = bold;
  // Text lies over the control's hit area and must not take the pointer from it.
  t->raycastTarget = false;
  t->rectTransform()->Stretch();
  return t;
}

}  // namespace

SpritePtr DefaultControls::RoundedSprite(float radius) {
  static std::map<float, SpritePtr> cache;
  // A new key starts as null and is filled below; if creation fails the entry stays null and the
  // next call tries again. Keys are exact floats, so radii that differ slightly get separate
  // textures.
  auto& s = cache[radius];
  if (!s) s = MakeRounded(radius, 0);
  return s;
}

SpritePtr DefaultControls::SoftSprite(float radius, float blur) {
  static std::map<std::pair<float, float>, SpritePtr> cache;
  auto& s = cache[{radius, blur}];
  if (!s) s = MakeRounded(radius, blur);
  return s;
}

SpritePtr DefaultControls::DiscSprite() {
  // At 128 pixels of radius in a 130-pixel half side, the straight runs are just four pixels long,
  // so it looks round.
  static SpritePtr disc = MakeRounded(64, 0);
  return disc;
}

Canvas* DefaultControls::CreateCanvas(const std::string& name, int sortingOrder, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  // Added after the canvas because the scaler's OnEnable looks for one on the same object to size
  // it.
  go->AddComponent<CanvasScaler>();
  return canvas;
}

EventSystem* DefaultControls::CreateEventSystem(Transform* parent) {
  return GameObject::Create("EventSystem", parent)->AddComponent<EventSystem>();
}

// The returned image is the clear hit area, so recolouring it does not recolour the panel; the
// visible colour is on the Face child.
Image* DefaultControls::CreatePanel(Transform* parent, Vector2 size, Color color, float radius) {
  // A parent draws before its children, so the root is an invisible hit area and the soft
  // shadow and the face are children, in that order.
  RectTransform* rt = Element("Panel", parent, size);
  Image* hitArea = SlicedImage(rt, RoundedSprite(radius), Color::clear());
  RectTransform* shadow = Element("Shadow", &rt->transform(), {0, 0});
  shadow->Stretch({-18, -34}, {-18, 2});
  SlicedImage(shadow, SoftSprite(radius, 22), SHADOW)->raycastTarget = false;
  RectTransform* face = Element("Face", &rt->transform(), {0, 0});
  face->Stretch();
  SlicedImage(face, RoundedSprite(radius), color)->raycastTarget = false;
  return hitArea;
}

Image* DefaultControls::CreateImage(Transform* parent, SpritePtr sprite, Vector2 size, Color color) {
  RectTransform* rt = Element("Image", parent, size);
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->SetColor(color);
  return img;
}

Text* DefaultControls::CreateText(Transform* parent, const std::string& text, float fontSize, Color color) {
  // The box leaves room around the line: a font size of 40 gives a height of 64.
  RectTransform* rt = Element("Text", parent, {600, fontSize * 1.6f});
  auto* t = rt->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->SetColor(color);
  return t;
}

Button* DefaultControls::CreateButton(Transform* parent, const std::string& label, Vector2 size) {
  // Half the height makes round ends, capped for tall buttons: height 100 gives 50, height 160
  // gives 56.
  float radius = std::min(size.y * 0.5f, 56.0f);
  // Invisible hit area at the root; the darker lip, the face and the label draw over one another.
  RectTransform* rt = Element("Button", parent, size);
  SlicedImage(rt, RoundedSprite(radius), Color::clear());
  RectTransform* lip = Element("Lip", &rt->transform(), {0, 0});
  // The opposite vertical margins slide the lip by 12 units without resizing it, so a strip shows
  // past the face.
  lip->Stretch({0, -12}, {0, 12});
  SlicedImage(lip, RoundedSprite(radius), ACCENT_DARK)->raycastTarget = false;
  RectTransform* faceRect = Element("Face", &rt->transform(), {0, 0});
  faceRect->Stretch();
  Image* shown = SlicedImage(faceRect, RoundedSprite(radius), ACCENT);
  shown->raycastTarget = false;
  Label(&rt->transform(), label, size.y * 0.36f, Color::white(), true)->gameObject().SetName("Label");
  auto* button = rt->gameObject().AddComponent<Button>();
  // The root's image is clear, so the button is given the face as the graphic it acts on.
  button->targetGraphic = shown;
  return button;
}

Toggle* DefaultControls::CreateToggle(Transform* parent, const std::string& label, Vector2 size) {
  RectTransform* rt = Element("Toggle", parent, size);
  auto* hit = rt->gameObject().AddComponent<Image>();
  hit->SetColor(Color::clear());
  // For a height of 100 the box is 80, the checkmark is inset 14.4 on each side, and the label
  // starts at 108.
  float box = size.y * 0.8f;
  RectTransform* bg = Element("Background", &rt->transform(), {box, box});
  bg->SetAnchors({0, 0.5f}, {0, 0.5f});
  bg->SetPivot({0, 0.5f});
  Image* bgImage = SlicedImage(bg, RoundedSprite(box * 0.28f), TRACK);
  RectTransform* check = Element("Checkmark", &bg->transform(), {0, 0});
  check->Stretch({box * 0.18f, box * 0.18f}, {box * 0.18f, box * 0.18f});
  Image* checkImage = SlicedImage(check, RoundedSprite(box * 0.18f), FILL);
  checkImage->raycastTarget = false;
  Text* text = Label(&rt->transform(), label, size.y * 0.42f, INK, false);
  text->alignH = TextAlignH::left;
  // Replaces the full stretch set by Label, which would run the text under the box.
  text->rectTransform()->Stretch({box + 28, 0}, {0, 0});
  auto* toggle = rt->gameObject().AddComponent<Toggle>();
  toggle->targetGraphic = bgImage;
  toggle->graphic = checkImage;
  // Called once the graphics are assigned, so that the checkmark can be brought in line with the
  // off state.
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

// The fill area and the handle area must stay equally wide, or the fill would drift away from the
// handle. For 400 by 40 the knob is 40, the track is 380 wide, and both areas are 360.
Slider* DefaultControls::CreateSlider(Transform* parent, Vector2 size) {
  RectTransform* rt = Element("Slider", parent, size);
  auto* hit = rt->gameObject().AddComponent<Image>();
  hit->SetColor(Color::clear());
  float trackHeight = size.y * 0.36f, knob = size.y;
  RectTransform* track = Element("Background", &rt->transform(), {0, 0});
  track->SetAnchors({0, 0.5f}, {1, 0.5f});
  track->SetSizeDelta({-knob * 0.5f, trackHeight});
  SlicedImage(track, RoundedSprite(trackHeight * 0.5f), TRACK)->raycastTarget = false;
  // The fill runs under the handle's centre: its area is the track less half a knob each side.
  RectTransform* fillArea = Element("Fill Area", &rt->transform(), {0, 0});
  fillArea->SetAnchors({0, 0.5f}, {1, 0.5f});
  fillArea->SetSizeDelta({-knob, trackHeight});
  // From the track's start to the handle's centre; the slider moves its right anchor.
  RectTransform* fill = Element("Fill", &fillArea->transform(), {0, 0});
  fill->SetAnchors({0, 0}, {0, 1});
  // The track begins a quarter knob before the fill area, so the fill reaches back by that much to
  // cover its start.
  fill->SetOffsetMin({-knob * 0.25f, 0});
  fill->SetOffsetMax({0, 0});
  SlicedImage(fill, RoundedSprite(trackHeight * 0.5f), FILL)->raycastTarget = false;
  RectTransform* handleArea = Element("Handle Slide Area", &rt->transform(), {0, 0});
  handleArea->Stretch({knob * 0.5f, 0}, {knob * 0.5f, 0});
  RectTransform* handle = Element("Handle", &handleArea->transform(), {knob, 0});
  RectTransform* glow = Element("Shadow", &handle->transform(), {0, 0});
  glow->Stretch({-6, -12}, {-6, 0});
  SlicedImage(glow, SoftSprite(knob * 0.5f, 8), SHADOW)->raycastTarget = false;
  RectTransform* knobFace = Element("Knob", &handle->transform(), {0, 0});
  knobFace->Stretch();
  Image* knobImage = SlicedImage(knobFace, RoundedSprite(knob * 0.5f), Color::white());
  knobImage->raycastTarget = false;
  RectTransform* dot = Element("Dot", &handle->transform(), {0, 0});
  dot->Stretch({knob * 0.3f, knob * 0.3f}, {knob * 0.3f, knob * 0.3f});
  SlicedImage(dot, RoundedSprite(knob * 0.2f), FILL)->raycastTarget = false;
  // The handle's visible parts ignore pointers, so this clear image gives the handle a hit area of
  // its own.
  auto* handleHit = handle->gameObject().AddComponent<Image>();
  handleHit->SetColor(Color::clear());
  auto* slider = rt->gameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->targetGraphic = knobImage;
  // Needs the rectangles assigned above; it places the fill and handle for the slider's initial
  // value.
  slider->UpdateVisuals();
  return slider;
}

}  // namespace engine::ui
