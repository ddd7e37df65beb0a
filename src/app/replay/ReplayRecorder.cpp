#include "app/replay/ReplayRecorder.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "bubble/ShotManager.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"

using Kind = ReplayEvent::Kind;

ReplayRecorder::ReplayRecorder(ReplayFile header) : _file(std::move(header)) {
  _onStartNewLevel = engine::Subscription(InSceneLevel::OnStartNewLevel, [this] { StartSegment(); });
}

void ReplayRecorder::NewFrame() { ++_frame; }

void ReplayRecorder::StartSegment() {
  CloseSegment();
  ReplaySegment s;
  s.level = CurrentLevel::levelInfo();
  s.playType = CurrentLevel::playType;
  if (ShotManager* shots = ShotManager::instance) s.invert = shots->invert;
  _file.segments.push_back(std::move(s));
  _segmentStart = _frame + 1;
  _open = true;
  engine::Random::Seed(_file.seed);
}

void ReplayRecorder::CloseSegment() {
  if (_open) _file.segments.back().frames = std::max<long long>(0, _frame + 1 - _segmentStart);
}

int ReplayRecorder::PadIndex(SDL_JoystickID which) {
  auto [it, added] = _pads.emplace(which, static_cast<int>(_pads.size()));
  return it->second;
}

void ReplayRecorder::Capture(const SDL_Event& e) {
  if (!_open) return;
  ReplayEvent r;
  r.frame = _frame - _segmentStart;
  // Mouse positions are kept in window pixels, so that a headless replay (points are pixels there)
  // sees the same screen positions as a high-density window did.
  auto mouse = [&](Sint32 x, Sint32 y) {
    engine::Vector2 p = engine::Screen::FromWindowPoint(static_cast<float>(x), static_cast<float>(y));
    r.x = p.x;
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
      if (e.button.button < 1 || e.button.button > 5) return;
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
      r.x = e.tfinger.x;
      r.y = e.tfinger.y;
      r.pressure = e.tfinger.pressure;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;  // the game ignores them
      r.kind = e.type == SDL_KEYDOWN ? Kind::keyDown : Kind::keyUp;
      r.key = e.key.keysym.sym;
      break;
    case SDL_CONTROLLERAXISMOTION:
      r.kind = Kind::padAxis;
      r.pad = PadIndex(e.caxis.which);
      r.axis = e.caxis.axis;
      r.value = e.caxis.value;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      r.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::padButtonDown : Kind::padButtonUp;
      r.pad = PadIndex(e.cbutton.which);
      r.button = e.cbutton.button;
      break;
    default:
      return;
  }
  _file.segments.back().events.push_back(r);
}

ReplayFile ReplayRecorder::file() const {
  ReplayFile f = _file;
  if (_open) f.segments.back().frames = std::max<long long>(0, _frame + 1 - _segmentStart);
  return f;
}

bool ReplayRecorder::Save(const std::filesystem::path& path, std::string* error) const {
  return file().Save(path, error);
}
