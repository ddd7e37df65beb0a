/*
 * Checks that a whole run of the game, recorded from start-up, plays back to the same outcome.
 * Most tests drive a live RunSession through scenes and clicks, take the ReplayFile from Finish
 * and give it to PlayRun, then compare the exit code, scenes, levels and stored settings. Others
 * record through RunApplication, build their input with RunScript, or give PlayRunFile a text that
 * must be refused. The games run inside the test process and share its hooks, hints and
 * AppSettings, so what a test changes there is put back before an assertion can leave the test
 * early.
 */
#include <SDL_hints.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/input/AppSettings.h"
#include "scenes/SceneBehaviour.h"
#include "support/PathsGuard.h"
#include "support/RunRecording.h"
#include "support/TempDir.h"
#include "BuildPaths.h"

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

// Builds the same shape as the "scenes" array of a report, so that the two can be compared
// directly. Starting from array() makes an empty list compare as [] and not as null.
ordered ScenesJson(const std::vector<RunReport::SceneShown>& scenes) {
  ordered j = ordered::array();
  for (const auto& s : scenes) j.push_back({{"scene", s.scene}, {"frame", s.frame}});
  return j;
}

// From start-up through the menu and the level selection's play button into the level play is
// on; a first start goes from the menu straight into the first level.
ReplayFile WalkIntoTheLevel(RunStart start, std::string* liveLevel = nullptr, ordered* liveScenes = nullptr) {
  // Has to be worked out before the next line moves start away. Any stored setting, even one that
  // has nothing to do with progress, counts as a later start here and sends the walk through the
  // level selection.
  bool firstStart = start.settings.empty() && start.progress.is_null();
  RunSession s(std::move(start));
  // The steps use EXPECT because ASSERT cannot leave a function that returns a value. After a
  // failed step the walk goes on and still returns a file, so callers check what they got.
  EXPECT_TRUE(s.WaitForScene("Menu"));
  EXPECT_TRUE(s.Click("Play"));
  if (!firstStart) {
    EXPECT_TRUE(s.WaitForScene("LevelSelect"));
    EXPECT_TRUE(s.Click("PlayLevel"));
  } else {
    // A new slot's first level opens with the story's comic.
    EXPECT_TRUE(s.Click("Skip"));
  }
  EXPECT_TRUE(s.WaitForLevelStart());
  // One second of play inside the level; the first test finds it again in the replayed level's
  // realtime.
  s.Wait(1);
  // Both outputs are taken from the live report before Finish ends the session. If no level was
  // listed, liveLevel keeps its old value, and the caller's comparison fails.
  if (liveLevel && !s.liveReport().levels().empty()) *liveLevel = LevelName(s.liveReport().levels()[0].level);
  if (liveScenes) *liveScenes = ScenesJson(s.liveReport().scenes());
  return s.Finish();
}

// A progress document (as the save slot keeps it) whose player is on `current`, the levels before
// it won.
std::string ProgressOn(LevelInfo current) {
  // Covers the levels of current's own world only: LevelInfo(1, 3) gives entries for levels 0, 1
  // and 2, and LevelInfo(1, 0) gives an empty array.
  json progresses = json::array();
  for (int level = 0; level < current.levelNum; ++level) {
    json stats = {{"isCompleted", true}, {"time", 3.5},   {"realtime", 4.0},
                  {"jumps", 2},          {"gems", {false, false, false}}, {"superGem", false}};
    json unplayed = {{"isCompleted", false}, {"time", 999.0}, {"realtime", 999.0},
                     {"jumps", 999},         {"gems", {false, false, false}}, {"superGem", false}};
    progresses.push_back({{"levelInfo", {{"worldNum", current.worldNum}, {"levelNum", level}}},
                          {"levelStats", stats},
                          {"levelStatsChallenge", unplayed}});
  }
  json doc = {{"progresses", progresses},
              {"currentLevel", {{"worldNum", current.worldNum}, {"levelNum", current.levelNum}}}};
  // Returned as text because the settings keep "Progress" as a string with JSON inside, not as a
  // nested object.
  return doc.dump();
}

TEST(RunReplayTest, AWalkFromStartUpIntoTheFirstLevelReplaysToTheSameReportTwice) {
  std::string liveLevel;
  ordered liveScenes;
  ReplayFile file = WalkIntoTheLevel({}, &liveLevel, &liveScenes);
  EXPECT_EQ(liveLevel, "1:0");

  // The whole run's input, from start-up, beside the level's own segment.
  ASSERT_TRUE(file.run.has_value());
  EXPECT_EQ(file.format, 2);
  EXPECT_EQ(file.version, MULLOOP_VERSION);
  EXPECT_EQ(file.run->settings, "{}");  // a first start: nothing stored yet
  EXPECT_EQ(file.run->progress, "");
  // Two clicks: a first start goes straight into the level, whose comic is skipped.
  ASSERT_EQ(file.run->events.size(), 6u);
  // A click is recorded as a move, a press and a release, so two clicks make six events and index
  // 1 is the first press.
  EXPECT_EQ(file.run->events[1].kind, ReplayEvent::Kind::mouseDown);
  ASSERT_EQ(file.segments.size(), 1u);
  EXPECT_EQ(file.segments[0].level, LevelInfo(1, 0));
  // The run counts from start-up, the level from its start: the clicks came before it.
  std::int64_t levelStart = file.run->frames - file.segments[0].frames;
  // Both counts stop at the same frame, so their difference is the run's frame on which the level
  // began. A run of 400 frames with a level segment of 60, for example, would put the start at
  // frame 340.
  EXPECT_GT(levelStart, 0);
  EXPECT_LT(file.run->events.back().frame, levelStart);

  // The file is played twice in one process, so state left behind by the first playback would show
  // up as a difference in the second. The reports are compared as text, which is stricter than
  // comparing parsed values.
  RunResult a = PlayRun(file), b = PlayRun(file);
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  EXPECT_EQ(a.reportText, b.reportText);
  const ordered& r = a.report;
  EXPECT_EQ(r["scenes"], liveScenes);
  // LevelSelect is listed although nothing was clicked there: a first start passes through it on
  // its way to the level.
  EXPECT_EQ(a.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase", "Comic"}));
  ASSERT_EQ(r["levels"].size(), 1u) << a.reportText;
  EXPECT_EQ(r["levels"][0]["level"], "1:0");
  EXPECT_EQ(r["levels"][0]["result"], "quit");  // the input ran out in the level
  EXPECT_EQ(r["errors"], ordered::array());
  // Ends a second after the input: the level ran its recorded second and one more.
  EXPECT_NEAR(r["levels"][0]["realtime"].get<float>(), 2.0f, 0.05f);
  // What the run stored: the slot the first level was played from.
  ASSERT_TRUE(r["settings"].contains("Progress")) << a.reportText;
  // The value is a string that holds JSON, hence the second parse. The check above comes first
  // because r is const, and operator[] on a const json needs the key to exist.
  json progress = json::parse(r["settings"]["Progress"].get<std::string>());
  EXPECT_EQ(progress["currentLevel"], (json{{"worldNum", 1}, {"levelNum", 0}}));
  // ordered_json keeps the keys as they were written, so this fixes the order of the report's
  // sections as well as their names.
  std::vector<std::string> keys;
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"levels", "sounds", "errors", "scenes", "settings"}));

  // With --level, the same file plays that level's own input, as a level replay.
  PlayOptions level;
  level.adjust = [](CommandLineOptions& o) { o.level = LevelInfo(1, 0); };
  RunResult c = PlayRun(file, level);
  ASSERT_EQ(c.exitCode, 0) << c.stderrText;
  EXPECT_EQ(c.SceneNames(), (std::vector<std::string>{"Level", "LevelBase"}));
  ASSERT_EQ(c.report["levels"].size(), 1u);
  // When the input of a level replay runs out, the level counts as timed out, whereas the whole
  // run above reports the same level as quit.
  EXPECT_EQ(c.report["levels"][0]["result"], "timeout");
}

TEST(RunReplayTest, ALevelWonInAWholeRunIsWonInItsReplay) {
  // The first level's packaged solution, played once the run has walked into the level.
  std::string error;
  std::optional<ReplayFile> solution =
      ReplayFile::Load(std::filesystem::path(MULLOOP_SOURCE_ASSETS) / "Solutions/World001/Level000.replay", &error);
  ASSERT_TRUE(solution.has_value()) << error;
  ASSERT_EQ(solution->segments.size(), 1u);
  RunStart start;
  start.settings = {{"invert", solution->segments[0].invert}};  // the aim it was made with
  ReplayFile file;
  std::string liveResult;
  {
    // The steps are spelled out because WalkIntoTheLevel would take the "invert" setting for a
    // later start and wait for the level selection. The block ends the session before PlayRun
    // starts the game again in this process.
    RunSession s(start);
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));  // a first start goes straight into the first level
    ASSERT_TRUE(s.Click("Skip"));  // past its comic
    ASSERT_TRUE(s.WaitForLevelStart());
    s.Play(solution->segments[0].events);
    // Story play moves on to the next level.
    ASSERT_TRUE(s.WaitForLevelStart());
    s.Wait(0.5f);
    // The wait above was for the second level, so the first one's result is settled by now. at(0)
    // throws if the list is empty instead of reading past its end.
    liveResult = s.liveReport().levels().at(0).result;
    file = s.Finish();
  }
  EXPECT_EQ(liveResult, "win");
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The second entry is the level that story play moved on to, which was still running when the
  // input ended.
  ASSERT_EQ(r.report["levels"].size(), 2u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  EXPECT_EQ(r.report["levels"][0]["result"], "win");
  EXPECT_EQ(r.report["levels"][0]["shots"], 1);
  EXPECT_EQ(r.report["levels"][1]["level"], "1:1");
  json progress = json::parse(r.report["settings"]["Progress"].get<std::string>());
  EXPECT_EQ(progress["progresses"][0]["levelStats"]["isCompleted"], true);
}

TEST(RunReplayTest, KeysAndPadButtonsReplayAndAnUncoveredSceneIsListedAgain) {
  // Two ways of going back that must lead to the same scenes. Only the kind of event in the
  // recording differs.
  struct Case {
    const char* name;
    std::function<void(RunSession&)> back;
    ReplayEvent::Kind recorded;
  };
  const Case cases[] = {
      {"escape", [](RunSession& s) { s.Key(SDLK_ESCAPE); }, ReplayEvent::Kind::keyDown},
      {"pad B", [](RunSession& s) { s.PadButton(SDL_CONTROLLER_BUTTON_B); }, ReplayEvent::Kind::padButtonDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayFile file;
    {
      // Past the first level, so that Play shows the selection.
      RunStart start;
      start.settings = {{"Progress", ProgressOn(LevelInfo(1, 1))}};
      RunSession s(start);
      ASSERT_TRUE(s.WaitForScene("Menu"));
      ASSERT_TRUE(s.Click("Play"));
      ASSERT_TRUE(s.WaitForScene("LevelSelect"));
      c.back(s);
      ASSERT_TRUE(s.WaitForScene("Menu"));
      file = s.Finish();
    }
    ASSERT_TRUE(file.run.has_value());
    ASSERT_FALSE(file.run->events.empty());
    // Going back is the last input and leaves a press and a release, so the press is second from
    // the end.
    EXPECT_EQ(file.run->events[file.run->events.size() - 2].kind, c.recorded);
    RunResult r = PlayRun(file);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // Menu stands here twice, because coming back to it from the level selection counts as showing
    // it again.
    EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Menu"}));
    EXPECT_EQ(r.report["levels"], ordered::array());
  }
}

TEST(RunReplayTest, TheLevelsOwnButtonsAnswerUnderItsBaseScene) {
  ReplayFile file;
  {
    RunSession s;
    ASSERT_TRUE(s.WaitForScene("Menu"));
    ASSERT_TRUE(s.Click("Play"));  // a first start goes straight into the first level
    ASSERT_TRUE(s.Click("Skip"));  // past its comic
    ASSERT_TRUE(s.WaitForScene("Level"));
    // LevelBase is shown after Level, as the list at the end of this test has it, yet Level counts
    // as the current scene and its Pause button can be clicked.
    EXPECT_EQ(RunSession::CurrentScene(), "Level");
    ASSERT_TRUE(s.Click("Pause"));
    ASSERT_TRUE(s.WaitForScene("Settings"));
    s.Key(SDLK_ESCAPE);
    ASSERT_TRUE(s.WaitForScene("Level"));
    file = s.Finish();
  }
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // Closing the settings adds no second Level entry, unlike the return to the menu in the test
  // above.
  EXPECT_EQ(r.SceneNames(),
            (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase", "Comic", "Settings"}));
}

TEST(RunReplayTest, WithoutADataDirTheReplayUsesAFreshOneOfItsOwn) {
  ReplayFile file = WalkIntoTheLevel({});
  // The player's own data dir holds a stored state the recording did not start from.
  PathsGuard guard;
  TempDir own("own-data");
  // Using this directory would leave traces, and the checks below look for them: an error in the
  // report, a changed settings.json, or a Progress.backup beside it. The recording is finished
  // before the variable points here, so it cannot have started from this state.
  own.Write("settings.json", R"({"Progress": "not a progress document"})");
  setenv("MULLOOP_DATA_DIR", own.path().c_str(), 1);
  PlayOptions options;
  options.ownDataDir = false;
  RunResult r = PlayRun(file, options);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.report["errors"], ordered::array());
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  EXPECT_EQ(own.Read("settings.json"), R"({"Progress": "not a progress document"})");
  EXPECT_FALSE(std::filesystem::exists(own.path() / "Progress.backup"));
}

TEST(RunReplayTest, ARunStartsFromItsRecordedProgress) {
  RunStart start;
  start.settings = {{"Progress", ProgressOn(LevelInfo(1, 3))}, {"invert", 1}};
  std::string liveLevel;
  ReplayFile file = WalkIntoTheLevel(start, &liveLevel);
  EXPECT_EQ(liveLevel, "1:3");
  ASSERT_TRUE(file.run.has_value());
  // WalkIntoTheLevel took a copy, so start still holds what the run began with. Comparing parsed
  // values leaves the spacing of the recorded text out of it.
  EXPECT_EQ(json::parse(file.run->settings), start.settings);

  // Replayed in an empty data dir, the selection's play button goes where the recorded progress was.
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(r.report["levels"].size(), 1u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:3");
  EXPECT_EQ(r.report["settings"]["invert"], 1);
  json progress = json::parse(r.report["settings"]["Progress"].get<std::string>());
  EXPECT_EQ(progress["currentLevel"], (json{{"worldNum", 1}, {"levelNum", 3}}));

  // The same clicks from a fresh start go to the first level: the state made the difference.
  ReplayFile fresh = file;
  // Only the stored state changes; the clicks stay those for Play and PlayLevel. None of them was
  // made to skip a comic, so the comic stays open and no level gets listed.
  fresh.run->settings = "{}";
  // There the story's comic opens first, and the run ends while it is read.
  RunResult f = PlayRun(fresh);
  EXPECT_TRUE(f.report["levels"].empty()) << f.reportText;
  ASSERT_FALSE(f.SceneNames().empty());
  EXPECT_EQ(f.SceneNames().back(), "Comic");
}

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Zeroed first, so a missing file gives a size of 0 by 0 and a failed comparison, not stray
  // values.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG stores its numbers with the highest byte first. A width of 360 is the bytes 0, 0, 1, 104,
  // and 1 * 256 + 104 gives 360 again.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(RunReplayTest, ARecordingReplaysAtItsOwnWindowSizeWhateverTheWindowOptionSays) {
  RunStart start;
  start.width = 360;
  start.height = 640;
  start.dpi = 100;
  ordered liveScenes;
  ReplayFile file = WalkIntoTheLevel(start, nullptr, &liveScenes);
  // The recording carries its own screen size and dpi, which is where the playback below has to
  // take them from.
  EXPECT_EQ(file.screenWidth, 360);
  EXPECT_EQ(file.screenHeight, 640);
  EXPECT_FLOAT_EQ(file.dpi, 100);

  TempDir shots("run-shots");
  PlayOptions options;
  options.window = {900, 500};  // landscape: the clicks would miss
  options.adjust = [&](CommandLineOptions& o) { o.screenshot = (shots.path() / "last.png").string(); };
  RunResult r = PlayRun(file, options);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.report["scenes"], liveScenes);
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  // The picture has the recorded size and not the 900x500 asked for, so the drawing followed the
  // recording as well as the clicks.
  EXPECT_EQ(PngSize(shots.path() / "last.png"), std::make_pair(360, 640));
}

TEST(RunReplayTest, AWholeRunPlaysInAWindowAndEndsWithItsInput) {
  // A small screen keeps the drawing quick.
  RunStart start;
  start.width = 135;
  start.height = 240;
  start.dpi = 40;
  ordered liveScenes;
  ReplayFile file = WalkIntoTheLevel(start, nullptr, &liveScenes);
  PlayOptions options;
  options.adjust = [](CommandLineOptions& o) { o.headless = false; };
  // Pacing to the game's frame rate would only make the test slow.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // Set anew whenever a scene is shown, so a frame rate chosen during start-up does not last
  // beyond the first scene.
  engine::Subscription unpaced(SceneBehaviour::OnSceneShown,
                               [](const SceneSO*) { engine::AppSettings::targetFrameRate = -1; });
  long long frames = 0;
  engine::Subscription count(engine::Engine::afterUpdate, [&] { ++frames; });
  RunResult r = PlayRun(file, options);
  // Put back before the first ASSERT, which would leave the test and hand the changed hint on to
  // later ones.
  SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
  engine::AppSettings::targetFrameRate = -1;
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.report["scenes"], liveScenes);
  EXPECT_EQ(r.report["levels"][0]["level"], "1:0");
  // The run goes on for 60 frames, one second, after the recorded input. Counting updates shows
  // that the window neither dropped nor added a frame.
  EXPECT_EQ(frames, file.run->frames + 60);
}

TEST(RunReplayTest, ARunRecordedInAWindowReplaysHeadless) {
  TempDir dir("window-record");
  CommandLineOptions o;
  o.seed = 7;
  o.windowWidth = 135;
  o.windowHeight = 240;
  // The run ends by this count and not by input, so it has to be long enough for the splash, the
  // menu, the half second's wait and the way to the comic.
  o.frames = 330;
  o.dataDir = (dir.path() / "data").string();
  o.record = (dir.path() / "bug.replay").string();
  o.report = (dir.path() / "report.json").string();
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  engine::Subscription unpaced(SceneBehaviour::OnSceneShown,
                               [](const SceneSO*) { engine::AppSettings::targetFrameRate = -1; });
  // The player clicks Play, as SDL would tell of it, half a second after the menu came up.
  int menuFrames = -1;
  engine::Subscription menu(SceneBehaviour::OnSceneShown, [&](const SceneSO* s) {
    if (s && s->buildName == "Menu") menuFrames = 0;
  });
  engine::Subscription click(engine::Engine::afterUpdate, [&] {
    // Below zero the menu has not been shown and nothing is counted. After that every frame adds
    // one, and only the 30th gets past this line, so the click is made once; frame 31 and later
    // return here.
    if (menuFrames < 0 || ++menuFrames != 30) return;
    std::optional<SDL_Point> at = ButtonWindowPosition("Play");
    ASSERT_TRUE(at.has_value());
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      // SDL_Event is a union, so motion and button share their memory and only the member that
      // fits the type may be filled in.
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.x = at->x;
        e.motion.y = at->y;
      } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at->x;
        e.button.y = at->y;
      }
      // Goes through SDL's own queue, so the run receives and records the click the way it would a
      // real one.
      SDL_PushEvent(&e);
    }
  });
  int code = 0;
  {
    PathsGuard guard;
    code = RunApplication(o, "mulloop");
  }
  SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
  engine::AppSettings::targetFrameRate = -1;
  ASSERT_EQ(code, 0);
  // Parses without exceptions: broken text gives a discarded value, which then fails the check for
  // six scenes below.
  ordered windowed = ordered::parse(dir.Read("report.json"), nullptr, false);
  std::string error;
  std::optional<ReplayFile> file = ReplayFile::Load(o.record, &error);
  ASSERT_TRUE(file.has_value()) << error;
  ASSERT_TRUE(file->run.has_value());
  EXPECT_EQ(file->run->frames, 330);
  EXPECT_EQ(file->screenWidth, 135);
  EXPECT_EQ(file->screenHeight, 240);
  // A first start: from the level selection straight on into the first level, and its comic.
  ASSERT_EQ(windowed["scenes"].size(), 6u) << windowed.dump();
  EXPECT_EQ(windowed["scenes"][5]["scene"], "Comic");
  EXPECT_EQ(windowed["scenes"][2]["scene"], "LevelSelect");
  EXPECT_EQ(windowed["scenes"][3]["scene"], "Level");

  RunResult r = PlayRun(*file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The windowed run's own report is the yardstick, so drawing to a window must not have changed
  // what happened or what was stored.
  EXPECT_EQ(r.report["scenes"], windowed["scenes"]);
  EXPECT_EQ(r.report["settings"], windowed["settings"]);
}

TEST(RunReplayTest, ARunStartedOnALevelReplaysFromThatLevel) {
  TempDir dir("level-record");
  CommandLineOptions o;
  o.headless = true;
  o.seed = 2;
  o.frames = 150;
  o.level = LevelInfo(1, 2);
  o.playType = PlayType::replay;
  o.dataDir = (dir.path() / "data").string();
  o.record = (dir.path() / "level.replay").string();
  {
    PathsGuard guard;
    ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  }
  std::optional<ReplayFile> file = ReplayFile::Load(o.record);
  ASSERT_TRUE(file.has_value() && file->run.has_value());
  EXPECT_EQ(file->run->level, LevelInfo(1, 2));
  EXPECT_EQ(file->run->playType, PlayType::replay);
  // Compared as raw text, which fixes the order and spacing of the segment's first keys, not just
  // their values.
  EXPECT_NE(file->ToJson().find(R"({"kind": "run", "level": "1:2", "playType": "replay", "frames": 150,)"),
            std::string::npos);
  RunResult r = PlayRun(*file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // A run started on a level has no splash or menu, and its replay must not add them.
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Level", "LevelBase"}));
  ASSERT_EQ(r.report["levels"].size(), 1u);
  EXPECT_EQ(r.report["levels"][0]["level"], "1:2");
  EXPECT_EQ(r.report["levels"][0]["playType"], "replay");
}

TEST(RunReplayTest, ARecordingIsSavedNowAndThenWhileInputComes) {
  TempDir dir("autosave");
  // Both clicks, at frames 10 and 300, come well before the save that is looked at below, so that
  // save should already hold all of the input.
  ReplayFile input = RunScript().Click(10, 5, 5).Click(300, 5, 5).Until(640).file();
  ASSERT_TRUE(input.Save(dir.path() / "in.replay"));
  CommandLineOptions o;
  o.headless = true;
  o.replay = (dir.path() / "in.replay").string();
  o.record = (dir.path() / "out.replay").string();
  o.dataDir = (dir.path() / "data").string();
  // What a crash at frame 620 would have left.
  long long frames = 0;
  std::optional<ReplayFile> midway;
  engine::Subscription look(engine::Engine::afterUpdate, [&] {
    // Reads the file from inside the game while the recording is still going on. At the 620th
    // update it holds the state saved at frame 600.
    if (++frames == 620) midway = ReplayFile::Load(o.record);
  });
  {
    PathsGuard guard;
    ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  }
  ASSERT_TRUE(midway.has_value());
  ASSERT_TRUE(midway->run.has_value());
  EXPECT_EQ(midway->run->frames, 600);
  EXPECT_EQ(midway->run->events, input.run->events);
  std::optional<ReplayFile> last = ReplayFile::Load(o.record);
  ASSERT_TRUE(last.has_value());
  // The 640 scripted frames and the second that a replay runs on after its input are all recorded
  // again, 700 in total.
  EXPECT_EQ(last->run->frames, 640 + 60);
}

TEST(RunReplayTest, TheRunEndsWhenTheGameQuits) {
  RunScript script;
  // Without the quit, the run would go on for these 3600 frames, so ending early can only come
  // from the request.
  script.Until(60 * 60);  // a minute of nothing
  long long frames = 0;
  engine::Subscription count(engine::Engine::afterUpdate, [&] { ++frames; });
  engine::Subscription quit(SceneBehaviour::OnSceneShown, [](const SceneSO* s) {
    if (s && s->buildName == "Menu") engine::AppSettings::quitRequested = true;
  });
  RunResult r = PlayRun(script.file());
  // The flag belongs to the whole process; left set, it would carry over into the next test's run.
  engine::AppSettings::quitRequested = false;
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu"}));
  // The frame the menu showed in was the last one.
  EXPECT_EQ(frames, r.report["scenes"][1]["frame"].get<long long>() + 1);
}

TEST(RunReplayTest, RefusedRecordingsAreNamedInOneLineAndNothingPlays) {
  ReplayFile good = RunScript().Click(200, 270, 380).file();
  std::string text = good.ToJson();
  // Changes the first match only, so replacing "frame":200 alters event 0 and leaves event 1 as it
  // was. A pattern that is not found fails the test, since the case would otherwise play an intact
  // recording.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // The move and the press of the click are both at frame 200. Putting the move at 201 leaves the
  // press, event 1, earlier than the event before it.
  const std::string firstEvent = R"({"frame":200,"type":"mouseMove","x":270.0,"y":380.0})";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The numbers sit at different limits. 1e39 is more than a float can hold, while -2e6 fits a
  // float and is refused all the same. 9223372036854775807 is the largest signed 64-bit value and
  // 18446744073709551615 the largest unsigned one. 1e15 is whole in value but written as a float,
  // so it is refused for its type and not its size.
  const Case cases[] = {
      {"a newer format", replaced("\"format\": 2", "\"format\": 3"), "format 3 is newer than this game reads (2)"},
      {"a run in the first format", replaced("\"format\": 2", "\"format\": 1"), "a run segment needs format 2"},
      {"cut short", text.substr(0, text.size() / 2), "the file is truncated"},
      {"events out of order", replaced(firstEvent, R"({"frame":201,"type":"mouseMove","x":270.0,"y":380.0})"),
       "segment 0 event 1: events out of order (frame 200 after frame 201)"},
      {"a window of width 0", replaced("\"screenWidth\": 540", "\"screenWidth\": 0"), "\"screenWidth\" is out of range"},
      {"a coordinate beyond a float", replaced("\"x\":270.0", "\"x\":1e39"), "segment 0 event 0: \"x\" is out of range"},
      {"a coordinate beyond the screens", replaced("\"y\":380.0", "\"y\":-2e6"), "\"y\" is out of range"},
      {"an event at the last frame there is", replaced("\"frame\":200", "\"frame\":9223372036854775807"),
       "\"frame\" is out of range"},
      {"an event beyond it", replaced("\"frame\":200", "\"frame\":18446744073709551615"), "\"frame\" is out of range"},
      {"an event a thousand years on", replaced("\"frame\":200", "\"frame\":1000000000000000"),
       "\"frame\" is out of range"},
      {"a frame count as a float", replaced("\"frame\":200", "\"frame\":1e15"), "\"frame\" is not a whole number"},
      {"a run of endless frames", replaced("\"frames\": 202", "\"frames\": 9223372036854775807"),
       "segment 0: \"frames\" is out of range"},
      {"settings that are not an object", replaced("\"settings\": {}", "\"settings\": 3"),
       "missing \"settings\" object"},
      {"progress that is not an object", replaced("\"progress\": null", "\"progress\": [1]"),
       "\"progress\" is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dir = std::make_shared<TempDir>("refused");
    std::filesystem::path path = dir->Write("bad.replay", c.text);
    // PlayRun takes a ReplayFile, which could not carry a broken text, so the file is written by
    // hand and played by its path.
    RunResult r = PlayRunFile(path, {}, dir);
    EXPECT_EQ(r.exitCode, 2);
    std::string line = "error: Replay " + path.string() + " refused: ";
    // rfind from position 0 can match only at the very start, so this checks that the output
    // begins with the line.
    EXPECT_EQ(r.stderrText.rfind(line, 0), 0u) << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    // A refused run still writes a report, with its lists present but empty.
    EXPECT_EQ(r.report["levels"], ordered::array());
    EXPECT_EQ(r.report["scenes"], ordered::array());
    EXPECT_TRUE(!std::filesystem::exists(r.dataDir) || std::filesystem::is_empty(r.dataDir)) << "nothing was played";
  }

  // A data dir that already holds something would not start from the recorded state: a
  // player's own is never overwritten.
  auto dir = std::make_shared<TempDir>("refused");
  dir->Write("data/settings.json", R"({"kept": 1})");
  // This is the unchanged good recording, so the filled data directory is the only reason left to
  // refuse it.
  std::filesystem::path path = dir->Write("good.replay", text);
  RunResult r = PlayRunFile(path, {}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("the data directory " + r.dataDir.string() + " must be empty"), std::string::npos)
      << r.stderrText;
  // The refusal has to come before anything is stored, so the file must still read exactly as it
  // was written.
  EXPECT_EQ(dir->Read("data/settings.json"), R"({"kept": 1})");
  EXPECT_EQ(r.report["scenes"], ordered::array());
}

}  // namespace
