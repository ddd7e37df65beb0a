/*
 * Turns live SDL events into replay events and files them under the frame they arrived in.
 * Capture() passes each event through Convert(), then stores it in the whole run, the open segment
 * or both, each with its own frame count. A level start closes the segment before it and opens the
 * next. file() makes a finished copy at any moment, so saving does not end the recording.
 */
#include "app/replay/ReplayRecorder.h"

#include "play/Assists.h"
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoredSettings.h"
#include "play/ProgressLoaderSaver.h"
#include "bubble/ShotManager.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"

using Kind = ReplayEvent::Kind;

namespace {
// What a replay file holds: sixteen pads, SDL's buttons.
constexpr int MAX_PAD = 15;
// The highest button number kept, so 0 to 20 pass.
constexpr int MAX_PAD_BUTTON = 20;
}  // namespace

ReplayRecorder::ReplayRecorder(ReplayFile header) : _file(std::move(header)) {
  _onStartNewLevel = engine::Subscription(InSceneLevel::OnStartNewLevel, [this] { StartSegment(); });
}

ReplayRun ReplayRecorder::RunStart() {
  ReplayRun run;
  engine::StoredSettings::Reload();
  run.settings = engine::StoredSettings::AllAsJson();
  // With an error code the check doesn't throw, and a path that can't be examined counts as no
  // progress file.
  std::error_code ec;
  std::filesystem::path progress = ProgressLoaderSaver::GetProgressPath();
  if (std::filesystem::exists(progress, ec)) {
    std::optional<std::string> text = engine::ReadWholeFile(progress);
    // Parsing without exceptions gives a discarded value for broken text. Neither that nor the
    // null used for an unreadable file is an object, so both leave run.progress unset.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // A damaged file is the progress store's to deal with; the recording starts without it.
    if (j.is_object()) run.progress = j.dump();
  }
  return run;
}

void ReplayRecorder::NewFrame() { ++_frame; }

void ReplayRecorder::StartSegment() {
  // Must come before the push below, as it writes the length into the last segment.
  CloseSegment();
  ReplaySegment s;
  s.level = CurrentLevel::levelInfo();
  s.playType = CurrentLevel::playType;
  if (ShotManager* shots = ShotManager::instance) s.invert = shots->invert;
  // Left empty when no assist is on; the player reads empty as the default settings.
  if (Assists::current().anyOn()) s.assists = Assists::ToJson(Assists::current());
  _file.segments.push_back(std::move(s));
  // The same sum as in the player's StartLevel(), so recorded and replayed frame numbers line up.
  _segmentStart = _frame + 1;
  _open = true;
  engine::Random::Seed(_file.seed);
}

void ReplayRecorder::CloseSegment() {
  // _open stays true, as the only caller opens the next segment straight away.
  if (_open) _file.segments.back().frames = SegmentFrames();
}

long long ReplayRecorder::SegmentFrames() const {
  // Counts the current frame as well: a start at 100 gives 10 during frame 109. The cap keeps the
  // length within what a file may hold.
  return std::clamp<long long>(_frame + 1 - _segmentStart, 0, ReplayFile::MAX_FRAMES);
}

int ReplayRecorder::PadIndex(SDL_JoystickID which) {
  // emplace leaves a known pad's number as it is. New ones get 0, 1, 2 in order of their first
  // event, and numbers are not reused.
  auto [it, added] = _pads.emplace(which, static_cast<int>(_pads.size()));
  return it->second;
}

void ReplayRecorder::Capture(const SDL_Event& e) {
  // A recording past a day's frames is not one a replay would accept: the rest is not kept.
  if ((!_open && !_file.run) || _frame >= ReplayFile::MAX_FRAMES) return;
  std::optional<ReplayEvent> r = Convert(e);
  if (!r) return;
  // Counted once, even when the event goes into both the run and a segment.
  ++_captured;
  if (_file.run) {
    // A copy, because the segment stores the same event under a different frame.
    ReplayEvent whole = *r;
    // _frame is -1 until the first NewFrame(), so input before it is filed under frame 0.
    whole.frame = std::max<long long>(0, _frame);
    _file.run->events.push_back(whole);
  }
  if (!_open) return;
  // Relative to the segment: frame 103 of a segment that starts at 100 is stored as 3.
  r->frame = _frame - _segmentStart;
  _file.segments.back().events.push_back(*r);
}

std::optional<ReplayEvent> ReplayRecorder::Convert(const SDL_Event& e) {
  ReplayEvent r;
  // Mouse positions are kept in window pixels, so that a headless replay (points are pixels there)
  // sees the same screen positions as a high-density window did.
  auto mouse = [&](Sint32 x, Sint32 y) {
    engine::Vector2 p = engine::Screen::FromWindowPoint(static_cast<float>(x), static_cast<float>(y));
    r.x = p.x;
    // Turned over to count from the top, as SDL does; the player scales this value without
    // flipping it back.
    r.y = static_cast<float>(engine::Screen::height()) - p.y;
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      r.kind = Kind::mouseMove;
      mouse(e.motion.x, e.motion.y);
      r.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL numbers the mouse buttons from 1; whatever lies outside 1 to 5 is dropped.
      if (e.button.button < 1 || e.button.button > 5) return std::nullopt;
      r.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::mouseDown : Kind::mouseUp;
      mouse(e.button.x, e.button.y);
      r.button = e.button.button;
      r.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      r.kind = e.type == SDL_FINGERDOWN ? Kind::fingerDown : e.type == SDL_FINGERUP ? Kind::fingerUp : Kind::fingerMove;
      r.finger = e.tfinger.fingerId;
      // Within what a replay accepts, whatever a touch driver reports.
      r.x = std::clamp(e.tfinger.x, -1.0f, 2.0f);
      r.y = std::clamp(e.tfinger.y, -1.0f, 2.0f);
      r.pressure = std::clamp(e.tfinger.pressure, 0.0f, 1.0f);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return std::nullopt;  // the game ignores them
      r.kind = e.type == SDL_KEYDOWN ? Kind::keyDown : Kind::keyUp;
      r.key = e.key.keysym.sym;
      break;
    case SDL_CONTROLLERAXISMOTION:
      r.kind = Kind::padAxis;
      r.pad = PadIndex(e.caxis.which);
      // The pad has its number by now, so a seventeenth gets 16 and is turned away at each event,
      // without shifting the others.
      if (r.pad > MAX_PAD) return std::nullopt;
      r.axis = e.caxis.axis;
      r.value = e.caxis.value;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      r.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::padButtonDown : Kind::padButtonUp;
      r.pad = PadIndex(e.cbutton.which);
      if (r.pad > MAX_PAD || e.cbutton.button > MAX_PAD_BUTTON) return std::nullopt;
      r.button = e.cbutton.button;
      break;
    default:
      return std::nullopt;
  }
  return r;
}

ReplayFile ReplayRecorder::file() const {
  ReplayFile f = _file;
  // The length is filled in on the copy only; the segment being recorded goes on growing.
  if (_open) f.segments.back().frames = SegmentFrames();
  // frames is a count, one more than the last index: 0 before the first frame, 10 during frame 9.
  if (f.run) f.run->frames = std::min<long long>(_frame + 1, ReplayFile::MAX_FRAMES);
  return f;
}

bool ReplayRecorder::Save(const std::filesystem::path& path, std::string* error) const {
  return file().Save(path, error);
}
