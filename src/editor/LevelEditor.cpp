/*
 * Turns keys and mouse input into changes to the current section's blueprint, one Update at a
 * time. A held left button travels from HandlePointer through ApplyAt to the place and erase
 * methods, which change tiles through Add and Remove so that the history hears of them.
 * BeginStroke and EndStroke bracket a press, making everything painted during it one undo step.
 * Decorations take a separate path that compares their state before and after a drag. The _dirty
 * flag ties the rest together: edits set it, a successful save clears it, and while it is set a
 * recovery copy is written at intervals.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "editor/Background.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelChecker.h"
#include "level/LevelGenerator.h"
#include "level/LevelJson.h"
#include "level/LevelSection.h"
#include "level/SBlock.h"
#include "level/TileData.h"
#include "play/CurrentLevel.h"
#include "scenes/CameraManager.h"

using namespace engine;

namespace {

// Splits tiles into two layers that TileAt searches separately, so a cell can hold water and a
// tile of another kind at once.
bool OnWaterLayer(BlockType kind) { return kind == BlockType::water || kind == BlockType::current; }

// What water may not cover: the solid kinds on the ground layer.
bool IsGround(BlockType kind) {
  // Kinds not listed here, such as start and end, let water share their cell.
  switch (kind) {
    case BlockType::regular: case BlockType::ice: case BlockType::stickyBlock: case BlockType::superBouncy:
    case BlockType::keyBlock: case BlockType::vanishBlock: case BlockType::inverseLock: case BlockType::movingBlock:
    case BlockType::rotatingBlock: case BlockType::upBlock:
      return true;
    default:
      return false;
  }
}

bool Ctrl() { return Input::GetKey(KeyCode::leftControl) || Input::GetKey(KeyCode::rightControl) ||
                     Input::GetKey(KeyCode::leftCommand) || Input::GetKey(KeyCode::rightCommand); }
bool Shift() { return Input::GetKey(KeyCode::leftShift) || Input::GetKey(KeyCode::rightShift); }

}  // namespace

const char* LevelEditor::StateName(State state) {
  switch (state) {
    case State::erase: return "erase";
    case State::block: return "block";
    case State::eraseWater: return "eraseWater";
    case State::background: return "background";
  }
  return "block";
}

void LevelEditor::Awake() {
  instance = this;
  SetBlockType(BlockType::regular);
  SetState(State::block);
  // Recorded steps refer to tiles and list positions of the previous section, so they mean nothing
  // in the new one.
  _onNewSection = Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) { _history.Clear(); _dirty = false; });
}

void LevelEditor::OnEnable() { OnEditMode.Raise(true); }
void LevelEditor::OnDisable() {
  // A disabled editor gets no Update and would miss the button's release, so the open undo step is
  // closed here.
  if (_stroking) EndStroke();
  _stroking = false;
  _panFrom.reset();
  OnEditMode.Raise(false);
}
void LevelEditor::OnDestroy() {
  // Another editor may already have taken the pointer in its own Awake; that one must not be
  // cleared.
  if (instance == this) instance = nullptr;
}

LevelSection* LevelEditor::section() const {
  LevelGenerator* g = levelGenerator.Get();
  return g ? g->currentSection() : nullptr;
}

Camera* LevelEditor::Cam() const {
  if (CameraManager::instance && CameraManager::instance->cam) return CameraManager::instance->cam.Get();
  return Camera::main();
}

void LevelEditor::SetState(State newState) {
  // Only the panel that goes away is switched off: the other keeps what rests on its buttons.
  GameObject* show = newState == State::background ? backgroundPanel.Get() : toolsPanel.Get();
  // Erase, eraseWater and block all share the tools panel.
  GameObject* hide = newState == State::background ? toolsPanel.Get() : backgroundPanel.Get();
  if (hide) hide->SetActive(false);
  // The highlight goes, but _selectedBackgroundElement stays, so returning to the background tools
  // still finds the same decoration.
  if (BgHighlighter* h = bgHighlighter.Get()) h->SetElement(nullptr);
  _state = newState;
  if (DEBUG) Log(std::string("state: ") + StateName(newState), this);
  if (show) show->SetActive(true);
  // Entering block raises OnToolChange twice, here and just below; _state is already set both
  // times, so listeners may read it.
  if (newState == State::block) SetBlockType(_selectedBlockType);
  OnToolChange.Raise();
}

void LevelEditor::SetBlockType(BlockType newBlockType) {
  _selectedBlockType = newBlockType;
  if (DEBUG) Log(std::string("blockType: ") + BlockTypes::Name(newBlockType), this);
  OnToolChange.Raise();
}

// Erase and eraseWater also lead to background, and the way back is to block, not to the tool used
// before.
void LevelEditor::ToggleMode() { SetState(_state == State::background ? State::block : State::background); }

// fmod keeps the sign, so turning from 0 gives -90, -180, -270 and then 0 again; listeners get
// negative angles.
void LevelEditor::Rotate90() { SetRotation(std::fmod(_rotation - 90.0f, 360.0f)); }

void LevelEditor::SetRotation(float angle) {
  _rotation = angle;
  OnRotate.Raise(angle);
}

Vector2 LevelEditor::Snap(Vector2 p) { return {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f}; }

// Scans the whole tile list and returns the first match, or null when the cell is empty on that
// layer or there is no section.
TileData* LevelEditor::TileAt(Vector2 worldPos, bool waterLayer) const {
  LevelSection* s = section();
  if (!s || !s->blueprint) return nullptr;
  Vector2 cell = Snap(worldPos);
  Vector2 origin = s->transform().position();
  for (const auto& tile : s->blueprint->tileDataList) {
    if (!tile || OnWaterLayer(tile->blockType) != waterLayer) continue;
    // Tiles are stored relative to the section, so its origin is added first. Snapping the result
    // lets a tile placed off centre still match its cell; the tolerance only absorbs float error,
    // as neighbouring cells differ by 1.
    Vector2 at = Snap(origin + tile->localPosition);
    if (std::abs(at.x - cell.x) < 0.01f && std::abs(at.y - cell.y) < 0.01f) return tile.get();
  }
  return nullptr;
}

void LevelEditor::ApplyAt(Vector2 worldPos) {
  // The place and erase methods take no position; they read it from here.
  _worldPos = worldPos;
  switch (_state) {
    case State::erase: Erase(false); break;
    case State::eraseWater: Erase(true); break;
    case State::background: break;
    case State::block:
      if (OnWaterLayer(_selectedBlockType)) PlaceWater(_selectedBlockType);
      else PlaceBlock(_selectedBlockType);
      break;
  }
}

SBlock* LevelEditor::Add(BlockType kind, Vector2 cell) {
  LevelSection* s = section();
  if (!s || !s->blueprint) return nullptr;
  // Where the new tile lands if AddBlock appends it. This and lastModified must be read before the
  // call that may change them.
  std::size_t index = s->blueprint->tileDataList.size();
  std::int64_t before = s->blueprint->blueprintInfo.lastModified;
  SBlock* block = s->AddBlock(kind, cell, _rotation);
  // Recorded only when the list grew by exactly one, so a call that added nothing leaves no step
  // to undo.
  if (s->blueprint->tileDataList.size() == index + 1)
    _history.Record(EditHistory::TileChange(true, s->blueprint->tileDataList.back(), index), before,
                    s->blueprint->blueprintInfo.lastModified);
  _dirty = true;
  return block;
}

void LevelEditor::Remove(TileData* tile) {
  LevelSection* s = section();
  if (!s || !s->blueprint || !tile) return;
  auto& list = s->blueprint->tileDataList;
  auto it = std::find_if(list.begin(), list.end(), [tile](const auto& t) { return t.get() == tile; });
  if (it == list.end()) return;
  // This copy keeps the tile alive after RemoveBlock drops it from the list, and it goes into the
  // history. The index is also taken first, because the iterator cannot be relied on after the
  // removal.
  std::shared_ptr<TileData> held = *it;
  std::size_t index = static_cast<std::size_t>(it - list.begin());
  std::int64_t before = s->blueprint->blueprintInfo.lastModified;
  s->RemoveBlock(tile);
  _history.Record(EditHistory::TileChange(false, held, index), before, s->blueprint->blueprintInfo.lastModified);
  _dirty = true;
}

void LevelEditor::PlaceBlock(BlockType kind) {
  LevelSection* s = section();
  if (!s || !s->blueprint) return;
  Vector2 cell = Snap(_worldPos);
  if (kind == BlockType::start || kind == BlockType::end) {
    // One start and one goal: the existing one moves to the cell under the pointer. An occupied
    // cell keeps the old one where it was, so a stray click never leaves the level without it.
    std::shared_ptr<TileData> existing = s->blueprint->GetTileOfType(kind);
    TileData* here = TileAt(_worldPos, false);
    if (here && here == existing.get()) return;
    if (here) return;
    // The removal and the addition below fall into the same stroke, so one undo reverses the whole
    // move.
    if (existing) Remove(existing.get());
    // The shooter and the receiver only show themselves once their section is ready, which a
    // block placed after the build never hears: tell it, or the designer sees nothing placed.
    if (SBlock* block = Add(kind, cell)) {
      block->MarkReady();
      block->MarkReadyLate();
    }
    return;
  }
  // A held button calls this every frame; the check keeps blocks from piling up in one cell.
  if (TileAt(_worldPos, false)) return;
  Add(kind, cell);
}

void LevelEditor::PlaceWater(BlockType kind) {
  if (TileAt(_worldPos, true)) return;
  if (TileData* under = TileAt(_worldPos, false); under && IsGround(under->blockType)) return;
  Add(kind, Snap(_worldPos));
}

void LevelEditor::Erase(bool waterLayer) {
  if (TileData* tile = TileAt(_worldPos, waterLayer)) Remove(tile);
}

// Stores the selected decoration's change since the given state as a step of its own. No stroke is
// open around it, because HandlePointer leaves for the background path before BeginStroke.
void LevelEditor::RecordBackground(const EditHistory::Change::Decoration& before) {
  BackgroundElement* e = _selectedBackgroundElement.Get();
  LevelSection* s = section();
  if (!e || !e->data() || !s || !s->blueprint) return;
  EditHistory::Change change;
  change.record = e->data();
  change.before = before;
  change.after = EditHistory::Change::StateOf(*e->data());
  // A click that moved nothing adds no empty step.
  if (change.before == change.after) return;
  std::int64_t modified = s->blueprint->blueprintInfo.lastModified;
  _history.BeginStep();
  _history.Record(change, modified, modified);
  _history.EndStep();
  _dirty = true;
}

// With no decoration selected the edit still runs, but unrecorded. The edit must not change the
// selection, since RecordBackground looks the element up again afterwards.
void LevelEditor::EditBackground(const std::function<void()>& edit) {
  BackgroundElement* e = _selectedBackgroundElement.Get();
  if (!e || !e->data()) {
    edit();
    return;
  }
  EditHistory::Change::Decoration before = EditHistory::Change::StateOf(*e->data());
  edit();
  RecordBackground(before);
}

bool LevelEditor::Undo() {
  LevelSection* s = section();
  if (!s || !_history.Undo(*s)) return false;
  // Even an undo that lands on the saved content counts as unsaved work.
  _dirty = true;
  return true;
}

bool LevelEditor::Redo() {
  LevelSection* s = section();
  if (!s || !_history.Redo(*s)) return false;
  _dirty = true;
  return true;
}

bool LevelEditor::SaveToFile() {
  LevelSection* s = section();
  if (!s || !s->blueprint) return false;
  // What the level checker calls broken is not written; the work stays in the registry's
  // blueprint, and the designer hears why.
  if (!LevelChecker::CheckContent(*s->blueprint).empty()) {
    int starts = 0, goals = 0;
    for (const auto& tile : s->blueprint->tileDataList) {
      starts += tile && tile->blockType == BlockType::start;
      goals += tile && tile->blockType == BlockType::end;
    }
    // The first matching reason wins: two starts and no goal report Editor/OneStart. The gems term
    // is left for when there is exactly one of each.
    const char* why = starts == 0   ? "Editor/NeedStart"
                      : starts > 1  ? "Editor/OneStart"
                      : goals == 0  ? "Editor/NeedGoal"
                      : goals > 1   ? "Editor/OneGoal"
                                    : "Editor/NeedGems";
    OnMessage.Raise(why);
    return false;
  }
  // A failed write returns before the lines below, so the level stays dirty and its recovery copy
  // survives.
  if (!s->blueprint->SaveToFile()) { OnMessage.Raise("Editor/SaveFailed"); return false; }
  _dirty = false;
  DiscardRecovery();
  OnMessage.Raise("Editor/Saved");
  return true;
}

// Order matters: the recovery copy needs the old section, and CurrentLevel must have moved on
// before the next section is built.
void LevelEditor::SwitchLevel(bool doIncrement) {
  LevelGenerator* g = levelGenerator.Get();
  if (!g) return;
  if (_dirty) WriteRecovery();
  g->RemoveCurrentSection();
  if (doIncrement) CurrentLevel::NextLevel();
  else CurrentLevel::PreviousLevel();
  g->BuildCurrentSection();
}

std::filesystem::path LevelEditor::RecoveryPath() { return Paths::UserDataDir() / RECOVERY_FILE; }

bool LevelEditor::WriteRecovery() {
  LevelSection* s = section();
  if (!s || !s->blueprint) return false;
  std::optional<std::string> text = LevelJson::Write(*s->blueprint);
  if (!text) return false;
  // The blueprint goes in as text inside a string, so ReadRecovery can check the wrapper without
  // parsing the level.
  nlohmann::json j = {{"world", s->blueprint->levelInfo.worldNum},
                      {"level", s->blueprint->levelInfo.levelNum},
                      {"blueprint", *text}};
  // Reset before the write, so when writing the file fails, the next automatic try comes a full
  // interval later.
  _sinceAutosave = 0;
  return WriteFileAtomically(RecoveryPath(), j.dump());
}

namespace {
struct Recovery {
  LevelInfo level;
  std::string blueprint;
};
std::optional<Recovery> ReadRecovery() {
  std::optional<std::string> text = ReadWholeFile(LevelEditor::RecoveryPath());
  if (!text) return std::nullopt;
  // The last argument turns exceptions off: broken text gives a discarded value, which fails the
  // is_object test below.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("world") || !j.contains("level") || !j.contains("blueprint")) return std::nullopt;
  // get throws on a wrong type, so the types are checked first.
  if (!j["world"].is_number_integer() || !j["level"].is_number_integer() || !j["blueprint"].is_string()) return std::nullopt;
  return Recovery{LevelInfo(j["world"].get<int>(), j["level"].get<int>()), j["blueprint"].get<std::string>()};
}
}  // namespace

std::optional<LevelInfo> LevelEditor::RecoveryLevel() {
  std::optional<Recovery> r = ReadRecovery();
  // The blueprint is parsed only to make sure it can be restored before its level is offered.
  if (!r || !LevelJson::ReadBlueprint(r->blueprint)) return std::nullopt;
  return r->level;
}

bool LevelEditor::RestoreRecovery() {
  std::optional<Recovery> r = ReadRecovery();
  LevelSection* s = section();
  if (!r || !s || !s->blueprint || !(r->level == s->blueprint->levelInfo)) return false;
  // Parsed before anything is removed, so an unreadable copy leaves the open level as it was.
  std::shared_ptr<Blueprint> copy = LevelJson::ReadBlueprint(r->blueprint);
  if (!copy) return false;
  // The registry's object stays the one edited; its content becomes the recovered one.
  while (!s->blueprint->tileDataList.empty()) s->RemoveBlock(s->blueprint->tileDataList.back().get());
  for (const auto& tile : copy->tileDataList) {
    s->blueprint->AddTile(tile);
    s->Spawn(tile, false);
  }
  s->blueprint->backgroundElements = copy->backgroundElements;
  // Copied after the tiles, so the recovered lastModified replaces whatever adding and removing
  // them set.
  s->blueprint->blueprintInfo = copy->blueprintInfo;
  LevelSection::OnSectionChange.Raise();
  _history.Clear();
  _dirty = true;
  return true;
}

void LevelEditor::DiscardRecovery() {
  std::error_code ec;
  // With an error code, remove does not throw, and a missing file is no error.
  std::filesystem::remove(RecoveryPath(), ec);
}

void LevelEditor::Update() {
  if (canEdit && !canEdit()) {
    // The release is still noticed while editing is blocked. A button that stays down keeps its
    // stroke open, so painting resumes when the pointer is free again.
    if (_stroking && !Input::GetMouseButton(0)) { EndStroke(); _stroking = false; }
    _panFrom.reset();
    return;
  }
  HandleKeys();
  PanAndZoom();
  HandlePointer();
  if (_dirty) {
    _sinceAutosave += Time::unscaledDeltaTime;
    if (_sinceAutosave >= AUTOSAVE_INTERVAL) WriteRecovery();
  }
}

void LevelEditor::HandleKeys() {
  if (Ctrl()) {
    if (Input::GetKeyDown(KeyCode::z)) Shift() ? Redo() : Undo();
    if (Input::GetKeyDown(KeyCode::y)) Redo();
    if (Input::GetKeyDown(KeyCode::s)) SaveToFile();
    // Keeps shortcuts away from the plain keys: Ctrl+E does not pick the eraser.
    return;
  }
  if (Input::GetKeyDown(KeyCode::r)) Rotate90();
  if (Input::GetKeyDown(KeyCode::e)) SetState(State::erase);
  if (Input::GetKeyDown(KeyCode::q)) SetState(State::eraseWater);
  if (Input::GetKeyDown(KeyCode::pageDown)) SwitchLevel(true);
  if (Input::GetKeyDown(KeyCode::pageUp)) SwitchLevel(false);
}

void LevelEditor::PanAndZoom() {
  Camera* cam = Cam();
  if (!cam) return;
  bool panning = Input::GetMouseButton(1) || Input::GetMouseButton(2);
  Vector2 mouse = Input::mousePosition();
  if (panning) {
    if (_panFrom) {
      // The camera moves against the drag so that the grabbed point stays under the pointer: a
      // drag from x 3 to x 5 moves it by -2. The first frame of a pan only stores the mouse
      // position.
      Vector3 a = cam->ScreenToWorldPoint({_panFrom->x, _panFrom->y, 0});
      Vector3 b = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
      Vector3 p = cam->transform().position();
      cam->transform().SetPosition({p.x - (b.x - a.x), p.y - (b.y - a.y), p.z});
    }
    _panFrom = mouse;
  } else {
    _panFrom.reset();
  }
  float wheel = Input::mouseScrollDelta().y;
  if (wheel != 0) {
    // Each notch scales by a fixed ratio, so zooming feels even at any size: from 10, one notch up
    // gives about 8.7 and one down 11.5.
    float size = cam->orthographicSize * std::pow(ZOOM_STEP, -wheel);
    cam->orthographicSize = std::clamp(size, MIN_ZOOM, MAX_ZOOM);
  }
}

BackgroundElement* LevelEditor::selectedBackgroundElement() const { return _selectedBackgroundElement.Get(); }

BackgroundElement* LevelEditor::SelectBackgroundElement(int index) {
  BackgroundElement* e = Background::instance ? Background::instance->Select(index) : nullptr;
  _selectedBackgroundElement = e;
  _bgRotate = false;
  if (BgHighlighter* h = bgHighlighter.Get()) h->SetElement(e);
  // Selecting can create the decoration, which already changes the level.
  if (e) _dirty = true;
  return e;
}

void LevelEditor::HandleBackgroundPointer() {
  BackgroundElement* e = _selectedBackgroundElement.Get();
  Camera* cam = Cam();
  if (!e || !cam) return;
  Vector2 mouse = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    _dragLastFramePosition = mouse;
    if (e->data()) _bgDragBefore = EditHistory::Change::StateOf(*e->data());
  }
  // Also taken when the button is held but its press was not seen here; such a hold drags nothing.
  if (!Input::GetMouseButton(0) || !_dragLastFramePosition) {
    _dragLastFramePosition.reset();
    // The whole drag is one step.
    if (_bgDragBefore) RecordBackground(*_bgDragBefore);
    _bgDragBefore.reset();
    return;
  }
  Vector3 a = cam->ScreenToWorldPoint({_dragLastFramePosition->x, _dragLastFramePosition->y, 0});
  Vector3 b = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  Vector2 delta{b.x - a.x, b.y - a.y};
  if (delta.x != 0 || delta.y != 0) {
    // Only vertical movement turns: 0.5 units up at the default speed of 10 passes 5 to Rotate.
    if (_bgRotate) e->Rotate(delta.y * bgRotateSpeed);
    else e->Move(delta);
    _dirty = true;
  }
  _dragLastFramePosition = mouse;
}

void LevelEditor::HandlePointer() {
  if (_state == State::background) {
    HandleBackgroundPointer();
    return;
  }
  Camera* cam = Cam();
  if (!cam) return;
  bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0), up = Input::GetMouseButtonUp(0);
  // The step must be open before ApplyAt makes its first change.
  if (down) { BeginStroke(); _stroking = true; }
  // The release frame still applies once, covering the cell where the button came up, and then
  // closes the step.
  if (!held && !up) return;
  if (!_stroking) return;  // a press that began over the interface
  Vector2 mouse = Input::mousePosition();
  Vector3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  ApplyAt({w.x, w.y});
  if (up) { EndStroke(); _stroking = false; }
}
