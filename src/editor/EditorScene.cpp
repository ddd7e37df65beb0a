/*
 * Builds the level editor's scene in code and defines the small behaviours that live on it. Build
 * makes the level rig, the objects for testing in place, the interface and then the controller,
 * which is handed references to them. A tool button passes its state and kind through ToolsManager
 * to the LevelEditor, whose tool event makes the buttons and the status line refresh themselves,
 * so they show the editor's state and not the last click. Several objects are made inactive,
 * filled in and activated afterwards, so that they wake with their fields set.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "bubble/BubbleHooks.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotTemplate.h"
#include "bubble/ShotTimeManager.h"
#include "editor/Background.h"
#include "editor/BackgroundRig.h"
#include "editor/EditorUi.h"
#include "editor/InSceneBuilder.h"
#include "effects/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "level/BlockArt.h"
#include "level/ColorManager.h"
#include "level/Blueprint.h"
#include "level/LevelGenerator.h"
#include "level/LevelRig.h"
#include "level/LevelSection.h"
#include "level/TileData.h"
#include "level/WorldPalette.h"
#include "characters/MullooperController.h"
#include "menus/MenuArt.h"
#include "menus/Selector.h"
#include "platform/DeveloperMode.h"
#include "play/BubbleSpawnController.h"
#include "play/CurrentLevel.h"
#include "scenes/CameraManager.h"
#include "scenes/LevelScene.h"
#include "scenes/ScreenLayout.h"
#include "scenes/SceneButton.h"

using namespace engine;
using namespace engine::ui;

// Indexed by the group number of the PALETTE entries, 0 to 5, which is also the row from the top;
// changing the order here means renumbering the groups there.
const char* const EditorScene::GROUP_TERMS[6] = {"Editor/Group/Ground", "Editor/Group/Hazards", "Editor/Group/Pickups",
                                                 "Editor/Group/Movers", "Editor/Group/Water",   "Editor/Group/Special"};

// Each entry gives the kind a button places, the sprite it shows and its group row. Entries of one
// group fill their row in the order listed. Group 0 has nine: the last button starts at 210 + 8 *
// 92 = 946 and is 86 wide, so it ends at 1032 in a panel 1060 wide, and a tenth would not fit.
const EditorScene::PaletteEntry EditorScene::PALETTE[30] = {
    {BlockType::regular, "ground_foursides", 0},   {BlockType::ice, "ice_full", 0},
    {BlockType::stickyBlock, "sticky_full", 0},    {BlockType::superBouncy, "bouncy_full", 0},
    {BlockType::oneWay, "oneway_plank", 0},        {BlockType::vanishBlock, "vanish_block", 0},
    {BlockType::upBlock, "up_block", 0},           {BlockType::keyBlock, "lock_block", 0},
    {BlockType::inverseLock, "inverse_lock", 0},   {BlockType::deadly, "deadly_blob", 1},
    {BlockType::spikeEdges, "spikes_normal_1", 1}, {BlockType::expanderSpike, "expander_spike", 1},
    {BlockType::deadlyTravel, "saw", 1},           {BlockType::enemyNormal, "enemy_portal", 1},
    {BlockType::cannon, "cannon_base", 1},         {BlockType::aimingCannon, "aiming_base", 1},
    {BlockType::valuable, "gem", 2},               {BlockType::power, "power", 2},
    {BlockType::powerNograv, "power_nograv", 2},   {BlockType::key, "key", 2},
    {BlockType::movingBlock, "moving_block", 3},   {BlockType::rotatingBlock, "rotating_block", 3},
    {BlockType::pinwheel, "pinwheel_blades", 3},   {BlockType::stickySpecial, "pad_special", 3},
    {BlockType::stickyReverse, "pad_reverse", 3},  {BlockType::stickyNormal, "pad_normal", 3},
    {BlockType::water, "water", 4},                {BlockType::current, "current_arrows", 4},
    {BlockType::start, "shooter", 5},              {BlockType::end, "receiver", 5},
};

// Looks the kind up in the palette; one that is not listed gives null, so callers must cope with
// having no picture.
SpritePtr EditorScene::KindSprite(BlockType kind) {
  for (const PaletteEntry& e : PALETTE)
    if (e.kind == kind) return BlockArt::Load(e.sprite);
  return nullptr;
}

std::string EditorScene::KindTerm(BlockType kind) { return std::string("Editor/Kind/") + BlockTypes::Name(kind); }

namespace {
constexpr Color LIT = Color::FromRGB(0xFF7A59);
constexpr Color UNLIT = Color::FromRGB(0xFFF8F0, 0.85f);
constexpr Color GRID = Color::FromRGB(0xFFFFFF, 0.16f);
}  // namespace

void ToolsManager::SetTool(LevelEditor::State state, BlockType blockType) {
  LevelEditor* e = LevelEditor::instance;
  if (!e) return;
  // The kind goes in before the state, so block mode is entered with the new kind already chosen.
  // For the other states blockType is ignored.
  if (state == LevelEditor::State::block) e->SetBlockType(blockType);
  e->SetState(state);
}

void ToolsButton::Awake() {
  _onTool = Subscription(LevelEditor::OnToolChange, [this] { Refresh(); });
  Refresh();
}

// A hidden button must not stay named in the status line: clearing the flags raises OnPointed if
// either was set, and EditorStatus lets go of it.
void ToolsButton::OnDisable() { SetPointed(false, false); }
void ToolsButton::OnPointerEnter(ui::PointerEventData&) { SetPointed(true, _selected); }
// A click selects the button too; that selection is the pointer's and leaves with it.
void ToolsButton::OnPointerExit(ui::PointerEventData&) { SetPointed(false, _selected && !_selectedByPointer); }
void ToolsButton::OnSelect(ui::BaseEventData&) {
  // Selected under the pointer counts as the pointer's own selection. One made by keys or a pad
  // with the pointer elsewhere finds _hovered false, so a pointer that later passes over the
  // button and leaves does not end it.
  _selectedByPointer = _hovered;
  SetPointed(_hovered, true);
}
void ToolsButton::OnDeselect(ui::BaseEventData&) { SetPointed(_hovered, false); }

void ToolsButton::SetPointed(bool hovered, bool selected) {
  // No event without a change, and both flags are stored before it is raised, because listeners
  // read them back from the button.
  if (hovered == _hovered && selected == _selected) return;
  _hovered = hovered;
  _selected = selected;
  OnPointed.Raise(this);
}

void ToolsButton::Click() {
  if (ToolsManager* m = toolsManager.Get()) m->SetTool(toolType, blockType);
}

void ToolsButton::Refresh() {
  LevelEditor* e = LevelEditor::instance;
  // All block buttons share one state, so for them the kind must match too; an erase button
  // compares the state alone. Without an editor the button is unlit.
  bool lit = e && e->state() == toolType && (toolType != LevelEditor::State::block || e->selectedBlockType() == blockType);
  if (ui::Image* f = frame.Get()) f->SetColor(lit ? LIT : UNLIT);
}

void RotateButton::OnEnable() {
  auto turn = [this](float angle) { transform().SetLocalRotation(angle); };
  _onRotate = Subscription(LevelEditor::OnRotate, turn);
  // Turns made while the arrow was disabled were not heard, as OnDisable drops the subscription,
  // so the current rotation is copied on enabling.
  if (LevelEditor::instance) turn(LevelEditor::instance->rotation());
}
void RotateButton::OnDisable() { _onRotate = {}; }

void TestStopButton::Awake() {
  _onTest = Subscription(InSceneBuilder::OnChangeTestState, [this](bool testing) {
    if (LocalizedText* l = label.Get()) l->SetTerm(testing ? STOP_TERM : PLAY_TERM);
  });
}

void EditorStatus::Awake() {
  _onTool = Subscription(LevelEditor::OnToolChange, [this] { Refresh(); });
  _onMessage = Subscription(LevelEditor::OnMessage, [this](const std::string& term) {
    if (LocalizedText* m = message.Get()) m->SetTerm(term);
  });
  // Remembers the latest hovered and the latest selected button. A button that reports itself left
  // is dropped just when it is the one held: if B's enter arrives before A's exit, the exit must
  // not clear B.
  _onPointed = Subscription(ToolsButton::OnPointed, [this](ToolsButton* b) {
    if (b->hovered()) _hovered = b;
    else if (_hovered.Get() == b) _hovered = {};
    if (b->selected()) _selected = b;
    else if (_selected.Get() == b) _selected = {};
    Refresh();
  });
}

// Gives the block button whose kind should be named, or null. The flags and visibility are tested
// again because a remembered button may since have been hidden along with its panel.
ToolsButton* EditorStatus::pointed() const {
  // The pointer wins over the pad's selection; the erase buttons carry their own labels.
  for (ToolsButton* b : {_hovered.Get(), _selected.Get()})
    if (b && (b->hovered() || b->selected()) && b->gameObject().activeInHierarchy() && b->toolType == LevelEditor::State::block)
      return b;
  return nullptr;
}

void EditorStatus::Refresh() {
  LevelEditor* e = LevelEditor::instance;
  if (!e) return;
  const char* term = "Editor/Tool/Block";
  if (e->state() == LevelEditor::State::erase) term = "Editor/Tool/Erase";
  if (e->state() == LevelEditor::State::eraseWater) term = "Editor/Tool/EraseWater";
  if (e->state() == LevelEditor::State::background) term = "Editor/Tool/Background";
  // A pointed kind overrides the tool in use: with the pointer on the saw while erasing, the line
  // shows the saw's name and picture, and goes back to the erase label when the pointer leaves.
  ToolsButton* p = pointed();
  if (LocalizedText* t = tool.Get()) t->SetTerm(p ? EditorScene::KindTerm(p->blockType) : term);
  if (ui::Image* k = kind.Get()) {
    // The picture goes with the name: the pointed kind's while one is named.
    bool block = p || e->state() == LevelEditor::State::block;
    k->sprite = block ? EditorScene::KindSprite(p ? p->blockType : e->selectedBlockType()) : nullptr;
    // An image without a sprite would still fill its rectangle with its colour, so with nothing to
    // show it is made clear.
    k->SetColor(block ? Color::white() : Color::clear());
  }
}

void GridLines::Awake() {
  _onNew = Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) { Redraw(); });
  _onChange = Subscription(LevelSection::OnSectionChange, [this] { Redraw(); });
}

// A fixed world width thins to nothing on a small window or zoomed out: the lines keep to pixels.
void GridLines::LateUpdate() {
  Camera* cam = CameraManager::instance ? CameraManager::instance->cam.Get() : Camera::main();
  if (!cam || Screen::height() <= 0) return;
  // The view is twice orthographicSize high, so this turns LINE_PIXELS into world units: at size 8
  // in a window 1600 pixels high, one pixel is 16 / 1600 = 0.01 units.
  float width = LINE_PIXELS * 2 * cam->orthographicSize / static_cast<float>(Screen::height());
  for (LineRenderer* l : {columns.Get(), rows.Get()})
    if (l) l->startWidth = l->endWidth = width;
}

void GridLines::Redraw() {
  LevelSection* s = LevelEditor::instance ? LevelEditor::instance->section() : nullptr;
  // The extent drawn around a missing or empty section: 8 cells wide and 12 high, before the
  // margin.
  int x0 = 0, y0 = 0, x1 = 8, y1 = 12;
  if (s && s->blueprint && !s->blueprint->tileDataList.empty()) {
    x0 = y0 = std::numeric_limits<int>::max();
    x1 = y1 = std::numeric_limits<int>::min();
    Vector2 origin = s->transform().position();
    for (const auto& t : s->blueprint->tileDataList) {
      Vector2 p = origin + t->localPosition;
      // Floor and not a cast, which rounds towards zero: a tile at x = -0.5 lies in the cell from
      // -1 to 0, and a cast would give 0. The far bound is one more than the cell, its right or
      // upper edge.
      x0 = std::min(x0, static_cast<int>(std::floor(p.x)));
      y0 = std::min(y0, static_cast<int>(std::floor(p.y)));
      x1 = std::max(x1, static_cast<int>(std::floor(p.x)) + 1);
      y1 = std::max(y1, static_cast<int>(std::floor(p.y)) + 1);
    }
  }
  x0 -= MARGIN; y0 -= MARGIN; x1 += MARGIN; y1 += MARGIN;
  // One serpentine polyline each way: the joins run along the border, over a drawn line.
  std::vector<Vector3> cols, rowsPts;
  // The bound is included, as 8 cells need 9 lines. Even lines run up and odd ones down: for x
  // from 0 and y from 0 to 12 the points go (0,0), (0,12), (1,12), (1,0), (2,0), so each join lies
  // on the border.
  for (int x = x0; x <= x1; ++x) {
    bool up = (x - x0) % 2 == 0;
    cols.push_back({static_cast<float>(x), static_cast<float>(up ? y0 : y1), 0});
    cols.push_back({static_cast<float>(x), static_cast<float>(up ? y1 : y0), 0});
  }
  for (int y = y0; y <= y1; ++y) {
    bool right = (y - y0) % 2 == 0;
    rowsPts.push_back({static_cast<float>(right ? x0 : x1), static_cast<float>(y), 0});
    rowsPts.push_back({static_cast<float>(right ? x1 : x0), static_cast<float>(y), 0});
  }
  if (LineRenderer* c = columns.Get()) c->SetPositions(cols);
  if (LineRenderer* r = rows.Get()) r->SetPositions(rowsPts);
}

void DevZoomSlider::OnValueChanged(float value) {
  if (CameraManager::instance) CameraManager::instance->SetOrthographicSize(value);
}

void DevZoomSlider::OnEnable() {
  Slider* s = slider.Get();
  Camera* c = CameraManager::instance ? CameraManager::instance->cam.Get() : nullptr;
  // The value comes from the camera, so setting it without a notice keeps it from being sent
  // straight back through OnValueChanged.
  if (s && c) s->SetValueWithoutNotify(c->orthographicSize);
}

void DevUIToggle::OnValueChanged(bool value) { DeveloperMode::HideUI(value); }

void DevButton::Awake() {
  if (GameObject* p = devPanel.Get()) p->SetActive(false);
  if (Text* t = buttonText.Get()) t->SetEnabled(false);
  gameObject().SetActive(false);
}

void DevButton::Click() {
  GameObject* p = devPanel.Get();
  if (!p) return;
  p->SetActive(!p->activeSelf());
  if (Text* t = buttonText.Get()) t->SetEnabled(p->activeSelf());
}

void HideWithDevUI::Awake() {
  _onHide = Subscription(DeveloperMode::OnHideUI, [this](bool hide) { Apply(hide); });
  Apply(DeveloperMode::hideUI);
}

void HideWithDevUI::Apply(bool hide) {
  if (CanvasGroup* g = group.Get()) {
    // The group turns transparent instead of being deactivated, so what is inside keeps running
    // and hearing events. Input has to go as well, or the unseen buttons would still take presses.
    g->alpha = hide ? 0.0f : 1.0f;
    g->interactable = g->blocksRaycasts = !hide;
  }
}

namespace {

// Pins the pivot to one point of the parent. Both anchors are that point, so the rect keeps its
// own size. Y grows upwards: anchor and pivot {0, 1} with pos {48, -196} put the top left corner
// 48 to the right of and 196 below the parent's. The object must already have a RectTransform,
// which is returned for setting a size.
RectTransform* Place(Component* c, Vector2 anchor, Vector2 pivot, Vector2 pos) {
  auto* rt = c->GetComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Shrinks rather than breaking a word: a long French or German label stays whole on one line.
void FitWhole(Text* t, float minSize) {
  if (!t) return;
  t->bestFit = true;
  t->wrap = false;  // best fit would break a word over two lines sooner than shrink it
  // The font size at this moment becomes the largest, so it has to be set before the call.
  t->maxFontSize = t->fontSize;
  t->minFontSize = minSize;
}

// Makes a button whose top left corner is at pos from the parent's top left, so y is negative
// going down. The caption starts empty, is filled from the term and may shrink to size 18.
Button* TextButton(RectTransform* parent, const char* name, const char* term, Vector2 size, Vector2 pos) {
  Button* b = DefaultControls::CreateButton(&parent->transform(), "", size);
  FitWhole(ScreenLayout::Localize(b, term), 18);
  b->gameObject().SetName(name);
  Place(b, {0, 1}, {0, 1}, pos);
  return b;
}

LineRenderer* GridLine(const char* name, Transform* parent) {
  GameObject* o = GameObject::Create(name, parent);
  auto* l = o->AddComponent<LineRenderer>();
  l->startWidth = l->endWidth = 0.03f;
  l->startColor = l->endColor = GRID;
  l->sortingOrder = -50;
  return l;
}

}  // namespace

// Puts the scene together in order of need: the generator first, because the background, the
// bubble hook and the editor take it, and the controller after the interface, because its fields
// point into it.
void EditorScene::Build(Scene&) {
  LevelRig rig = LevelRig::Create();
  LevelGenerator* generator = rig.generator;
  rig.generatorObject->SetActive(true);
  Background* background = BackgroundRig::Create(*generator, nullptr);

  // The bubble and its aiming rig for testing in place.
  GameObject* playObject = GameObject::Create("Play", nullptr, false);
  // Collects what the controller is to switch as objectsToControl; all of it is turned off at the
  // end of Build.
  std::vector<Ref<GameObject>> parts;
  parts.emplace_back(EffectTemplates::CreateEmitters(&playObject->transform()));
  GameObject* time = GameObject::Create("ShotTime", &playObject->transform(), false);
  time->AddComponent<ShotTimeManager>();
  time->SetActive(true);
  parts.emplace_back(time);
  parts.emplace_back(ShotTemplate::Create(&playObject->transform()));
  GameObject* spawner = GameObject::Create("BubbleSpawnController", &playObject->transform(), false);
  spawner->AddComponent<BubbleSpawnController>()->respawnTime = LevelScene::RESPAWN_TIME;
  spawner->SetActive(true);
  parts.emplace_back(spawner);
  BubbleTemplate::Create(&playObject->transform());
  // Asks the generator at each call instead of keeping a section, so it follows the level being
  // rebuilt, and gives null once the generator is gone.
  BubbleHooks::currentSection = [g = Ref<LevelGenerator>(generator)] { return g ? g->currentSection() : nullptr; };

  GameObject* gridObject = GameObject::Create("Grid", nullptr, false);
  auto* grid = gridObject->AddComponent<GridLines>();
  grid->columns = GridLine("Columns", &gridObject->transform());
  grid->rows = GridLine("Rows", &gridObject->transform());

  ScreenFrame frame = ScreenLayout::CreateFrame("EditorUI", Backdrop::none);
  RectTransform* content = frame.content;
  // Back asks the controller, which asks the designer before unsaved work is left; the way back
  // itself is the scene button under it.
  Button* back = DefaultControls::CreateButton(&content->transform(), "", ScreenLayout::BACK_BUTTON_SIZE);
  ScreenLayout::Localize(back, "Menu/Back");
  back->gameObject().SetName("Back");
  Place(back, {0, 1}, {0, 1}, {ScreenLayout::CORNER_INSET.x, -ScreenLayout::CORNER_INSET.y});
  RectTransform* leaveObject = RectTransform::Create("Leave", back->rectTransform());
  auto* leaver = leaveObject->gameObject().AddComponent<SceneButton>();
  leaver->goUpSceneHierarchy = 1;
  leaver->doTransition = true;
  // What only editing shows; testing puts it away so that the level shows as it is played.
  RectTransform* editTools = RectTransform::Create("EditTools", content);
  editTools->Stretch();

  GameObject* editorObject = GameObject::Create("LevelEditor", nullptr, false);
  auto* editor = editorObject->AddComponent<LevelEditor>();
  editor->levelGenerator = generator;

  // Commands along the top.
  Button* test = TextButton(content, "Test", TestStopButton::PLAY_TERM, {260, 110}, {372, -60});
  auto* testStop = test->gameObject().AddComponent<TestStopButton>();
  testStop->label = test->GetComponentInChildren<LocalizedText>(true);
  Button* save = TextButton(editTools, "Save", "Editor/Save", {220, 110}, {652, -60});
  Button* undo = TextButton(editTools, "Undo", "Editor/Undo", {190, 100}, {48, -196});
  Button* redo = TextButton(editTools, "Redo", "Editor/Redo", {190, 100}, {258, -196});
  Button* rotate = DefaultControls::CreateButton(&editTools->transform(), "", {110, 100});
  rotate->gameObject().SetName("Rotate");
  Place(rotate, {0, 1}, {0, 1}, {468, -196});
  ui::Image* arrow = DefaultControls::CreateImage(&rotate->transform(), BlockArt::Load("moving_arrow"), {80, 80});
  arrow->raycastTarget = false;
  // The behaviour sits on the arrow and not on the button, so the picture turns while the button
  // under it stays upright.
  arrow->gameObject().AddComponent<RotateButton>();


  // The current tool, its kind and the last message.
  GameObject* statusObject = GameObject::Create("Status", &editTools->transform());
  statusObject->AddComponent<RectTransform>();
  auto* status = statusObject->AddComponent<EditorStatus>();
  ui::Image* kind = DefaultControls::CreateImage(&editTools->transform(), nullptr, {90, 90});
  kind->gameObject().SetName("CurrentKind");
  // The status picture and texts lie over the level. If they took the pointer, IsPointerOverUI
  // would report it there and canEdit would refuse to paint beneath them.
  kind->raycastTarget = false;
  Place(kind, {0, 1}, {0, 1}, {600, -200});
  Text* toolText = DefaultControls::CreateText(&editTools->transform(), "", 40, Color::white());
  toolText->raycastTarget = false;
  toolText->alignH = TextAlignH::left;
  Place(toolText, {0, 1}, {0, 1}, {700, -200})->SetSizeDelta({360, 90});
  ScreenLayout::Localize(toolText, "Editor/Tool/Block");
  Text* message = DefaultControls::CreateText(&editTools->transform(), "", 38, Color::white());
  message->raycastTarget = false;
  Place(message, {0.5f, 1}, {0.5f, 1}, {0, -310})->SetSizeDelta({1000, 70});
  // The shortcuts and the status messages keep to their band over the level in every language.
  message->bestFit = true;
  message->minFontSize = 22;
  message->maxFontSize = 38;
  ScreenLayout::Localize(message, "Editor/Keys");
  status->tool = toolText->GetComponent<LocalizedText>();
  status->message = message->GetComponent<LocalizedText>();
  status->kind = kind;

  // The palette, one row per group, along the bottom.
  ui::Image* panel = DefaultControls::CreatePanel(&editTools->transform(), {1060, 700}, Color::FromRGB(0x1B2238, 0.8f), 24);
  panel->gameObject().SetName("Palette");
  Place(panel, {0.5f, 0}, {0.5f, 0}, {0, 10});
  auto* tools = panel->gameObject().AddComponent<ToolsManager>();
  Button* bgToggle = nullptr;
  // CELL and ROW are distances from one button to the next. The buttons are CELL - 6 = 86 square,
  // which leaves 6 between columns and 10 between rows; LABEL is where the first column starts.
  constexpr float ROW = 96, CELL = 92, LABEL = 210;
  auto addButton = [&](const std::string& name, LevelEditor::State state, BlockType type, SpritePtr sprite, Vector2 at) {
    Button* b = DefaultControls::CreateButton(&panel->transform(), "", {CELL - 6, CELL - 6});
    b->gameObject().SetName(name);
    Place(b, {0, 1}, {0, 1}, at);
    auto* tb = b->gameObject().AddComponent<ToolsButton>();
    tb->toolsManager = tools;
    tb->toolType = state;
    tb->blockType = type;
    tb->frame = b->GetComponent<ui::Image>();
    if (sprite) {
      ui::Image* art = DefaultControls::CreateImage(&b->transform(), sprite, {CELL - 22, CELL - 22});
      art->preserveAspect = true;
      art->raycastTarget = false;
      // Ground is drawn grey and tinted per world, as in the level.
      if (state == LevelEditor::State::block && type == BlockType::regular)
        art->SetColor(ColorManager::Pick(WorldPalette::Table("ground"), CurrentLevel::levelInfo().worldNum));
    }
    b->onClick += [r = Ref<ToolsButton>(tb)] { if (r) r->Click(); };
    // The component may have woken before its type, kind and frame were set, so its light is
    // worked out again now.
    tb->Refresh();
    return b;
  };
  for (int group = 0; group < 6; ++group) {
    float y = -16 - group * ROW;
    Text* label = DefaultControls::CreateText(&panel->transform(), "", 34, Color::white());
    label->raycastTarget = false;
    label->alignH = TextAlignH::left;
    Place(label, {0, 1}, {0, 1}, {16, y})->SetSizeDelta({LABEL - 20, CELL - 6});
    FitWhole(ScreenLayout::Localize(label, GROUP_TERMS[group]), 16);
    // Counts the entries of this group alone, so a row has no holes wherever its entries stand in
    // PALETTE.
    int column = 0;
    for (const PaletteEntry& e : PALETTE) {
      if (e.group != group) continue;
      addButton(std::string("Kind:") + BlockTypes::Name(e.kind), LevelEditor::State::block, e.kind,
                BlockArt::Load(e.sprite), {LABEL + column * CELL, y});
      ++column;
    }
  }
  {
    float y = -16 - 6 * ROW;
    // The last row, at -16 - 576 = -592, is laid out with gaps of 16: 16 + 320 + 16 = 352, 352 +
    // 420 + 16 = 788, and 788 + 264 = 1052 stays inside the panel's 1060.
    Button* erase = TextButton(panel->rectTransform(), "Erase", "Editor/Tool/Erase", {320, CELL - 6}, {16, y});
    Button* eraseWater = TextButton(panel->rectTransform(), "EraseWater", "Editor/Tool/EraseWater", {420, CELL - 6}, {352, y});
    // This one gets no ToolsButton, since it switches between blocks and decorations through
    // ToggleMode; its click is wired at the end, once the controller exists.
    bgToggle = TextButton(panel->rectTransform(), "BackgroundTool", "Editor/Tool/Background", {264, CELL - 6}, {788, y});
    for (auto [b, st] : {std::pair{erase, LevelEditor::State::erase}, std::pair{eraseWater, LevelEditor::State::eraseWater}}) {
      auto* tb = b->gameObject().AddComponent<ToolsButton>();
      tb->toolsManager = tools;
      tb->toolType = st;
      tb->frame = b->GetComponent<ui::Image>();
      b->onClick += [r = Ref<ToolsButton>(tb)] { if (r) r->Click(); };
    }
  }
  editor->toolsPanel = &panel->gameObject();

  // The background panel: a button per decoration of the world's set, and what to do with the
  // selected one.
  ui::Image* bgPanel = DefaultControls::CreatePanel(&editTools->transform(), {1060, 420}, Color::FromRGB(0x1B2238, 0.8f), 24);
  bgPanel->gameObject().SetName("BackgroundPanel");
  Place(bgPanel, {0.5f, 0}, {0.5f, 0}, {0, 10});
  auto* bgTools = bgPanel->gameObject().AddComponent<BgToolsManager>();
  bgTools->levelEditor = editor;
  ui::Image* frameImage = DefaultControls::CreateImage(&editTools->transform(), DefaultControls::RoundedSprite(12), {160, 160},
                                                       Color::FromRGB(0xFF7A59, 0.5f));
  frameImage->gameObject().SetName("BgHighlighter");
  frameImage->raycastTarget = false;
  auto* highlighter = frameImage->gameObject().AddComponent<BgHighlighter>();
  highlighter->highlightImage = frameImage;
  editor->bgHighlighter = highlighter;
  // The click handlers below pick these buttons by position, so the order here and the indices
  // there must change together.
  const char* ops[][2] = {{"BgMove", "Editor/Bg/Move"}, {"BgTurn", "Editor/Bg/Turn"}, {"BgShow", "Editor/Bg/Show"},
                          {"BgFlipX", "Editor/Bg/FlipX"}, {"BgFlipY", "Editor/Bg/FlipY"}};
  Button* opButtons[5];
  for (int i = 0; i < 5; ++i) opButtons[i] = TextButton(bgPanel->rectTransform(), ops[i][0], ops[i][1], {196, 90}, {16 + i * 206.0f, -300});
  Ref<LevelEditor> edRef(editor);
  Ref<BgHighlighter> hl(highlighter);
  opButtons[0]->onClick += [edRef] { if (edRef) edRef->SetTranslateUpdate(); };
  opButtons[1]->onClick += [edRef] { if (edRef) edRef->SetRotateUpdate(); };
  // Move and turn call the editor directly, while this and the next two hand it a small edit to
  // run through EditBackground. The inner callback tests hl for itself, so it does not depend on
  // when the editor runs it.
  opButtons[2]->onClick += [edRef, hl] { if (edRef && hl) edRef->EditBackground([hl] { if (hl) hl->ToggleVisible(); }); };
  opButtons[3]->onClick += [edRef, hl] { if (edRef && hl) edRef->EditBackground([hl] { if (hl) hl->FlipX(); }); };
  opButtons[4]->onClick += [edRef, hl] { if (edRef && hl) edRef->EditBackground([hl] { if (hl) hl->FlipY(); }); };
  Button* blockToggle = TextButton(bgPanel->rectTransform(), "BlockTool", "Editor/Tool/Block", {264, 90}, {780, -16});
  editor->backgroundPanel = &bgPanel->gameObject();
  // It shares its place at the bottom with the block palette, so one of them has to be hidden at
  // the start.
  bgPanel->gameObject().SetActive(false);

  // The developer panel: beside the interface, so that hiding the interface keeps it.
  content->gameObject().AddComponent<HideWithDevUI>()->group = frame.contentGroup;
  Button* dev = DefaultControls::CreateButton(&frame.column->transform(), "", {110, 110});
  dev->gameObject().SetName("DevButton");
  Place(dev, {1, 1}, {1, 1}, {-48, -60});
  ui::Image* gear = DefaultControls::CreateImage(&dev->transform(), MenuArt::Icon("developer"), {76, 76});
  gear->preserveAspect = true;
  gear->raycastTarget = false;
  Text* devLabel = DefaultControls::CreateText(&dev->transform(), "", 34, Color::white());
  devLabel->raycastTarget = false;
  devLabel->alignH = TextAlignH::right;
  // Anchored to the button's left edge with the pivot on the label's own right edge, so the text
  // ends 16 to the left of the button and extends away from it.
  Place(devLabel, {0, 0.5f}, {1, 0.5f}, {-16, 0})->SetSizeDelta({300, 60});
  ScreenLayout::Localize(devLabel, "Editor/Dev/Title");
  ui::Image* devPanel = DefaultControls::CreatePanel(&frame.column->transform(), {620, 330}, Color::FromRGB(0x1B2238, 0.9f), 24);
  devPanel->gameObject().SetName("DevPanel");
  Place(devPanel, {1, 1}, {1, 1}, {-48, -190});
  Text* zoomLabel = DefaultControls::CreateText(&devPanel->transform(), "", 36, Color::white());
  zoomLabel->raycastTarget = false;
  zoomLabel->alignH = TextAlignH::left;
  Place(zoomLabel, {0, 1}, {0, 1}, {30, -24})->SetSizeDelta({560, 56});
  ScreenLayout::Localize(zoomLabel, "Editor/Dev/Zoom");
  Slider* zoom = DefaultControls::CreateSlider(&devPanel->transform(), {560, 80});
  zoom->gameObject().SetName("DevZoom");
  Place(zoom, {0, 1}, {0, 1}, {30, -90});
  zoom->SetMinValue(DevZoomSlider::MIN_SIZE);
  zoom->SetMaxValue(DevZoomSlider::MAX_SIZE);
  auto* zoomer = zoom->gameObject().AddComponent<DevZoomSlider>();
  // DevButton hides the panel and shows it again, and each showing enables this behaviour, which
  // then reads the camera's current size.
  zoomer->slider = zoom;
  zoom->onValueChanged += [z = Ref<DevZoomSlider>(zoomer)](float v) { if (z) z->OnValueChanged(v); };
  Toggle* hideUi = DefaultControls::CreateToggle(&devPanel->transform(), "", {560, 100});
  hideUi->gameObject().SetName("DevHideUI");
  Place(hideUi, {0, 1}, {0, 1}, {30, -200});
  for (Transform* c : hideUi->transform().children())
    if (auto* t = c->gameObject().GetComponent<Text>()) ScreenLayout::Localize(t, "Editor/Dev/HideUI");
  hideUi->SetIsOnWithoutNotify(DeveloperMode::hideUI);
  auto* hider = hideUi->gameObject().AddComponent<DevUIToggle>();
  hideUi->onValueChanged += [h = Ref<DevUIToggle>(hider)](bool v) { if (h) h->OnValueChanged(v); };
  // Woken with its panel and label known: it hides them and itself until the editor shows it.
  dev->gameObject().SetActive(false);
  auto* devButton = dev->gameObject().AddComponent<DevButton>();
  devButton->devPanel = &devPanel->gameObject();
  devButton->buttonText = devLabel;
  dev->gameObject().SetActive(true);
  dev->onClick += [d = Ref<DevButton>(devButton)] { if (d) d->Click(); };

  // The offer to bring back unsaved work after a run that ended without saving.
  ui::Image* offer = DefaultControls::CreatePanel(&content->transform(), {900, 420});
  offer->gameObject().SetName("Restore");
  Place(offer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100});
  Text* offerText = DefaultControls::CreateText(&offer->transform(), "", 44);
  Place(offerText, {0.5f, 1}, {0.5f, 1}, {0, -40})->SetSizeDelta({820, 200});
  ScreenLayout::Localize(offerText, "Editor/RestoreOffer");
  Button* restore = TextButton(offer->rectTransform(), "RestoreYes", "Editor/Restore", {380, 120}, {50, -270});
  Button* discard = TextButton(offer->rectTransform(), "RestoreNo", "Editor/Discard", {380, 120}, {470, -270});
  // Keys and pads answer it too: the two answers lead to each other and nowhere else.
  restore->navigation.mode = NavigationMode::explicitLinks;
  restore->navigation.selectOnRight = discard;
  discard->navigation.mode = NavigationMode::explicitLinks;
  discard->navigation.selectOnLeft = restore;
  Selector::Create(offer->rectTransform());
  offer->gameObject().SetActive(false);

  // The question before unsaved work is left, over everything: a dimmed screen that catches the
  // pointer, and the two answers side by side (the arrows, the stick and the d-pad go between
  // them only).
  RectTransform* ask = RectTransform::Create("LeaveQuestion", &frame.canvas->transform());
  ask->Stretch();
  ui::Image* askDim = ask->gameObject().AddComponent<ui::Image>();
  askDim->SetColor(ScreenLayout::DIM);
  ui::Image* askPanel = DefaultControls::CreatePanel(&ask->transform(), {900, 440});
  askPanel->gameObject().SetName("LeavePanel");
  Text* askText = DefaultControls::CreateText(&askPanel->transform(), "", 44);
  askText->raycastTarget = false;
  Place(askText, {0.5f, 1}, {0.5f, 1}, {0, -40})->SetSizeDelta({820, 220});
  ScreenLayout::Localize(askText, "Editor/LeaveQuestion");
  Button* leaveYes = TextButton(askPanel->rectTransform(), "LeaveYes", "Editor/LeaveYes", {380, 120}, {50, -290});
  Button* leaveNo = TextButton(askPanel->rectTransform(), "LeaveNo", "Editor/LeaveNo", {380, 120}, {470, -290});
  leaveYes->navigation.mode = NavigationMode::explicitLinks;
  leaveYes->navigation.selectOnRight = leaveNo;
  leaveNo->navigation.mode = NavigationMode::explicitLinks;
  leaveNo->navigation.selectOnLeft = leaveYes;
  // Keys and pads see which answer is chosen; the frame lives and goes with the question.
  Selector::Create(ask);
  ask->gameObject().SetActive(false);

  GameObject* controllerObject = GameObject::Create("Builder", nullptr, false);
  controllerObject->transform().SetAsFirstSibling();
  auto* controller = controllerObject->AddComponent<InSceneBuilder>();
  controller->editorLevel = InSceneBuilder::levelWhenAlone;
  controller->levelGenerator = generator;
  controller->levelEditor = editor;
  controller->backButton = leaver;
  controller->canvas = frame.canvas;
  controller->editTools = &editTools->gameObject();
  controller->grid = gridObject;
  controller->leavePanel = &ask->gameObject();
  controller->leaveButton = leaveYes;
  controller->stayButton = leaveNo;
  controller->restorePanel = &offer->gameObject();
  // This copies the list, so the grid and the editor object are added to the controller's own copy
  // below.
  controller->objectsToControl = parts;
  controller->bgToolsManager = bgTools;
  controller->background = background;
  controller->objectsToControl.emplace_back(gridObject);
  controller->objectsToControl.emplace_back(editorObject);
  controller->devButton = &dev->gameObject();

  Ref<InSceneBuilder> c(controller);
  Ref<LevelEditor> ed(editor);
  // The level may be edited while the controller owns the input and the pointer is off the
  // interface; without the second test a press on a palette button would also paint the cell
  // behind it.
  editor->canEdit = [c] { return c && c->OwnsInput() && !EventSystem::IsPointerOverUI(); };
  test->onClick += [c] { if (c && c->OwnsInput()) c->ToggleTesting(); };
  // Back and the two answers go to the controller without the OwnsInput test that guards the
  // editing commands; it decides for itself what they do.
  back->onClick += [c] { if (c) c->RequestLeave(); };
  leaveYes->onClick += [c] { if (c) c->AnswerLeave(true); };
  leaveNo->onClick += [c] { if (c) c->AnswerLeave(false); };
  save->onClick += [c, ed] { if (c && c->OwnsInput() && ed) ed->SaveToFile(); };
  undo->onClick += [c, ed] { if (c && c->OwnsInput() && ed) ed->Undo(); };
  redo->onClick += [c, ed] { if (c && c->OwnsInput() && ed) ed->Redo(); };
  rotate->onClick += [c, ed] { if (c && c->OwnsInput() && ed) ed->Rotate90(); };
  for (Button* toggle : {bgToggle, blockToggle})
    toggle->onClick += [c, ed] { if (c && c->OwnsInput() && ed) ed->ToggleMode(); };
  Ref<GameObject> offerRef(&offer->gameObject());
  restore->onClick += [ed, offerRef] {
    if (ed) ed->RestoreRecovery();
    if (offerRef) offerRef->SetActive(false);
  };
  discard->onClick += [offerRef] {
    LevelEditor::DiscardRecovery();
    if (offerRef) offerRef->SetActive(false);
  };

  // Switched off while playObject is still inactive. Activating playObject first would wake the
  // time manager and the spawner, which were marked active above, before the controller asks for
  // them.
  for (Ref<GameObject>& part : controller->objectsToControl)
    if (GameObject* g = part.Get()) g->SetActive(false);
  playObject->SetActive(true);
  // Last of all, so that the controller wakes when everything it refers to has been built and
  // wired.
  controllerObject->SetActive(true);
}
