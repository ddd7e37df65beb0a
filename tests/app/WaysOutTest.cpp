// From every screen the game can reach, every way out ends on a screen the player can see and use,
// or quits: the real game, started headless, walked through its scene tree with real input.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "engine/core/Log.h"
#include "engine/input/Controller.h"
#include "level/BlueprintHolder.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "scenes/SceneButton.h"
#include "support/GameDriver.h"

using namespace engine;

namespace {

// One thing the player does.
struct Step {
  enum class Kind { tap, key, pad, win, close } kind = Kind::tap;
  std::string scene, path;  // the button tapped
  KeyCode key = KeyCode::none;
  Uint8 pad = 0;
  std::string name;

  static Step Tap(const GameDriver::Clickable& c) { return {Kind::tap, c.scene, c.path, KeyCode::none, 0, "tap " + c.path}; }
  static Step Key(KeyCode k, const char* n) { return {Kind::key, "", "", k, 0, n}; }
  static Step Pad(Uint8 b, const char* n) { return {Kind::pad, "", "", KeyCode::none, b, n}; }
};

// Every device's way back, and the pause button of a pad.
const std::vector<Step>& KeysAndButtons() {
  static const std::vector<Step> steps = {
      Step::Key(KeyCode::escape, "Escape"), Step::Key(KeyCode::backspace, "Backspace"),
      Step::Key(KeyCode::returnKey, "Return"), Step::Pad(SDL_CONTROLLER_BUTTON_B, "pad B"),
      Step::Pad(SDL_CONTROLLER_BUTTON_START, "pad Start")};
  return steps;
}

std::string Describe(const std::vector<Step>& path) {
  std::string s;
  for (const Step& step : path) s += (s.empty() ? "" : ", ") + step.name;
  return s.empty() ? "(start)" : s;
}

// The level is being played: the bubble can be put on the goal.
bool LevelPlaying() {
  return GameDriver::Current() == "LevelBase" && InSceneLevel::instance && Bubble::instance && WinZone::current() &&
         !Bubble::instance->isWinning() && !InSceneLevel::instance->isWinning();
}

// What a tap on it would do, so that a grid of level buttons is tried once, not once a level.
std::string ButtonKind(const GameDriver::Clickable& c) {
  GameObject* g = GameDriver::Find(c.scene, c.path);
  SceneButton* sb = g ? g->GetComponent<SceneButton>() : nullptr;
  if (!sb) return c.scene + "/" + c.path;
  std::ostringstream kind;
  kind << c.scene << " to " << (sb->gotoScene ? sb->gotoScene->buildName : "") << " up " << sb->goUpSceneHierarchy
       << (sb->doesSetLevel ? " level" : "") << (sb->doesSetPlayType ? " type" : "") << (sb->pauseOnTrigger ? " pause" : "");
  return kind.str();
}

struct Start {
  const char* name;
  std::optional<LevelInfo> level;
  PlayType playType = PlayType::story;
};

class WaysOutTest : public ::testing::TestWithParam<Start> {
 protected:
  void SetUp() override { BlueprintHolder::Reset(); }
  void TearDown() override { BlueprintHolder::Reset(); }

  // A start from a level walks its own branch of the tree; once on the main menu, the game's
  // own start walks on from there.
  bool Ours(const std::string& state) const {
    return !GetParam().level || state.rfind("Main>Menu", 0) != 0;
  }

  // Scenes kept loaded while hidden are what makes a screen answer for another: a state with them
  // is walked, the same screens further on with them again are not.
  static bool Hides(const std::string& state) { return state.find(" +") != std::string::npos; }

  // The game from its start; the screen it settles on.
  std::unique_ptr<GameDriver> Launch() {
    auto game = std::make_unique<GameDriver>(540, 960, GetParam().level);
    if (GetParam().level) CurrentLevel::playType = GetParam().playType;
    Arrive(*game);
    if (GetParam().level) CurrentLevel::playType = GetParam().playType;
    return game;
  }

  // Waits for the screen to settle; screens that go on by themselves (the splash) are waited out.
  static void Arrive(GameDriver& game) {
    game.Settle();
    game.RunUntil([] { return GameDriver::Uncovered() && !GameDriver::Clickables().empty(); }, 400);
    game.Settle();
  }

  // False when the step cannot be taken any more (its button is gone).
  static bool Do(GameDriver& game, const Step& step) {
    switch (step.kind) {
      case Step::Kind::tap: {
        auto c = GameDriver::FindClickable(step.scene, step.path);
        if (!c) return false;
        game.Tap(c->centre);
        break;
      }
      case Step::Kind::key:
        game.Key(step.key);
        break;
      case Step::Kind::pad:
        game.PadButton(step.pad);
        break;
      case Step::Kind::win:
        // The shooter spits the bubble; it is put straight onto the goal.
        if (!LevelPlaying() || !game.RunUntil([] { return !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }, 300))
          return false;
        Bubble::instance->Spawn(WinZone::current()->transform().position());
        if (!game.RunUntil([] { return Bubble::instance->isWinning(); }, 120)) return false;
        break;
      case Step::Kind::close:
        game.Close();
        return true;
    }
    Arrive(game);
    return true;
  }

  // Why the game is not on a usable screen; empty when it is.
  static std::string Problem(const GameDriver& game, const LogCapture& log) {
    for (const LogEntry& e : log.entries())
      if (e.level == LogLevel::error) return "an error was logged: " + e.message;
    if (game.quitRequested()) return "";
    if (!GameDriver::Settled()) return "still moving on " + GameDriver::Chain();
    if (!GameDriver::Uncovered()) return "covered on " + GameDriver::Chain();
    if (GameDriver::Current() == "Main") return "nothing but the root is left";
    if (GameDriver::Clickables().empty()) return "no button answers on " + GameDriver::Chain();
    return "";
  }
};

TEST_P(WaysOutTest, EveryWayOutOfEveryScreenEndsOnAUsableScreenOrQuits) {
  std::set<std::string> explored;
  std::deque<std::vector<Step>> frontier{{}};
  std::vector<std::string> failures;
  int tried = 0;
  while (!frontier.empty()) {
    std::vector<Step> path = frontier.front();
    frontier.pop_front();
    std::vector<Step> ways;
    std::string state;
    auto game = Launch();
    bool reached = true;
    for (const Step& s : path) reached = reached && Do(*game, s);
    if (!reached) continue;
    state = GameDriver::State();
    if (!explored.insert(state).second) continue;
    std::set<std::string> kinds;
    for (const GameDriver::Clickable& c : GameDriver::Clickables())
      if (kinds.insert(ButtonKind(c)).second) ways.push_back(Step::Tap(c));
    for (const Step& s : KeysAndButtons()) ways.push_back(s);
    if (LevelPlaying()) ways.push_back({Step::Kind::win, "", "", KeyCode::none, 0, "reach the goal"});
    ways.push_back({Step::Kind::close, "", "", KeyCode::none, 0, "close the window"});

    for (const Step& way : ways) {
      ++tried;
      // A way that left the game where it was needs no fresh start for the next one.
      if (!game) {
        game = Launch();
        for (const Step& s : path) Do(*game, s);
      }
      LogCapture log;
      bool done = Do(*game, way);
      std::string problem = done ? Problem(*game, log) : "could not be done on " + state;
      std::string now = GameDriver::State();
      bool moved = game->quitRequested() || now != state;
        if (!problem.empty()) {
        failures.push_back(Describe(path) + " -> " + way.name + ": " + problem);
      } else if (moved && !game->quitRequested() && !explored.count(now) && Ours(now) && !(Hides(state) && Hides(now))) {
        std::vector<Step> next = path;
        next.push_back(way);
        frontier.push_back(next);
      }
      if (moved || !problem.empty()) game.reset();
    }
  }
  std::string all;
  for (const std::string& f : failures) all += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tried << " ways out fail:" << all;
  std::string seen;
  for (const std::string& c : explored) seen += "\n  " + c;
  RecordProperty("screens", seen);
  EXPECT_GE(explored.size(), GetParam().level ? 2u : 6u) << seen;
  // The pause's own pages are walked from a level too.
  if (GetParam().level) {
    for (const char* page : {">Settings>Controls", ">Settings>Assists"})
      EXPECT_TRUE(std::any_of(explored.begin(), explored.end(),
                              [page](const std::string& c) { return c.find(page) != std::string::npos; }))
          << page << seen;
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, WaysOutTest,
                         ::testing::Values(Start{"game", std::nullopt}, Start{"level", LevelInfo{1, 0}},
                                           Start{"last_level", LevelInfo{1, 15}},
                                           Start{"replayed_level", LevelInfo{1, 0}, PlayType::replay}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
