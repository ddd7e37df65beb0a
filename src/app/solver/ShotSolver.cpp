/*
 * Finds a winning input recording by playing the game itself. Start steps one game to the first
 * frame of the level, and the parent process then stays parked there while forked children try
 * drags. Solve works in layers, one shot per layer: it appends new drags to the events of the kept
 * resting places, RunJobs plays them from the level's start, and an Outcome comes back from a
 * child through its pipe. A suitable win ends the search; otherwise the places that can shoot
 * again are merged, scored and cut down to the next beam. The parent must not step the game after
 * Start, since the children inherit its state and frame count.
 */
#include "app/solver/ShotSolver.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "app/replay/ReplayPlayer.h"
#include "app/solver/LevelDistance.h"
#include "bubble/Bubble.h"
#include "bubble/BubbleHooks.h"
#include "bubble/ShotManager.h"
#include "elements/Gem.h"
#include "elements/Key.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Paths.h"
#include "level/Blueprint.h"
#include "level/LevelSection.h"
#include "play/InSceneLevel.h"
#include "play/ProgressLoaderSaver.h"

using engine::Vector2;

namespace {

// Start gives up after this many frames, so a level that never begins ends in an error and not in
// an endless loop.
constexpr long long START_LIMIT_FRAMES = 3000;
// Solutions shoot along the drag, whatever the player who replays them has chosen.
constexpr int INVERT = 0;

// What a try ended in, sent from the forked copy through a pipe.
struct Outcome {
  enum Kind : int { failed = 0, canShoot = 1, won = 2 } kind = failed;
  long long frame = 0;  // from the level's start: where the next shot may begin, or the win
  float x = 0, y = 0;
  // One bit per gem id, so gems 0 and 2 give 1 + 4 = 5.
  int gemMask = 0;
  int keys = 0;  // keys taken
};

// A resting place kept for the next layer. The events are the whole history from the level's
// start, not just the last drag, because a try replays everything.
struct Node {
  std::vector<ReplayEvent> events;
  long long readyFrame = 0;  // the bubble may shoot from here
  Outcome at;
  long long score = 0;
};

// Builds one press, pull and release. Angle 0 pulls right by 0.4 * 150 = 60 pixels, so the six
// moves land at x = 280, 290 and so on up to 330. With frame 100 the moves fill frames 101 to 106
// and the release comes at 112, held at the full pull in between. The events come out in frame
// order, which Try depends on.
std::vector<ReplayEvent> Drag(long long frame, float angle) {
  const float radius = ShotSolver::DRAG_INCHES * ShotSolver::DPI;
  const float dx = std::cos(angle) * radius, dy = -std::sin(angle) * radius;  // window y points down
  std::vector<ReplayEvent> out;
  auto add = [&](long long f, ReplayEvent::Kind kind, float x, float y) {
    ReplayEvent e;
    e.frame = f;
    e.kind = kind;
    e.x = std::round(x);
    e.y = std::round(y);
    e.button = kind == ReplayEvent::Kind::mouseMove ? 0 : 1;
    out.push_back(e);
  };
  const float x0 = ShotSolver::PRESS_X, y0 = ShotSolver::PRESS_Y;
  add(frame, ReplayEvent::Kind::mouseDown, x0, y0);
  for (int i = 1; i <= ShotSolver::DRAG_FRAMES; ++i) {
    float t = static_cast<float>(i) / ShotSolver::DRAG_FRAMES;
    add(frame + i, ReplayEvent::Kind::mouseMove, x0 + dx * t, y0 + dy * t);
  }
  add(frame + ShotSolver::DRAG_FRAMES + ShotSolver::HOLD_FRAMES, ReplayEvent::Kind::mouseUp, x0 + dx, y0 + dy);
  return out;
}

// The game at the level's start, and how to run a try from there.
class Game {
 public:
  explicit Game(const ShotSolver::Options& o) : _options(o) {}

  // Leaves the game exactly at level frame 0 and collects what Score needs: the goal field, the
  // gems and the keys. On failure it fills in the error and returns false, and the caller's
  // cleanup still removes the data directory.
  bool Start(std::string& error) {
    char pattern[] = "/tmp/mulloop-solve-XXXXXX";
    if (!mkdtemp(pattern)) {
      error = "cannot make a temporary data directory";
      return false;
    }
    _dataDir = pattern;
    CommandLineOptions o;
    o.headless = true;
    o.seed = _options.seed;
    o.level = _options.level;
    o.playType = playType();
    o.dataDir = _dataDir.string();
    o.assetsDir = _options.assetsDir.string();
    o.windowWidth = ShotSolver::SCREEN_WIDTH;
    o.windowHeight = ShotSolver::SCREEN_HEIGHT;
    InitializeGame(o, "mulloop");
    SetUpHeadless(ShotSolver::SCREEN_WIDTH, ShotSolver::SCREEN_HEIGHT, ShotSolver::DPI);

    // The player re-seeds at the level's start exactly as a replay of the result will.
    ReplayFile header = Header();
    header.segments.push_back({_options.level, playType(), INVERT, 0, {}, {}});
    _player.Add(header);
    _loop.player = &_player;
    bool started = false;
    // The event fires inside Step, before _frame is incremented. Adding 1 makes the next frame to
    // be played frame 0 of the level, the same origin that Try and the recorded events count from.
    engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] {
      started = true;
      _levelStart = _frame + 1;
    });
    while (!started && _frame < START_LIMIT_FRAMES) Step();
    if (!started) {
      error = "the level never started";
      return false;
    }
    LevelSection* section = BubbleHooks::currentSection ? BubbleHooks::currentSection() : nullptr;
    if (!section || !section->blueprint) {
      error = "no level was built";
      return false;
    }
    _distance.emplace(*section->blueprint, Vector2(section->transform().position()));
    std::vector<Vector2> goal;
    if (WinZone* zone = WinZone::current()) goal.push_back(Vector2(zone->transform().position()));
    if (goal.empty()) {
      error = "the level has no goal";
      return false;
    }
    _goalField = _distance->From(goal);
    for (Gem* gem : section->gameObject().GetComponentsInChildren<Gem>(true)) {
      _gems.push_back({gem->myId(), Vector2(gem->transform().position())});
    }
    std::vector<Vector2> keys;
    for (Key* key : section->gameObject().GetComponentsInChildren<Key>()) {
      _keys.emplace_back(key);
      keys.push_back(Vector2(key->transform().position()));
    }
    // Left empty for a level without keys; Score reads it only when _keys has entries.
    if (!keys.empty()) _keyField = _distance->From(keys);
    return true;
  }

  ReplayFile Header() const {
    ReplayFile f;
    f.seed = _options.seed;
    f.screenWidth = ShotSolver::SCREEN_WIDTH;
    f.screenHeight = ShotSolver::SCREEN_HEIGHT;
    f.dpi = ShotSolver::DPI;
    return f;
  }

  // Gems are out only outside the story.
  PlayType playType() const { return _options.allGems ? PlayType::replay : PlayType::story; }
  // Bits are shifted into an int, so gem ids have to be small and not negative.
  int allGemsMask() const {
    int m = 0;
    for (const auto& g : _gems) m |= 1 << g.first;
    return m;
  }

  // How promising a resting place is: nearer the goal, or, hunting gems, more gems and nearer
  // the next one. Locks stand before the goal, so until a key is taken the keys are the target.
  long long Score(const Outcome& o) {
    // Higher is better. With two gems, a key and 12 cells to go, an all-gems search gives 200000 +
    // 50000 - 12 = 249988; a story search gives 50000 - 12. One key is enough to switch the target
    // from the keys to the goal. In an all-gems search the remaining gems come first, and the key
    // or goal field counts only once no gem is left.
    Vector2 at{o.x, o.y};
    const bool needKey = !_keys.empty() && o.keys == 0;
    const long long keyBonus = o.keys > 0 ? 50000 : 0;
    const std::vector<int>& onward = needKey ? _keyField : _goalField;
    if (!_options.allGems) return keyBonus - _distance->At(onward, at);
    const int leftMask = allGemsMask() & ~o.gemMask;
    int near = leftMask == 0 ? _distance->At(onward, at) : _distance->At(GemField(leftMask), at);
    return static_cast<long long>(std::popcount(static_cast<unsigned>(o.gemMask))) * 100000 + keyBonus - near;
  }

  // Distances to the gems of a mask, made once per mask.
  const std::vector<int>& GemField(int mask) {
    // Runs in the parent, so the fields stay cached between layers. The returned reference remains
    // valid when more masks are added, because std::map does not move its elements.
    auto it = _gemFields.find(mask);
    if (it != _gemFields.end()) return it->second;
    std::vector<Vector2> targets;
    for (const auto& [id, position] : _gems)
      if (mask & (1 << id)) targets.push_back(position);
    return _gemFields[mask] = _distance->From(targets);
  }

  int KeysTaken() const {
    int n = 0;
    for (const engine::Ref<Key>& k : _keys) n += k && k->isDisappeared();
    return n;
  }

  // Runs in a forked copy: plays the events from the level's start and watches what follows the
  // last release.
  Outcome Try(const std::vector<ReplayEvent>& events, long long lastRelease) {
    // The kind starts as failed, so death, a drag without a launch and running out of frames can
    // all simply return it.
    Outcome out;
    bool died = false, won = false;
    int launches = 0, gemMask = 0;
    long long winFrame = 0;
    engine::Subscription onDie(Bubble::OnDie, [&] { died = true; });
    engine::Subscription onLaunch(ShotManager::OnUseAllShots, [&] { ++launches; });
    engine::Subscription onGem(Gem::OnPickup, [&](int id) { gemMask |= 1 << id; });
    engine::Subscription onWin(ProgressLoaderSaver::OnCompleteLevel, [&](LevelInfo, LevelStats, bool) {
      if (!won) winFrame = _frame - _levelStart;
      won = true;
    });
    // Events are taken strictly in order and only on their exact frame. One that lies before the
    // current frame would never match and would hold back all those after it, so the list must be
    // sorted and start at frame 0 or later.
    size_t next = 0;
    int launchesBefore = 0;
    const long long end = lastRelease + ShotSolver::FLIGHT_LIMIT_FRAMES;
    for (long long rel = _frame - _levelStart; rel <= end; rel = _frame - _levelStart) {
      while (next < events.size() && events[next].frame == rel) _loop.Queue(_player.ToSdl(events[next++]));
      // Noted before the step that handles the release, so a launch caused by it counts as new
      // while the launches of earlier shots do not.
      if (rel == lastRelease) launchesBefore = launches;
      Step();
      // Tested before death and before the settling wait, so a win counts even if the bubble dies
      // in the same step or the release was only a moment ago.
      if (won) {
        out.kind = Outcome::won;
        out.frame = winFrame;
        out.gemMask = gemMask;
        return out;
      }
      if (died) return out;
      // After a release at frame 112 the tests below begin with frame 132, which keeps the state
      // just before the launch from passing as a new resting place.
      if (rel < lastRelease + ShotSolver::SETTLE_FRAMES) continue;
      if (lastRelease >= 0 && launches == launchesBefore) return out;  // the drag shot nothing
      Bubble* bubble = Bubble::instance;
      ShotManager* shots = ShotManager::instance;
      // A hidden, dying or winning bubble, or one with no jump yet, is not a failure: the loop
      // keeps stepping until it can shoot or the frame limit is reached.
      if (!bubble || !shots || bubble->isHidden() || bubble->isDead() || bubble->isWinning()) continue;
      if (shots->normalJumps <= 0 || shots->isShooting) continue;
      out.kind = Outcome::canShoot;
      // Frame rel has already been played, so the next drag can start no earlier than the one
      // after it.
      out.frame = rel + 1;
      out.x = bubble->position().x;
      out.y = bubble->position().y;
      out.gemMask = gemMask;
      out.keys = KeysTaken();
      return out;
    }
    return out;
  }

  const std::filesystem::path& dataDir() const { return _dataDir; }

 private:
  void Step() {
    _loop.Frame();
    ++_frame;
  }

  ShotSolver::Options _options;
  // Empty until the directory has been made; the cleanup in Solve checks this before deleting.
  std::filesystem::path _dataDir;
  ReplayPlayer _player;
  GameLoop _loop;
  // _frame counts every step since Start began, and _levelStart is its value at level frame 0;
  // their difference is the frame number used in events and outcomes.
  long long _frame = 0, _levelStart = 0;
  std::optional<LevelDistance> _distance;
  std::vector<int> _goalField;
  std::vector<std::pair<int, Vector2>> _gems;
  std::map<int, std::vector<int>> _gemFields;
  std::vector<engine::Ref<Key>> _keys;
  std::vector<int> _keyField;
};

// A lastRelease of -1 means there is no drag: Try then only waits for the bubble to become ready
// and skips the launch check.
struct Job {
  std::vector<ReplayEvent> events;
  long long lastRelease = -1;
  Outcome outcome;
};

// Runs every job in a forked copy of the game, `jobs` at a time.
void RunJobs(Game& game, std::vector<Job>& jobs, int parallel) {
  std::map<pid_t, std::pair<size_t, int>> running;  // pid -> job, read end
  size_t next = 0;
  // Waits for a child to exit before reading its pipe. That cannot deadlock, because an Outcome is
  // far smaller than a pipe's buffer and the child's write never blocks. A child that crashed
  // leaves a short read, and its job keeps the default outcome, failed.
  auto reap = [&] {
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    auto it = running.find(pid);
    if (it == running.end()) return;
    auto [index, fd] = it->second;
    Outcome o;
    if (read(fd, &o, sizeof o) == static_cast<ssize_t>(sizeof o)) jobs[index].outcome = o;
    close(fd);
    running.erase(it);
  };
  while (next < jobs.size() || !running.empty()) {
    if (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      int fds[2];
      if (pipe(fds) != 0) {
        // Waiting for a child gives its descriptor back. The index next has not moved, so the same
        // job is tried again.
        reap();
        continue;
      }
      pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        // Quiet, and writing its settings and progress somewhere of its own.
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
          dup2(null, STDOUT_FILENO);
          dup2(null, STDERR_FILENO);
        }
        // Named by process id, so children running side by side do not write into each other's
        // files.
        std::filesystem::path own = game.dataDir() / std::to_string(getpid());
        std::filesystem::create_directories(own);
        engine::Paths::SetUserDataDir(own);
        Outcome o = game.Try(jobs[next].events, jobs[next].lastRelease);
        ssize_t written = write(fds[1], &o, sizeof o);
        (void)written;
        std::error_code ignored;
        std::filesystem::remove_all(own, ignored);
        // Leaves without running destructors or exit handlers. A normal return would carry on in
        // the child's copy of Solve and delete the data directory the others still use.
        _exit(0);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        reap();
        continue;
      }
      running[pid] = {next++, fds[0]};
    } else {
      reap();
    }
  }
}

}  // namespace

ShotSolver::Result ShotSolver::Solve(const Options& options) {
  Result result;
  Game game(options);
  // Whatever the outcome, the game ends and its scratch data goes.
  struct Cleanup {
    Game& game;
    ~Cleanup() {
      ShutdownGame();
      std::error_code ignored;
      if (!game.dataDir().empty()) std::filesystem::remove_all(game.dataDir(), ignored);
    }
  } cleanup{game};
  std::string error;
  if (!game.Start(error)) {
    result.message = error;
    return result;
  }
  const int wantedMask = options.allGems ? game.allGemsMask() : 0;

  // Where the bubble first can shoot.
  std::vector<Job> first(1);
  // One try without events tells when and where the bubble is first ready; its outcome becomes the
  // only node of the first beam.
  RunJobs(game, first, 1);
  result.tries = 1;
  if (first[0].outcome.kind != Outcome::canShoot) {
    result.message = "the bubble never became ready to shoot";
    return result;
  }
  // Waiting before the drag lets the same direction meet moving parts of a level at another
  // moment.
  std::vector<Node> beam{{{}, first[0].outcome.frame, first[0].outcome}};
  const int waits[] = {0, 30, 90};

  for (int shot = 1; shot <= options.maxShots && !beam.empty(); ++shot) {
    std::vector<Job> jobs;
    for (const Node& node : beam)
      for (int wait : waits)
        for (int d = 0; d < options.directions; ++d) {
          // With 40 directions the step is 9 degrees. The first layer then has 1 * 3 * 40 = 120
          // tries, and a full beam of 10 gives 1200.
          float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(d) / static_cast<float>(options.directions);
          Job job;
          job.events = node.events;
          std::vector<ReplayEvent> drag = Drag(node.readyFrame + wait, angle);
          job.events.insert(job.events.end(), drag.begin(), drag.end());
          job.lastRelease = drag.back().frame;
          jobs.push_back(std::move(job));
        }
    RunJobs(game, jobs, std::max(1, options.jobs));
    result.tries += static_cast<long long>(jobs.size());

    // The earliest win of this many shots.
    const Job* best = nullptr;
    for (const Job& j : jobs)
      if (j.outcome.kind == Outcome::won && (j.outcome.gemMask & wantedMask) == wantedMask &&
          (!best || j.outcome.frame < best->outcome.frame))
        best = &j;
    if (best) {
      ReplayFile file = game.Header();
      file.segments.push_back(
          {options.level, game.playType(), INVERT, best->outcome.frame + FRAMES_AFTER_WIN, best->events, {}});
      result.replay = file;
      result.shots = shot;
      result.gems = std::popcount(static_cast<unsigned>(best->outcome.gemMask));
      result.message = "won with " + std::to_string(shot) + " shots and " + std::to_string(result.gems) + " gems";
      break;
    }

    // The next beam: the most promising distinct resting places.
    std::map<std::tuple<int, int, int, int>, Node> places;
    for (const Job& j : jobs) {
      if (j.outcome.kind != Outcome::canShoot) continue;
      // Positions are rounded to half units: x = 3.0 and 3.2 both give 6, while 3.3 gives 7. Gems
      // and keys are part of the key, so the same spot with different progress stays separate.
      // Among equals the earliest ready one is kept.
      auto key = std::make_tuple(static_cast<int>(std::lround(j.outcome.x * 2)),
                                 static_cast<int>(std::lround(j.outcome.y * 2)), j.outcome.gemMask, j.outcome.keys);
      auto it = places.find(key);
      if (it == places.end() || j.outcome.frame < it->second.readyFrame)
        places[key] = Node{j.events, j.outcome.frame, j.outcome};
    }
    std::vector<Node> ranked;
    for (auto& [key, node] : places) {
      node.score = game.Score(node.at);
      ranked.push_back(std::move(node));
    }
    // Ties in score go to the place that is ready sooner; after that the map's order decides, so
    // the ranking does not depend on which child finished first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Node& a, const Node& b) {
      return a.score != b.score ? a.score > b.score : a.readyFrame < b.readyFrame;
    });
    if (static_cast<int>(ranked.size()) > options.beamWidth) ranked.resize(static_cast<size_t>(options.beamWidth));
    if (options.verbose && !ranked.empty())
      fprintf(stderr, "shot %d: %zu places, best at (%.1f, %.1f) with gems %d, score %lld\n", shot, places.size(),
              ranked[0].at.x, ranked[0].at.y, ranked[0].at.gemMask, ranked[0].score);
    beam = std::move(ranked);
  }
  if (!result.replay)
    result.message = beam.empty() ? "every try failed" : "no win within " + std::to_string(options.maxShots) + " shots";
  return result;
}
