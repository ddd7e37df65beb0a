/*
 * Draws a level's decorations and gives the editor its tools for them. Sprite i of the world's set
 * is paired with record i of the blueprint, and a BackgroundElement shows that pair. Edits write
 * to the shared record and call ApplyChanges; the element redraws in its handler for the record's
 * OnApplyChanges and raises OnUpdate, which Background passes on as OnChange. The tool buttons
 * choose by the same index, and BgHighlighter acts on the element it was last given.
 */
#include "editor/Background.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "editor/LevelEditor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/BackgroundElementData.h"
#include "level/BlockArt.h"
#include "level/Blueprint.h"
#include "play/CurrentLevel.h"
#include "scenes/CameraManager.h"
#include "level/ColorManager.h"

using namespace engine;

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;
constexpr int ORDER_BASE = -100;  // behind every block
}  // namespace

// --- BackgroundElement ---

void BackgroundElement::Init(SpritePtr sprite, int index, std::shared_ptr<BackgroundElementData> data) {
  // Dropped first so that an element given a new record no longer answers to the old one.
  _onApply = {};
  if (SpriteRenderer* r = spriteRenderer.Get()) {
    r->sprite = std::move(sprite);
    r->sortingOrder = ORDER_BASE + index;
  }
  _data = std::move(data);
  UpdateTransform();
  if (_data) _onApply = Subscription(_data->OnApplyChanges, [this] { HandleUpdate(); });
}

float BackgroundElement::angle() const {
  if (!_data) return 0;
  const QuaternionData& q = _data->localRotation;
  // A turn by a about z is stored as z = sin(a/2), w = cos(a/2), hence the doubling below: z = w =
  // 0.7071 gives 45 degrees twice, so 90. Both zero describes no rotation and reads as 0.
  if (q.z == 0 && q.w == 0) return 0;
  return 2 * std::atan2(q.z, q.w) / DEG;
}

void BackgroundElement::UpdateTransform() {
  if (!_data) return;
  if (SpriteRenderer* r = spriteRenderer.Get()) {
    r->flipX = _data->isFlippedX;
    r->flipY = _data->isFlippedY;
    // Switches the renderer, not the object: HandleUpdate ignores an inactive object, so a
    // decoration hidden that way could not be shown again through its record.
    r->SetEnabled(_data->isActive);
  }
  transform().SetLocalPosition({_data->localPosition.x, _data->localPosition.y, 0});
  transform().SetLocalRotation(angle());
}

void BackgroundElement::HandleUpdate() {
  if (!gameObject().activeInHierarchy()) return;
  UpdateTransform();
  OnUpdate.Raise();
}

void BackgroundElement::Move(Vector2 delta) {
  if (!_data) return;
  _data->localPosition = _data->localPosition + delta;
  _data->ApplyChanges();
}

void BackgroundElement::Rotate(float degrees) {
  if (!_data) return;
  // Halved for the quaternion: 30 degrees turned by 60 stores the sine and cosine of 45 degrees.
  float a = (angle() + degrees) * DEG / 2;
  _data->localRotation = {0, 0, std::sin(a), std::cos(a)};
  _data->ApplyChanges();
}

void BackgroundElement::SetActive(bool isActive) {
  if (!_data) return;
  _data->isActive = isActive;
  _data->ApplyChanges();
}
bool BackgroundElement::ToggleActive() {
  SetActive(!GetActive());
  return GetActive();
}
bool BackgroundElement::GetActive() const { return _data && _data->isActive; }
void BackgroundElement::FlipX() {
  if (!_data) return;
  _data->isFlippedX = !_data->isFlippedX;
  _data->ApplyChanges();
}
void BackgroundElement::FlipY() {
  if (!_data) return;
  _data->isFlippedY = !_data->isFlippedY;
  _data->ApplyChanges();
}

// --- Background ---

namespace {
// Decorations are drawn larger than a block: 100 picture units make 2.5 cells.
constexpr float DECORATION_PIXELS_PER_UNIT = 40;

BackgroundSetSO LoadSet(std::initializer_list<const char*> names) {
  BackgroundSetSO set;
  SpriteLoadOptions options;
  options.pixelsPerUnit = DECORATION_PIXELS_PER_UNIT;
  // A name that fails to load is left out, which moves later sprites down one index and so onto
  // other records.
  for (const char* name : names)
    if (SpritePtr s = SpriteCache::Load(std::string("Sprites/Decorations/") + name, options)) set.sprites.push_back(s);
  return set;
}
}  // namespace

std::vector<BackgroundSetSO> Background::DefaultSets() {
  // Worlds without a theme of their own (and custom worlds) share a neutral sky of clouds and stars.
  BackgroundSetSO sky = LoadSet({"garden/cloud", "garden/cloud_small", "space/star", "space/sparkle", "water/bubbles",
                                 "garden/leaf", "ice/snowflake_small"});
  // Indexed by world number. Worlds 7, 8, 9 and 11 keep the sky, and as the last entry 11 also
  // serves numbers outside the table. Records are matched to sprites by position, so reordering a
  // list changes what existing levels show.
  std::vector<BackgroundSetSO> sets(12, sky);
  sets[0] = LoadSet({"workshop/gear", "workshop/gear_small", "workshop/bolt", "workshop/nut", "workshop/plank",
                     "workshop/wrench", "workshop/screw", "workshop/spring"});
  sets[1] = LoadSet({"garden/leaf", "garden/sprig", "garden/daisy", "garden/tulip", "garden/cloud", "garden/cloud_small",
                     "garden/butterfly", "garden/grass"});
  sets[2] = LoadSet({"water/seaweed", "water/seaweed_short", "water/shell", "water/fish", "water/fish_small",
                     "water/bubbles", "water/starfish", "water/coral"});
  sets[3] = LoadSet({"ice/snowflake", "ice/snowflake_small", "ice/star", "ice/moon", "ice/icicles", "ice/pine",
                     "ice/crystal"});
  sets[4] = LoadSet({"forest/mushroom", "forest/toadstools", "forest/pine", "forest/fern", "forest/fireflies",
                     "forest/acorn", "forest/stump"});
  sets[5] = LoadSet({"space/planet", "space/ringed_planet", "space/comet", "space/star", "space/sparkle", "space/rocket",
                     "space/asteroid"});
  sets[6] = LoadSet({"home/window", "home/lamp", "home/frame", "home/plant", "home/cup", "home/books", "home/clock"});
  sets[10] = LoadSet({"valentine/heart", "valentine/hearts", "valentine/rose", "valentine/letter", "valentine/bow",
                      "valentine/arrow", "valentine/sparkle"});
  return sets;
}

void Background::Awake() {
  instance = this;
  _onUpdate = Subscription(BackgroundElement::OnUpdate, [] { OnChange.Raise(); });
}

void Background::OnDestroy() {
  if (instance == this) instance = nullptr;
}

const BackgroundSetSO* Background::GetCurrentBackgroundSet() const { return _currentBackgroundSetSo; }

// Adds elements without removing those already there, so a caller replacing a background calls
// Clear first, as Regenerate does. The world comes from currentWorld when it is set, otherwise
// from the current level.
void Background::GenerateBackground(const std::shared_ptr<Blueprint>& blueprint) {
  _currentBlueprint = blueprint;
  int world = currentWorld ? currentWorld() : CurrentLevel::levelInfo().worldNum;
  // Points into backgroundSets, so resizing that vector afterwards would leave it dangling. With
  // 12 sets, world 20 or -1 takes the last.
  _currentBackgroundSetSo = nullptr;
  if (!backgroundSets.empty())
    _currentBackgroundSetSo = world >= 0 && world < static_cast<int>(backgroundSets.size()) ? &backgroundSets[world] : &backgroundSets.back();
  std::size_t sprites = _currentBackgroundSetSo ? _currentBackgroundSetSo->sprites.size() : 0;
  std::size_t records = blueprint ? blueprint->backgroundElements.size() : 0;
  if (GameObject* d = defaultBackground.Get()) d->SetActive(sprites == 0 || records == 0);
  // Stops at the shorter list: 8 sprites and 5 records make 5 elements.
  for (std::size_t i = 0; i < sprites && i < records; ++i) {
    GameObject* o = GameObject::Create("BackgroundElement", &transform(), false);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->color = Color(1, 1, 1, 0.45f);
    auto* e = o->AddComponent<BackgroundElement>();
    // Set before Init, which hands out no sprite or sorting order while this reference is empty.
    e->spriteRenderer = r;
    o->SetActive(true);
    e->Init(_currentBackgroundSetSo->sprites[i], static_cast<int>(i), blueprint->backgroundElements[i]);
    _backgroundElements.emplace_back(e);
  }
  if (SpriteRenderer* plate = colorBackground.Get())
    if (ColorManager::instance)
      if (auto c = ColorManager::instance->FindColor("background", world)) plate->color = *c;
  OnChange.Raise();
}

// Empties the view only; the blueprint and its records stay, which lets Regenerate rebuild from
// them.
void Background::Clear() {
  for (Ref<BackgroundElement>& e : _backgroundElements)
    if (BackgroundElement* el = e.Get()) Destroy(&el->gameObject());
  _backgroundElements.clear();
  OnChange.Raise();
}

// Listeners hear OnChange three times, the first while there are no elements.
void Background::Regenerate() {
  Clear();
  GenerateBackground(_currentBlueprint);
  OnChange.Raise();
}

// Asking for a missing record creates it: with 2 records, index 4 appends 3 more at the origin,
// unrotated. That rebuilds the elements, so pointers from earlier calls must not be kept. Null
// comes back for a negative index, without a blueprint, or when the set has no sprite for the
// index.
BackgroundElement* Background::Select(int index) {
  if (!_currentBlueprint || index < 0) return nullptr;
  auto& records = _currentBlueprint->backgroundElements;
  if (index >= static_cast<int>(records.size())) {
    while (static_cast<int>(records.size()) < index + 1)
      records.push_back(std::make_shared<BackgroundElementData>(Vector2{0, 0}, QuaternionData{0, 0, 0, 1}, false, false, false));
    Regenerate();
  }
  return index < static_cast<int>(_backgroundElements.size()) ? _backgroundElements[index].Get() : nullptr;
}

// --- Tools ---

void BgToolsButton::Init(int index, SpritePtr sprite, BgToolsManager* manager) {
  _index = index;
  _bgToolsManager = manager;
  if (ui::Image* i = image.Get()) i->sprite = std::move(sprite);
}

void BgToolsButton::Click() {
  if (BgToolsManager* m = _bgToolsManager.Get()) m->SelectBackgroundElement(_index);
}

// Reads the set chosen by the last GenerateBackground, so run it after the background has been
// built; without a set the old buttons go and no new ones come.
void BgToolsManager::Init() {
  for (Ref<BgToolsButton>& b : _buttons)
    if (BgToolsButton* button = b.Get()) Destroy(&button->gameObject());
  _buttons.clear();
  const BackgroundSetSO* set = Background::instance ? Background::instance->GetCurrentBackgroundSet() : nullptr;
  if (!set) return;
  constexpr float CELL = 92;
  for (int i = 0; i < buttonSpawnCount && i < static_cast<int>(set->sprites.size()); ++i) {
    ui::Button* b = ui::DefaultControls::CreateButton(&transform(), "", {CELL - 6, CELL - 6});
    b->gameObject().SetName("Decoration" + std::to_string(i));
    ui::RectTransform* rt = b->rectTransform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    // Eight to a row: button 9 is column 1, row 1, at (108, -108).
    rt->SetAnchoredPosition({16 + (i % 8) * CELL, -16 - (i / 8) * CELL});
    ui::Image* art = ui::DefaultControls::CreateImage(&b->transform(), nullptr, {CELL - 22, CELL - 22});
    art->preserveAspect = true;
    // Lets the click pass through the picture to the button.
    art->raycastTarget = false;
    auto* tool = b->gameObject().AddComponent<BgToolsButton>();
    tool->image = art;
    tool->Init(i, set->sprites[static_cast<std::size_t>(i)], this);
    // Holds a Ref, so a click after the tool is gone does nothing.
    b->onClick += [t = Ref<BgToolsButton>(tool)] { if (t) t->Click(); };
    _buttons.emplace_back(tool);
  }
}

void BgToolsManager::SelectBackgroundElement(int index) {
  if (LevelEditor* e = levelEditor.Get()) e->SelectBackgroundElement(index);
}

void BgHighlighter::SetElement(BackgroundElement* element) {
  // With null the icon keeps its last look, and the toggle and flip calls do nothing.
  _currentBackgroundElement = element;
  if (element)
    if (ui::Image* i = enabledImage.Get()) i->gameObject().SetActive(element->GetActive());
}

void BgHighlighter::ToggleVisible() {
  BackgroundElement* e = _currentBackgroundElement.Get();
  if (!e) return;
  bool shown = e->ToggleActive();
  if (ui::Image* i = enabledImage.Get()) i->gameObject().SetActive(shown);
}
void BgHighlighter::FlipX() {
  if (BackgroundElement* e = _currentBackgroundElement.Get()) e->FlipX();
}
void BgHighlighter::FlipY() {
  if (BackgroundElement* e = _currentBackgroundElement.Get()) e->FlipY();
}

// Follows the element by projecting its world position to the screen and dropping the depth.
// Without an element, camera or sprite the marker goes to 999999, far off the screen.
void BgHighlighter::LateUpdate() {
  auto* rt = GetComponent<ui::RectTransform>();
  BackgroundElement* e = _currentBackgroundElement.Get();
  Camera* cam = CameraManager::instance && CameraManager::instance->cam ? CameraManager::instance->cam.Get() : Camera::main();
  if (!rt) return;
  if (!e || !cam || !e->spriteRenderer || !e->spriteRenderer->sprite) {
    transform().SetPosition({999999, 999999, 0});
    return;
  }
  Vector3 at = cam->WorldToScreenPoint(e->transform().position());
  transform().SetPosition({at.x, at.y, 0});
}
