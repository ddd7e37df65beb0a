/*
 * Feeds recorded input back as SDL events and judges when the replay is over. NextFrame() moves
 * the frame counter that everything else is measured against, and ToSdl() builds each event it
 * hands out. A level start picks a segment and resets the win state, while the two win signals
 * only note the frame they came in. outcome() then works from those frames and changes nothing. In
 * run mode the segments are bypassed, and a level start does no more than seed the random numbers.
 */
#include "app/replay/ReplayPlayer.h"

#include "play/Assists.h"
#include <cmath>

#include "elements/WinZone.h"
#include "bubble/ShotManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputMap.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "play/ProgressLoaderSaver.h"

using Kind = ReplayEvent::Kind;

// The callbacks hold this object's address, so it must stay where it was built; the header deletes
// copying.
ReplayPlayer::ReplayPlayer() {
  _onStartNewLevel = engine::Subscription(InSceneLevel::OnStartNewLevel, [this] { StartLevel(); });
  _onComplete =
      engine::Subscription(ProgressLoaderSaver::OnCompleteLevel, [this](LevelInfo, LevelStats, bool) { Win(); });
  _onWinLevel = engine::Subscription(WinZone::OnWinLevel, [this] { WinPlayedOut(); });
}

void ReplayPlayer::Add(const ReplayFile& file) {
  // The seed is kept beside each segment because files added one after another may have different
  // ones.
  for (const ReplaySegment& s : file.segments) _segments.push_back({s, file.seed, false});
}

void ReplayPlayer::PlayRun(const ReplayFile& file) {
  // A file without a run leaves an empty one here, so playsRun() is true even then.
  _run = file.run.value_or(ReplayRun{});
  _runSeed = file.seed;
  _next = 0;
}

void ReplayPlayer::StartLevel() {
  if (_run) {
    // _next is left alone: setting it back to 0 would hand out the run's past events again at the
    // next frame.
    engine::Random::Seed(_runSeed);
    return;
  }
  LevelInfo level = CurrentLevel::levelInfo();
  _active = -1;
  _next = 0;
  // These belong to the level before; kept, they would make outcome() report the new level as won.
  _winFrame.reset();
  _playedOutFrame.reset();
  // The level starts inside the current frame, so its frame 0 is the next one. A start during
  // frame 99 gives 100.
  _levelStart = _segmentStart = _frame + 1;
  // Takes the first match in the order added, so a level recorded twice gets its second segment on
  // its second start.
  for (size_t i = 0; i < _segments.size(); ++i)
    if (!_segments[i].played && _segments[i].segment.level == level) {
      _active = static_cast<int>(i);
      // Marked at the start, not the end: a restart moves on to the next segment, and
      // unplayedSegments() leaves out the active one.
      _segments[i].played = true;
      engine::Random::Seed(_segments[i].seed);
      // In memory only: a replay never changes the player's stored choice.
      if (ShotManager* shots = ShotManager::instance) shots->invert = _segments[i].segment.invert;
      // The assists it was played with, in memory only as well.
      const std::string& assists = _segments[i].segment.assists;
      // Set even when the segment names no assists or they can't be read, so that those of the
      // segment before don't carry over.
      Assists::Set(assists.empty() ? AssistSettings{} : Assists::FromJson(assists).value_or(AssistSettings{}));
      return;
    }
  engine::LogWarning("Replay has no input for level " + LevelName(level));
}

void ReplayPlayer::Win() {
  // Only the first win since the level started counts; a later one would push the end of the wait
  // back.
  if (!_winFrame) _winFrame = _frame;
}

void ReplayPlayer::WinPlayedOut() {
  // Ignored until Win() has noted the win, so a played out frame never stands without a win frame.
  if (_winFrame && !_playedOutFrame) _playedOutFrame = _frame;
}

std::vector<SDL_Event> ReplayPlayer::NextFrame() {
  ++_frame;
  std::vector<SDL_Event> out;
  if (_run) {
    while (_next < _run->events.size() && _run->events[_next].frame <= _frame) out.push_back(ToSdl(_run->events[_next++]));
    return out;
  }
  if (_active < 0) return out;
  const std::vector<ReplayEvent>& events = _segments[static_cast<size_t>(_active)].segment.events;
  // Events are taken in stored order up to this frame, so they must be sorted by frame. With a
  // start at 100, frame 103 gives 3 and hands out whatever is left up to 3.
  long long now = _frame - _segmentStart;
  while (_next < events.size() && events[_next].frame <= now) out.push_back(ToSdl(events[_next++]));
  return out;
}

std::optional<LevelInfo> ReplayPlayer::activeLevel() const {
  if (_active < 0) return std::nullopt;
  return _segments[static_cast<size_t>(_active)].segment.level;
}

int ReplayPlayer::unplayedSegments() const {
  int n = 0;
  for (const Held& h : _segments) n += !h.played;
  return n;
}

// Points into _segments, so Add() may leave it dangling when the vector grows.
const ReplaySegment* ReplayPlayer::nextUnplayed() const {
  for (const Held& h : _segments)
    if (!h.played) return &h.segment;
  return nullptr;
}

long long ReplayPlayer::Seconds(float s) const {
  // Rounded to whole frames, and at least one. With a frameLength of 0.02, 1 second is 50 frames
  // and 20 seconds are 1000. frameLength must be above zero.
  return std::max(1LL, std::llround(static_cast<double>(s) / static_cast<double>(frameLength)));
}

long long ReplayPlayer::ExhaustedAt() const {
  // Without a segment the wait runs from the level's start, or from frame 0 before any level has
  // started.
  if (_active < 0) return _levelStart;
  const ReplaySegment& s = _segments[static_cast<size_t>(_active)].segment;
  long long end = s.frames;
  // The later of the stored length and the last event wins: 200 frames with a last event at 250
  // give 251.
  if (!s.events.empty()) end = std::max<long long>(end, s.events.back().frame + 1);
  return _segmentStart + end;
}

ReplayPlayer::Outcome ReplayPlayer::outcome() const {
  long long ran = _frame + 1;  // frames finished
  if (_run) {
    // Both are at most a day of frames, so the sum cannot overflow.
    long long end = _run->frames;
    if (!_run->events.empty()) end = std::max<long long>(end, _run->events.back().frame + 1);
    return ran >= end + Seconds(SECONDS_AFTER_RUN) ? Outcome::inputEnded : Outcome::running;
  }
  // Checked before the timeout, so a won level is not reported as timed out however long ago its
  // input ended.
  if (_winFrame) {
    bool playedOut = _playedOutFrame.has_value();
    // Frames finished after the one noted: played out in frame 500, this is 0 when that frame ends
    // and 50 after frame 550.
    long long since = ran - ((playedOut ? *_playedOutFrame : *_winFrame) + 1);
    float wait = playedOut && unplayedSegments() == 0 ? SECONDS_AFTER_WIN : SECONDS_WITHOUT_INPUT;
    return since >= Seconds(wait) ? Outcome::won : Outcome::running;
  }
  // Negative while input is left, which keeps the replay running.
  return ran - ExhaustedAt() >= Seconds(SECONDS_WITHOUT_INPUT) ? Outcome::timeout : Outcome::running;
}

SDL_Event ReplayPlayer::ToSdl(const ReplayEvent& r) {
  SDL_Event e{};
  // Returns the rounded point, so _mouse holds just what the event carried. At 0.5 points per
  // pixel, pixel 101 gives 50.5 and becomes 51.
  auto point = [&](Sint32& x, Sint32& y) {
    engine::Vector2 p{r.x * pointsPerPixel.x, r.y * pointsPerPixel.y};
    x = static_cast<Sint32>(std::lround(p.x));
    y = static_cast<Sint32>(std::lround(p.y));
    return engine::Vector2{static_cast<float>(x), static_cast<float>(y)};
  };
  // r.pad is an index, not an SDL id. Pads are attached until that index exists: index 2 with none
  // attached yet attaches three.
  auto pad = [&]() -> SDL_JoystickID {
    while (static_cast<int>(_pads.size()) <= r.pad) _pads.push_back(engine::InputMap::Attach({}));
    return _pads[static_cast<size_t>(r.pad)]->id();
  };
  switch (r.kind) {
    case Kind::mouseMove: {
      e.type = SDL_MOUSEMOTION;
      engine::Vector2 p = point(e.motion.x, e.motion.y);
      // Measured from the last position handed out, which button events move too: from 40 to 51
      // gives 11.
      e.motion.xrel = static_cast<Sint32>(p.x - _mouse.x);
      e.motion.yrel = static_cast<Sint32>(p.y - _mouse.y);
      e.motion.which = r.fromTouch ? SDL_TOUCH_MOUSEID : 0;
      _mouse = p;
      break;
    }
    case Kind::mouseDown:
    case Kind::mouseUp:
      e.type = r.kind == Kind::mouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      _mouse = point(e.button.x, e.button.y);
      e.button.button = static_cast<Uint8>(r.button);
      e.button.state = r.kind == Kind::mouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.which = r.fromTouch ? SDL_TOUCH_MOUSEID : 0;
      break;
    case Kind::fingerDown:
    case Kind::fingerMove:
    case Kind::fingerUp:
      e.type = r.kind == Kind::fingerDown ? SDL_FINGERDOWN : r.kind == Kind::fingerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
      e.tfinger.fingerId = r.finger;
      // Finger positions are fractions of the window in SDL, so pointsPerPixel does not apply.
      e.tfinger.x = r.x;
      e.tfinger.y = r.y;
      e.tfinger.pressure = r.pressure;
      break;
    case Kind::keyDown:
    case Kind::keyUp:
      e.type = r.kind == Kind::keyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = r.kind == Kind::keyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = r.key;
      // Only the key code is recorded; the scancode is looked up in the keyboard layout in use
      // during playback.
      e.key.keysym.scancode = SDL_GetScancodeFromKey(r.key);
      break;
    case Kind::padAxis:
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.which = pad();
      e.caxis.axis = static_cast<Uint8>(r.axis);
      e.caxis.value = static_cast<Sint16>(r.value);
      break;
    case Kind::padButtonDown:
    case Kind::padButtonUp:
      e.type = r.kind == Kind::padButtonDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.which = pad();
      e.cbutton.button = static_cast<Uint8>(r.button);
      e.cbutton.state = r.kind == Kind::padButtonDown ? SDL_PRESSED : SDL_RELEASED;
      break;
  }
  return e;
}
