// Whole runs by one device each, recorded from start-up into level (1, 3) on a save where (1, 0)
// to (1, 2) are won, then replayed: the mouse, the keyboard, and a game controller that SDL itself
// announces and updates (a virtual joystick, polled from SDL's queue as the window loop does).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "menus/LevelButtonSpawner.h"

#include "menus/LevelButton.h"
#include "play/CurrentLevel.h"
#include "support/RunRecording.h"

namespace {

using nlohmann::json;

// Progress on which the levels of world 1 before `current` are won.
json ProgressOn(LevelInfo current) {
  json progresses = json::array();
  for (int level = 0; level < current.levelNum; ++level) {
    json won = {{"isCompleted", true}, {"time", 3.5}, {"realtime", 4.0}, {"jumps", 2},
                {"gems", {false, false, false}}, {"superGem", false}};
    json unplayed = {{"isCompleted", false}, {"time", 999.0}, {"realtime", 999.0}, {"jumps", 999},
                     {"gems", {false, false, false}}, {"superGem", false}};
    progresses.push_back({{"levelInfo", {{"worldNum", current.worldNum}, {"levelNum", level}}},
                          {"levelStats", won},
                          {"levelStatsChallenge", unplayed}});
  }
  return {{"progresses", progresses}, {"currentLevel", {{"worldNum", current.worldNum}, {"levelNum", current.levelNum}}}};
}

// One virtual pad plugged into SDL; every frame of the session gets what SDL queued meanwhile.
class VirtualPad {
 public:
  explicit VirtualPad(RunSession& session) : _session(session) {
    _ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ok) return;
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = 0x045e;
    d.product_id = 0x02ea;
    d.name = "Virtual run pad";
    int index = SDL_JoystickAttachVirtualEx(&d);
    _ok = index >= 0;
    if (!_ok) return;
    _instance = SDL_JoystickGetDeviceInstanceID(index);
    _joystick = SDL_JoystickOpen(index);
    Frame();  // the pad is announced and opened by the game
  }
  ~VirtualPad() {
    if (_joystick) SDL_JoystickClose(_joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == _instance) SDL_JoystickDetachVirtual(i);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (_ok) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool ok() const { return _ok && _joystick; }
  std::string error() const { return SDL_GetError(); }

  // One frame with whatever SDL has queued.
  void Frame() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) _session.Deliver(e);
    _session.Frames(1);
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(_joystick, b, SDL_PRESSED);
    Frame();
    SDL_JoystickSetVirtualButton(_joystick, b, SDL_RELEASED);
    Frame();
  }
  // The left stick (y up as the player sees it) held for a few frames, then let go.
  void Push(float x, float y, int frames = 3) {
    SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
    SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
    for (int i = 0; i < frames; ++i) Frame();
    SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    Frame();
  }

 private:
  RunSession& _session;
  bool _ok = false;
  SDL_JoystickID _instance = -1;
  SDL_Joystick* _joystick = nullptr;
};

LevelInfo Selected() {
  LevelButton* b = LevelButton::selectedLevelButton();
  return b ? b->levelInfo() : LevelInfo{-1, -1};
}

// A click on a level's button, where it is on screen now.
void ClickLevel(RunSession& s, LevelInfo level) {
  LevelButton* selected = LevelButton::selectedLevelButton();
  ASSERT_NE(selected, nullptr);
  LevelButton* b = selected->spawner()->GetLevelButton(level);
  ASSERT_NE(b, nullptr);
  engine::Rect r = b->GetComponent<engine::ui::RectTransform>()->screenRect();
  s.ClickAt(r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2));
  s.Frames(3);
}

using Kind = ReplayEvent::Kind;

struct Way {
  const char* name;
  // From the menu, shown, into the level: the selection starts on (1, 3); the walk goes up to
  // (1, 2) and back before it plays.
  std::function<void(RunSession&)> walk;
  std::vector<Kind> kinds;  // the only input the run may hold
};

void ByPad(RunSession& s) {
  VirtualPad pad(s);
  ASSERT_TRUE(pad.ok()) << pad.error();
  pad.Press(SDL_CONTROLLER_BUTTON_A);  // the play page's button has the focus
  ASSERT_TRUE(s.WaitForScene("LevelSelect"));
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  pad.Push(0, 1);
  EXPECT_EQ(Selected(), (LevelInfo{1, 2}));
  pad.Push(0, -1);
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  for (int i = 0; i < 20; ++i) pad.Frame();
  pad.Push(0, -1);  // further down is locked: refused
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  pad.Press(SDL_CONTROLLER_BUTTON_A);  // the selected button again: into the level
  ASSERT_TRUE(s.WaitForLevelStart());
  s.Wait(1);
}

void ByKeys(RunSession& s) {
  s.Key(SDLK_RETURN);
  ASSERT_TRUE(s.WaitForScene("LevelSelect"));
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  s.Key(SDLK_UP);
  s.Frames(3);
  EXPECT_EQ(Selected(), (LevelInfo{1, 2}));
  s.Key(SDLK_DOWN);
  s.Frames(3);
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  s.Key(SDLK_RETURN);
  ASSERT_TRUE(s.WaitForLevelStart());
  s.Wait(1);
}

void ByMouse(RunSession& s) {
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect"));
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  ClickLevel(s, {1, 2});  // a first click selects
  EXPECT_EQ(Selected(), (LevelInfo{1, 2}));
  ClickLevel(s, {1, 3});
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  EXPECT_EQ(RunSession::CurrentScene(), "LevelSelect");
  ClickLevel(s, {1, 3});  // the second plays
  ASSERT_TRUE(s.WaitForLevelStart());
  s.Wait(1);
}

class WholeRunByOneDevice : public testing::TestWithParam<Way> {};

TEST_P(WholeRunByOneDevice, FromStartUpIntoTheFourthLevelAndTheRunReplays) {
  const Way& way = GetParam();
  RunStart start;
  start.progress = ProgressOn({1, 3});
  ReplayFile file;
  {
    RunSession s(start);
    ASSERT_TRUE(s.WaitForScene("Menu"));
    way.walk(s);
    if (HasFatalFailure()) return;
    EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 3}));
    EXPECT_EQ(CurrentLevel::playType, PlayType::story);
    file = s.Finish();
  }
  ASSERT_TRUE(file.run.has_value());
  int events = 0;
  for (const ReplayEvent& e : file.run->events) {
    EXPECT_NE(std::find(way.kinds.begin(), way.kinds.end(), e.kind), way.kinds.end()) << static_cast<int>(e.kind);
    ++events;
  }
  EXPECT_GE(events, 6);

  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase"}));
  ASSERT_EQ(r.report["levels"].size(), 1u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:3");
  EXPECT_EQ(r.report["errors"], nlohmann::ordered_json::array());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, WholeRunByOneDevice,
    testing::Values(Way{"sdlPad", ByPad, {Kind::padAxis, Kind::padButtonDown, Kind::padButtonUp}},
                    Way{"keyboard", ByKeys, {Kind::keyDown, Kind::keyUp}},
                    Way{"mouse", ByMouse, {Kind::mouseMove, Kind::mouseDown, Kind::mouseUp}}),
    [](const testing::TestParamInfo<Way>& i) { return std::string(i.param.name); });

}  // namespace
