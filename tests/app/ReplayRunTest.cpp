#include <SDL_hints.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameLoop.h"
#include "bubble/ShotManager.h"
#include "engine/storage/StoredSettings.h"
#include "app/ReplayTestSupport.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/RunReport.h"
#include "engine/core/Log.h"
#include "engine/input/AppSettings.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"

namespace {

using nlohmann::json;

// Shot right, the bubble bursts on the hazard; shot up, it takes the gem on its way to the goal.
const std::vector<std::string> DEATH_THEN_WIN = {
    "#########",
    "#...E...#",
    "#.......#",
    "#...G...#",
    "#......X#",
    "#...S..X#",
    "#########",
};
// Shot up, straight into the goal.
const std::vector<std::string> ONE_SHOT = {
    "#######",
    "#..E..#",
    "#.....#",
    "#.....#",
    "#..S..#",
    "#######",
};

constexpr int WAIT_FOR_SPAWN = 70;  // frames from a level's start until the bubble can be shot
constexpr int DRAG = 150;           // window pixels: an inch at the tests' density

class ReplayRunTest : public ReplayGameTest {
 protected:
  // Runs frames until a level starts; false when none did.
  static bool RunUntilLevelStart(GameLoop& loop, int maxFrames = 600) {
    bool started = false;
    engine::Subscription s(InSceneLevel::OnStartNewLevel, [&] { started = true; });
    for (int i = 0; i < maxFrames && !started; ++i) loop.Frame();
    return started;
  }

  ReplayFile Header() const {
    ReplayFile f;
    f.seed = 11;
    f.screenWidth = WIDTH;
    f.screenHeight = HEIGHT;
    f.dpi = DPI;
    return f;
  }

  // The mouse events of a drag from the window's middle by (dx, dy) pixels, from `frame` on:
  // press, six moves, release.
  static void AddDrag(ReplaySegment& s, std::int64_t frame, float dx, float dy, int width = WIDTH,
                      int height = HEIGHT) {
    auto add = [&](std::int64_t f, ReplayEvent::Kind kind, float t) {
      ReplayEvent e;
      e.frame = f;
      e.kind = kind;
      e.x = width / 2.0f + dx * t;
      e.y = height / 2.0f + dy * t;
      if (kind != ReplayEvent::Kind::mouseMove) e.button = 1;
      s.events.push_back(e);
    };
    add(frame, ReplayEvent::Kind::mouseMove, 0);
    add(frame, ReplayEvent::Kind::mouseDown, 0);
    for (int i = 1; i <= 6; ++i) add(frame + i, ReplayEvent::Kind::mouseMove, i / 6.0f);
    add(frame + 7, ReplayEvent::Kind::mouseUp, 1);
    s.frames = std::max<std::int64_t>(s.frames, frame + 8);
  }

  // A written replay of level 0:0 of DEATH_THEN_WIN.
  ReplaySegment DeathThenWin() const {
    ReplaySegment s;
    s.level = LevelInfo(0, 0);
    AddDrag(s, WAIT_FOR_SPAWN, DRAG, 0);
    AddDrag(s, WAIT_FOR_SPAWN + 200, 0, -DRAG);
    return s;
  }
  ReplaySegment OneShot(LevelInfo level) const {
    ReplaySegment s;
    s.level = level;
    AddDrag(s, WAIT_FOR_SPAWN, 0, -DRAG);
    return s;
  }

  std::filesystem::path WriteReplay(const std::string& name, const std::vector<ReplaySegment>& segments) {
    ReplayFile f = Header();
    f.segments = segments;
    auto path = dir.path() / name;
    std::string error;
    EXPECT_TRUE(f.Save(path, &error)) << error;
    return path;
  }

  // Runs the executable's way, headless, and gives the report it wrote.
  json Run(CommandLineOptions o, int expectedCode = 0, std::string* text = nullptr) {
    static int runs = 0;
    o.dataDir = (dir.path() / ("data" + std::to_string(++runs))).string();  // a fresh player every time
    o.report = (dir.path() / ("report" + std::to_string(runs) + ".json")).string();
    EXPECT_EQ(RunApplication(o, "mulloop"), expectedCode);
    std::string written = dir.Read(std::filesystem::path(o.report).filename());
    if (text) *text = written;
    json j = json::parse(written, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << written;
    return j;
  }

  CommandLineOptions ReplayOptions(const std::filesystem::path& replay) const {
    CommandLineOptions o = Options(LevelInfo(0, 0));
    o.level.reset();  // the replay's first level
    o.replay = replay.string();
    o.windowWidth = o.windowHeight = 100;  // the replay's screen applies
    return o;
  }
};

TEST_F(ReplayRunTest, ARecordedRunReplaysToTheSameReportEveryTime) {
  DrawLevel(0, DEATH_THEN_WIN);
  ReplayFile recorded;
  RunReport::Level live;
  {
    RunReport report;
    InitializeGame(Options(LevelInfo(0, 0)), "mulloop");
    SetUpHeadless(WIDTH, HEIGHT, DPI);
    ReplayRecorder recorder(Header());
    GameLoop loop;
    loop.recorder = &recorder;
    Drag(loop, 40, 40, 2);  // before the level starts: not recorded
    ASSERT_TRUE(RunUntilLevelStart(loop));
    for (int i = 0; i < WAIT_FOR_SPAWN; ++i) loop.Frame();
    Drag(loop, DRAG, 0);
    for (int i = 0; i < 200; ++i) loop.Frame();
    Drag(loop, 0, -DRAG);
    for (int i = 0; i < 120; ++i) loop.Frame();
    report.Finish();
    ASSERT_EQ(report.levels().size(), 1u);
    live = report.levels()[0];
    recorded = recorder.file();
    ShutdownGame();
  }
  ASSERT_EQ(live.result, "win");
  ASSERT_EQ(live.deaths, 1);
  ASSERT_EQ(live.shots, 2);

  // Input per level from its start: the first press is the first frame after the wait.
  ASSERT_EQ(recorded.segments.size(), 1u);
  const ReplaySegment& s = recorded.segments[0];
  EXPECT_EQ(s.level, LevelInfo(0, 0));
  ASSERT_EQ(s.events.size(), 2u * 9u);
  EXPECT_EQ(s.events[1].kind, ReplayEvent::Kind::mouseDown);
  EXPECT_EQ(s.events[1].frame, WAIT_FOR_SPAWN);
  EXPECT_FLOAT_EQ(s.events[1].x, WIDTH / 2);
  EXPECT_FLOAT_EQ(s.events[1].y, HEIGHT / 2);
  EXPECT_EQ(s.events[8].kind, ReplayEvent::Kind::mouseUp);
  EXPECT_FLOAT_EQ(s.events[8].x, WIDTH / 2 + DRAG);
  EXPECT_FLOAT_EQ(s.events[17].y, HEIGHT / 2 - DRAG);
  EXPECT_EQ(s.frames, WAIT_FOR_SPAWN + 8 + 200 + 8 + 120);

  auto path = dir.path() / "run.replay";
  ASSERT_TRUE(recorded.Save(path));
  std::string first, second;
  json a = Run(ReplayOptions(path), 0, &first);
  Run(ReplayOptions(path), 0, &second);
  EXPECT_EQ(first, second);
  ASSERT_EQ(a["levels"].size(), 1u);
  const json& level = a["levels"][0];
  EXPECT_EQ(level["result"], "win");
  EXPECT_EQ(level["deaths"], live.deaths);
  EXPECT_EQ(level["shots"], live.shots);
  EXPECT_EQ(level["gems"], 0);  // story play hides the gems
  EXPECT_FLOAT_EQ(level["time"].get<float>(), live.time);

  // The aiming setting travels with the input: the same drags under the other setting go
  // elsewhere, and the replay leaves the player's stored choice alone.
  EXPECT_EQ(s.invert, -1);  // a fresh player had not chosen yet
  ReplayFile flipped = recorded;
  flipped.segments[0].invert = 1;
  auto flippedPath = dir.path() / "flipped.replay";
  ASSERT_TRUE(flipped.Save(flippedPath));
  json b = Run(ReplayOptions(flippedPath));
  ASSERT_EQ(b["levels"].size(), 1u);
  EXPECT_NE(b["levels"][0]["result"], "win");
  EXPECT_FALSE(engine::StoredSettings::HasKey(ShotManager::INVERT_KEY));
}

TEST_F(ReplayRunTest, TheReportTellsOfTheDeathTheWinTheGemAndTheSounds) {
  DrawLevel(0, DEATH_THEN_WIN);
  nlohmann::ordered_json r;  // keeps the report's order of keys
  long long frames = 0;
  {
    RunReport report;
    InitializeGame(Options(LevelInfo(0, 0)), "mulloop");
    SetUpHeadless(WIDTH, HEIGHT, DPI);
    // Replayed outside the story, where gems can be taken.
    engine::Subscription replayPlay(InSceneLevel::OnSceneVisible, [] { CurrentLevel::playType = PlayType::replay; });
    ReplayFile file = Header();
    file.segments = {DeathThenWin()};
    ReplayPlayer player(file);
    GameLoop loop;
    loop.player = &player;
    while (player.outcome() == ReplayPlayer::Outcome::running && loop.frame() < 3000) loop.Frame();
    EXPECT_EQ(player.outcome(), ReplayPlayer::Outcome::won);
    frames = loop.frame();
    report.Finish();
    r = nlohmann::ordered_json::parse(report.ToJson());
    ShutdownGame();
  }
  ASSERT_EQ(r["levels"].size(), 1u) << r.dump(2);
  const nlohmann::ordered_json& level = r["levels"][0];
  EXPECT_EQ(level["level"], "0:0");
  EXPECT_EQ(level["playType"], "replay");
  EXPECT_EQ(level["result"], "win");
  EXPECT_EQ(level["deaths"], 1);
  EXPECT_EQ(level["shots"], 2);
  EXPECT_EQ(level["gems"], 1);
  // The winning life's clocks: aiming slows the game's, not the unscaled one.
  float time = level["time"], realtime = level["realtime"];
  EXPECT_GT(time, 0.1f);
  EXPECT_LT(time, realtime);
  EXPECT_LT(realtime, (200 - WAIT_FOR_SPAWN) / 60.0f + 2);
  EXPECT_EQ(r["sounds"]["heart_collect"], 1);
  EXPECT_EQ(r["sounds"]["bub_burst"], 1);
  EXPECT_EQ(r["sounds"]["bub_spawn"], 2);
  EXPECT_EQ(r["sounds"]["i_drag_launch"], 2);
  EXPECT_EQ(r["sounds"]["lvl_complete"], 1);  // the run ends after the win has played out
  EXPECT_TRUE(r["errors"].is_array() && r["errors"].empty());
  EXPECT_LT(frames, 3000);
  // The keys scripts read.
  std::vector<std::string> keys;
  for (auto it = level.begin(); it != level.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "playType", "result", "deaths", "shots", "time", "realtime",
                                            "gems"}));
  keys.clear();
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"levels", "sounds", "errors", "scenes", "settings"}));
}

TEST_F(ReplayRunTest, ASegmentForAnotherLevelWaitsForItsLevel) {
  DrawLevel(0, DEATH_THEN_WIN);
  DrawLevel(1, ONE_SHOT);
  engine::LogCapture log;
  CommandLineOptions o = ReplayOptions(WriteReplay("two.replay", {OneShot(LevelInfo(0, 1)), DeathThenWin()}));
  o.level = LevelInfo(0, 0);
  o.record = (dir.path() / "again.replay").string();  // what reached the game, recorded again
  json r = Run(o);
  ASSERT_EQ(r["levels"].size(), 2u) << r.dump(2);
  EXPECT_EQ(r["levels"][0]["level"], "0:0");
  EXPECT_EQ(r["levels"][0]["result"], "win");
  EXPECT_EQ(r["levels"][0]["deaths"], 1);
  EXPECT_EQ(r["levels"][1]["level"], "0:1");
  EXPECT_EQ(r["levels"][1]["result"], "win");
  EXPECT_EQ(r["levels"][1]["shots"], 1);

  // The recording of the replay holds the same input per level, in the order played.
  std::optional<ReplayFile> again = ReplayFile::Load(o.record);
  ASSERT_TRUE(again.has_value());
  ASSERT_EQ(again->segments.size(), 2u);
  EXPECT_EQ(again->segments[0].level, LevelInfo(0, 0));
  EXPECT_EQ(again->segments[0].events, DeathThenWin().events);
  EXPECT_EQ(again->segments[1].level, LevelInfo(0, 1));
  EXPECT_EQ(again->segments[1].events, OneShot(LevelInfo(0, 1)).events);
  EXPECT_GE(again->segments[0].frames, DeathThenWin().frames);
}

TEST_F(ReplayRunTest, AReplayPlaysInAWindowWithTheFixedFrameLength) {
  DrawLevel(0, ONE_SHOT);
  // A small screen keeps the drawing quick: the same shot, an inch at 40 pixels per inch.
  ReplayFile f = Header();
  f.screenWidth = 135;
  f.screenHeight = 240;
  f.dpi = 40;
  ReplaySegment s;
  s.level = LevelInfo(0, 0);
  AddDrag(s, WAIT_FOR_SPAWN, 0, -40, f.screenWidth, f.screenHeight);
  f.segments = {s};
  ASSERT_TRUE(f.Save(dir.path() / "window.replay"));
  CommandLineOptions o = ReplayOptions(dir.path() / "window.replay");
  o.headless = false;
  o.frames = 320;  // a window plays on until closed
  // Pacing to the game's frame rate would only make the test slow.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  engine::Subscription unpaced(InSceneLevel::OnSceneVisible, [] { engine::AppSettings::targetFrameRate = -1; });
  json r = Run(o);
  SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
  engine::AppSettings::targetFrameRate = -1;
  ASSERT_EQ(r["levels"].size(), 1u) << r.dump(2);
  EXPECT_EQ(r["levels"][0]["result"], "win");
  EXPECT_EQ(r["levels"][0]["shots"], 1);
  EXPECT_EQ(r["errors"], json::array());
}

TEST_F(ReplayRunTest, InputThatRunsOutWithoutAWinTimesOut) {
  DrawLevel(0, DEATH_THEN_WIN);
  DrawLevel(1, ONE_SHOT);
  ReplaySegment intoTheHazard;
  intoTheHazard.level = LevelInfo(0, 0);
  AddDrag(intoTheHazard, WAIT_FOR_SPAWN, DRAG, 0);  // and nothing more
  struct Case {
    const char* name;
    ReplaySegment segment;
    int deaths;
    float inputEnds;  // seconds after the level's start
  };
  const Case cases[] = {
      {"a shot into the hazard", intoTheHazard, 1, (WAIT_FOR_SPAWN + 8) / 60.0f},
      {"input for another level only", OneShot(LevelInfo(0, 1)), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandLineOptions o = ReplayOptions(WriteReplay("timeout.replay", {c.segment}));
    o.level = LevelInfo(0, 0);
    json r = Run(o);
    ASSERT_EQ(r["levels"].size(), 1u) << r.dump(2);
    EXPECT_EQ(r["levels"][0]["level"], "0:0");
    EXPECT_EQ(r["levels"][0]["result"], "timeout");
    EXPECT_EQ(r["levels"][0]["deaths"], c.deaths);
    float realtime = r["levels"][0]["realtime"];
    EXPECT_NEAR(realtime, c.inputEnds + ReplayPlayer::SECONDS_WITHOUT_INPUT, 0.05f);
  }
}

TEST_F(ReplayRunTest, ALevelWithoutInputIsLogged) {
  DrawLevel(0, ONE_SHOT);
  CommandLineOptions o = ReplayOptions(WriteReplay("other.replay", {OneShot(LevelInfo(0, 1))}));
  o.level = LevelInfo(0, 0);
  o.frames = 200;  // the level has started by then
  o.dataDir = data().string();
  engine::LogCapture log;
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::warning, "Replay has no input for level 0:0"));
}

TEST_F(ReplayRunTest, AutoplayPlaysThePackagedSolutionsInOrder) {
  DrawLevel(0, DEATH_THEN_WIN);
  DrawLevel(1, ONE_SHOT);
  // Solutions are found by their place, each file holding its level.
  ReplayFile second = Header(), first = Header();
  second.segments = {OneShot(LevelInfo(0, 1))};
  first.segments = {DeathThenWin()};
  ASSERT_TRUE(second.Save(assets() / "Solutions" / "World000" / "Level001.replay"));
  ASSERT_TRUE(first.Save(assets() / "Solutions" / "World000" / "Level000.replay"));
  dir.Write(assets() / "Solutions" / "World000" / "notes.txt", "not a solution");
  // Other runs kept beside the solutions are not played: this one would only wait.
  ReplayFile idle = Header();
  idle.segments = {ReplaySegment{LevelInfo(0, 0), PlayType::story, -1, 0, {}, {}}};
  ASSERT_TRUE(idle.Save(assets() / "Solutions" / "World000" / "Level000.gems.replay"));
  CommandLineOptions o = Options(LevelInfo(0, 0));
  o.autoplay = true;
  json r = Run(o);
  ASSERT_EQ(r["levels"].size(), 2u) << r.dump(2);
  EXPECT_EQ(r["levels"][0]["level"], "0:0");
  EXPECT_EQ(r["levels"][0]["result"], "win");
  EXPECT_EQ(r["levels"][1]["level"], "0:1");
  EXPECT_EQ(r["levels"][1]["result"], "win");
  EXPECT_EQ(r["errors"], json::array());
}

TEST_F(ReplayRunTest, RunsThatCannotStartOrFinishSayWhy) {
  DrawLevel(0, ONE_SHOT);
  {
    SCOPED_TRACE("missing replay");
    auto missing = dir.path() / "missing.replay";
    json r = Run(ReplayOptions(missing), 1);
    ASSERT_EQ(r["errors"].size(), 1u) << r.dump(2);
    EXPECT_NE(r["errors"][0].get<std::string>().find("Replay " + missing.string() + " couldn't be read"),
              std::string::npos);
    EXPECT_EQ(r["levels"], json::array());
  }
  {
    SCOPED_TRACE("damaged replay");
    dir.Write("bad.replay", R"({"format":1,"version":"0.1.0","seed":1,"frameLength":0.02,"screenWidth":9,
      "screenHeight":9,"dpi":9,"segments":[{"level":"0:0","frames":3,"events":[{"frame":0,"type":"wave"}]}]})");
    json r = Run(ReplayOptions(dir.path() / "bad.replay"), 2);
    ASSERT_EQ(r["errors"].size(), 1u);
    EXPECT_NE(r["errors"][0].get<std::string>().find("unknown event type \"wave\""), std::string::npos);
  }
  {
    SCOPED_TRACE("no solutions");
    CommandLineOptions o = Options(LevelInfo(0, 0));
    o.autoplay = true;
    json r = Run(o, 1);
    ASSERT_EQ(r["errors"].size(), 1u);
    EXPECT_NE(r["errors"][0].get<std::string>().find("Autoplay found no solutions in"), std::string::npos);
  }
  {
    // Found out before the run, not after the player has played it.
    SCOPED_TRACE("recording that cannot be written");
    std::filesystem::create_directories(dir.path() / "taken.replay");
    CommandLineOptions o = Options(LevelInfo(0, 0));
    o.frames = 5;
    o.record = (dir.path() / "taken.replay").string();
    o.dataDir = (dir.path() / "data-taken").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApplication(o, "mulloop"), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--record " + o.record + " is a directory"), std::string::npos) << err;
  }
}

TEST_F(ReplayRunTest, RecordingFromTheCommandLineWritesTheRunsLevelsAndHeader) {
  DrawLevel(0, ONE_SHOT);
  CommandLineOptions o = Options(LevelInfo(0, 0));
  o.frames = 120;
  o.seed = 99;
  o.record = (dir.path() / "cli.replay").string();
  o.report = "-";
  o.dataDir = data().string();
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  json report = json::parse(testing::internal::GetCapturedStdout(), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  ASSERT_EQ(report["levels"].size(), 1u);
  EXPECT_EQ(report["levels"][0]["result"], "quit");

  std::string error;
  auto f = ReplayFile::Load(o.record, &error);
  ASSERT_TRUE(f.has_value()) << error;
  EXPECT_EQ(f->seed, 99u);
  EXPECT_EQ(f->version, MULLOOP_VERSION);
  EXPECT_FLOAT_EQ(f->frameLength, 1.0f / 60.0f);
  EXPECT_EQ(f->screenWidth, WIDTH);
  EXPECT_EQ(f->screenHeight, HEIGHT);
  EXPECT_FLOAT_EQ(f->dpi, 150);  // nothing reported headless: the fallback
  ASSERT_EQ(f->segments.size(), 1u);
  EXPECT_EQ(f->segments[0].level, LevelInfo(0, 0));
  // The frames after the level's start, out of the 120 run.
  EXPECT_GT(f->segments[0].frames, 0);
  EXPECT_LT(f->segments[0].frames, 120);
  EXPECT_FLOAT_EQ(report["levels"][0]["realtime"].get<float>(), f->segments[0].frames / 60.0f);
  // And the whole run from start-up, with the stored state it began from (none yet).
  ASSERT_TRUE(f->run.has_value());
  EXPECT_EQ(f->run->frames, 120);
  EXPECT_EQ(f->run->settings, "{}");
  EXPECT_EQ(f->run->progress, "");
}

}  // namespace
