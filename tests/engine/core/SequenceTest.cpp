/*
 * Runs coroutines on a component and checks in which frame each wait resumes them. StartSequence
 * runs the body up to its first wait at once, and RunFrames then moves it on from wait to wait.
 * The tests cover waits for frames, game time, real time, physics steps, conditions and other
 * sequences, and then the ways a sequence can be stopped. Results are written to variables of the
 * test, which must outlive any sequence still running.
 */
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class SequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::fixedDeltaTime = 0.02f;
    object = GameObject::Create("Host");
    host = object->AddComponent<Host>();
  }
  GameObject* object = nullptr;
  Host* host = nullptr;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
  // The log comes in as a parameter because a coroutine keeps its parameters for as long as it
  // lives, while captures live in the lambda object and are lost with it.
  auto seq = [](std::vector<std::string>& log) -> Sequence {
    log.push_back("a");
    co_await NextFrame{};
    log.push_back("b");
    co_await NextFrame{};
    log.push_back("c");
  };
  auto h = host->StartSequence(seq(log));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(h.IsRunning());
  RunFrames(1);
  EXPECT_EQ(log.size(), 2u);
  RunFrames(1);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, GameTimeWaitsFollowTheTimeScaleButUnscaledDoNot) {
  int gameDone = 0, realDone = 0;
  auto game = [](int& done) -> Sequence {
    co_await WaitSeconds{1.0f};
    done = Time::frameCount;
  };
  auto real = [](int& done) -> Sequence {
    co_await WaitUnscaledSeconds{1.0f};
    done = Time::frameCount;
  };
  Time::timeScale = 0.5f;
  host->StartSequence(game(gameDone));
  host->StartSequence(real(realDone));
  // Real time reaches 1 s at frame 100. Game time gains 0.005 s a frame and needs 200, so 210
  // frames leave room for both.
  RunFrames(210, 0.01f);
  EXPECT_NEAR(realDone, 100, 1);
  EXPECT_NEAR(gameDone, 200, 1);
}

TEST_F(SequenceTest, ZeroSecondsStillWaitsAFrame) {
  bool after = false;
  auto s = [](bool& after) -> Sequence {
    // A wait of no length still gives up control, so a loop around it cannot hang the frame.
    co_await WaitSeconds{0};
    after = true;
  };
  host->StartSequence(s(after));
  EXPECT_FALSE(after);
  RunFrames(1);
  EXPECT_TRUE(after);
}

TEST_F(SequenceTest, StoppedTimeHoldsGameWaits) {
  bool done = false;
  auto s = [](bool& done) -> Sequence {
    co_await WaitSeconds{0.1f};
    done = true;
  };
  Time::timeScale = 0;
  host->StartSequence(s(done));
  RunFrames(100);
  EXPECT_FALSE(done);
  Time::timeScale = 1;
  // No game time passed in the hundred frames before, so the whole 0.1 s is still to be waited
  // here.
  RunFrames(10);
  EXPECT_TRUE(done);
}

TEST_F(SequenceTest, NestedSequenceResumesCallerTheFrameAfterItEnds) {
  std::vector<std::pair<std::string, long long>> marks;
  auto inner = [](auto& marks) -> Sequence {
    marks.push_back({"inner start", Time::frameCount});
    co_await NextFrame{};
    marks.push_back({"inner end", Time::frameCount});
  };
  // This one captures inner by reference, which works because both lambdas live until the test
  // ends.
  auto outer = [&](auto& marks) -> Sequence {
    marks.push_back({"outer start", Time::frameCount});
    co_await inner(marks);
    marks.push_back({"outer end", Time::frameCount});
  };
  host->StartSequence(outer(marks));
  // Entering the inner sequence costs no frame, but returning from it costs one: inner ends in
  // frame 1 and outer goes on in frame 2.
  RunFrames(4);
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0], (std::pair<std::string, long long>{"outer start", 0}));
  EXPECT_EQ(marks[1], (std::pair<std::string, long long>{"inner start", 0}));
  EXPECT_EQ(marks[2], (std::pair<std::string, long long>{"inner end", 1}));
  EXPECT_EQ(marks[3], (std::pair<std::string, long long>{"outer end", 2}));
}

TEST_F(SequenceTest, WaitUntilAndAwaitingAHandle) {
  bool flag = false, waited = false;
  auto waiter = [](bool& flag) -> Sequence { co_await WaitUntil{[&flag] { return flag; }}; };
  auto h = host->StartSequence(waiter(flag));
  // The handle is passed by value, so the coroutine holds its own copy while it waits.
  auto watcher = [](SequenceHandle h, bool& waited) -> Sequence {
    co_await h;
    waited = true;
  };
  host->StartSequence(watcher(h, waited));
  RunFrames(5);
  EXPECT_TRUE(h.IsRunning());
  flag = true;
  // The first frame sees the flag and ends the waiter; the watcher resumes in the one after.
  RunFrames(1);
  EXPECT_FALSE(h.IsRunning());
  RunFrames(1);
  EXPECT_TRUE(waited);
}

TEST_F(SequenceTest, PhysicsStepWaitResumesAfterEachStep) {
  int steps = 0;
  auto s = [](int& steps) -> Sequence {
    for (;;) {
      co_await NextPhysicsStep{};
      ++steps;
    }
  };
  host->StartSequence(s(steps));
  RunFrames(10, 0.04f);  // two steps a frame
  EXPECT_EQ(steps, 20);
}

// Placed as a local in a coroutine, it shows through its destructor that the coroutine's own
// storage was released, not merely left suspended.
struct Tracker {
  bool* destroyed;
  ~Tracker() { *destroyed = true; }
};

TEST_F(SequenceTest, StopCases) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Host*)> stop;
    // False for the case where the sequence is expected to go on running.
    bool stops;
  };
  const Case cases[] = {
      {"StopAllSequences", [](GameObject*, Host* h) { h->StopAllSequences(); }, true},
      {"object deactivated", [](GameObject* g, Host*) { g->SetActive(false); }, true},
      {"object destroyed", [](GameObject* g, Host*) { Destroy(g); }, true},
      {"behaviour disabled keeps running", [](GameObject*, Host* h) { h->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    auto* g = GameObject::Create("Host");
    auto* h = g->AddComponent<Host>();
    int ticks = 0;
    bool localsDestroyed = false;
    auto s = [](int& ticks, bool* destroyed) -> Sequence {
      Tracker t{destroyed};
      for (;;) {
        ++ticks;
        co_await NextFrame{};
      }
    };
    auto handle = h->StartSequence(s(ticks, &localsDestroyed));
    RunFrames(2);
    c.stop(g, h);
    RunFrames(3);
    EXPECT_EQ(!handle.IsRunning(), c.stops) << c.name;
    EXPECT_EQ(localsDestroyed, c.stops) << c.name;
    // One tick at the start and two from the first frames make 3. A sequence that survives adds
    // three more, making 6.
    EXPECT_EQ(ticks, c.stops ? 3 : 6) << c.name;
    // A sequence that is still running holds pointers to this iteration's locals: end it first.
    Engine::Reset();
  }
}

TEST_F(SequenceTest, SequenceMayStopItself) {
  int after = 0;
  auto s = [](Host* h, int& after) -> Sequence {
    co_await NextFrame{};
    // The call comes from inside the sequence it stops. The body still runs on to the next
    // co_await, but is not resumed from there, so after stays 0.
    h->StopAllSequences();
    co_await NextFrame{};
    ++after;
  };
  auto handle = host->StartSequence(s(host, after));
  RunFrames(3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(after, 0);
}

TEST_F(SequenceTest, ManySequencesInterleaveFrameByFrame) {
  std::string trace;
  auto s = [](std::string& trace, char id) -> Sequence {
    for (int i = 0; i < 3; ++i) {
      trace += id;
      co_await NextFrame{};
    }
  };
  host->StartSequence(s(trace, 'a'));
  host->StartSequence(s(trace, 'b'));
  // Starting gives the first "ab" and two frames give the others. The third frame only lets both
  // loops end.
  RunFrames(3);
  EXPECT_EQ(trace, "ababab");
}

}  // namespace
