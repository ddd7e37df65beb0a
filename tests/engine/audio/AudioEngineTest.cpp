/*
 * Drives the static AudioEngine through its public calls and checks the outcome in two ways: by
 * measuring rendered samples, and by reading back state such as bus targets, the playing tune or
 * recorded calls. The first fixture renders by hand: a test posts events or sets values, pulls
 * sound with Listen, and calls Update where frame time matters, so rendered time and frame time
 * advance separately. The second opens a real SDL output, where another thread pulls the mix.
 * Engine state is static and outlives a test body, so both fixtures shut it down before the base
 * fixture is torn down.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "SignalMeasures.h"
#include "TestBank.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace signal_measures;

namespace {

// Also used as a position in a mono signal: SR / 10 is the sample 0.1 s in.
constexpr int SR = 44100;

class AudioEngineTest : public EngineTest {
 protected:
  // The bank comes from TEST_BANK instead of an asset, and the music is not made asynchronously,
  // so a test can expect a tune right after one Update.
  void SetUp() override {
    EngineTest::SetUp();
    AudioSettings settings;
    settings.bankAsset.clear();
    settings.manualRender = true;
    settings.asyncMusic = false;
    AudioEngine::Initialize(settings);
    ASSERT_TRUE(AudioEngine::LoadBankText(TEST_BANK, "test bank"));
    // The streamed front() is evaluated only when the assertion fails, so it is not reached with
    // an empty error list.
    ASSERT_TRUE(AudioEngine::bank()->errors().empty()) << AudioEngine::bank()->errors().front();
  }
  // Reverse order of SetUp: the audio goes first, while the base fixture is still up.
  void TearDown() override {
    AudioEngine::Shutdown();
    EngineTest::TearDown();
  }
  // Mono mix (left channel) of the next `seconds`.
  static std::vector<float> Listen(float seconds) {
    // Two floats per frame, while RenderManual counts frames: 0.2 s is 8820 frames in 17640
    // floats. Each call moves the mix on, so a Listen whose result is dropped simply lets time
    // pass.
    std::vector<float> out(size_t(seconds * SR) * 2);
    AudioEngine::RenderManual(out.data(), int(out.size() / 2));
    return Channel(out, 0);
  }
};

TEST_F(AudioEngineTest, APostedEventIsHeard) {
  // Silence beforehand proves that what is heard next comes from the ping.
  EXPECT_LT(Peak(Listen(0.05f)), 1e-6f);
  AudioEngine::PostEvent("ping", nullptr);
  std::vector<float> heard = Listen(0.2f);
  EXPECT_GT(Rms(heard), 0.1f);
  // Crossings are divided by the whole 0.2 s, about 600 for 3000 Hz, so a tone that broke off
  // early would read too low.
  EXPECT_NEAR(ZeroCrossingHz(heard, SR), 3000.0f, 60.0f);
}

TEST_F(AudioEngineTest, TheSwitchOfEachEmitterPicksItsSound) {
  GameObject* hard = GameObject::Create("Hard");
  GameObject* plain = GameObject::Create("Plain");
  // Only one emitter gets a value; the other has to fall back to the sound for an unset switch.
  AudioEngine::SetSwitch("surface", "hard", hard);
  struct Case {
    GameObject* emitter;
    float hz;
  };
  // The tolerance scales with the pitch: 90 Hz at 3000 but 9 Hz at 300, where one crossing more or
  // less in 0.25 s already shifts the reading by 4 Hz.
  for (Case c : {Case{hard, 3000}, Case{plain, 300}}) {
    AudioEngine::PostEvent("hit", c.emitter);
    EXPECT_NEAR(ZeroCrossingHz(Listen(0.25f), SR), c.hz, c.hz * 0.03f) << c.emitter->name();
    // Lets the first hit ring out, so that it does not mix into the next measurement.
    Listen(0.2f);
  }
  EXPECT_EQ(AudioEngine::GetSwitch("surface", hard), "hard");
  // An unset switch reads as empty; the fallback sound is not reported as a value.
  EXPECT_EQ(AudioEngine::GetSwitch("surface", plain), "");
}

TEST_F(AudioEngineTest, ALoopFollowsItsParameterAndStopsWhenAsked) {
  GameObject* bubble = GameObject::Create("Bubble");
  AudioEngine::PostEvent("hum_start", bubble);
  EXPECT_TRUE(AudioEngine::IsLoopPlaying("hum", bubble));
  // A loop counts as playing even when its parameter makes it inaudible, so the two checks differ
  // on purpose.
  EXPECT_LT(Rms(Listen(0.2f)), 1e-4f) << "at rest the loop is silent";
  AudioEngine::SetRtpc("speed", 10, bubble);
  EXPECT_GT(Rms(Listen(1.0f), SR / 2), 0.1f) << "still going after twice its length";
  AudioEngine::SetRtpc("speed", 10, nullptr);  // a parameter of another emitter changes nothing here
  AudioEngine::PostEvent("hum_stop", bubble);
  // The loop is reported as stopped at once, before any sound is rendered. The signal itself is
  // only checked from 0.1 s on, which leaves room for a fade.
  EXPECT_FALSE(AudioEngine::IsLoopPlaying("hum", bubble));
  EXPECT_LT(Rms(Listen(0.2f), SR / 10), 1e-5f);
}

TEST_F(AudioEngineTest, AnObjectThatGoesAwayTakesItsLoopWithIt) {
  GameObject* cannonball = GameObject::Create("Cannonball");
  // Here the parameter is set before the loop starts, the reverse of the test above, so the new
  // voice has to pick up a value already stored for its emitter.
  AudioEngine::SetRtpc("speed", 10, cannonball);
  AudioEngine::PostEvent("hum_start", cannonball);
  EXPECT_GT(Rms(Listen(0.2f)), 0.1f);
  Destroy(cannonball);
  // The loop is never stopped by an event; one frame after Destroy has to be enough. The first 0.2
  // s of the next rendering are then skipped as fade time.
  RunFrames(1);
  EXPECT_LT(Rms(Listen(0.3f), SR / 5), 1e-5f);
}

TEST_F(AudioEngineTest, StatesAndVolumeChangeTheMix) {
  AudioEngine::PostEvent("ping", nullptr);
  // All three pings are measured over the same window, from 0.05 s to 0.2 s, so their levels can
  // be compared directly.
  float open = Rms(Listen(0.2f), SR / 20);
  Listen(0.2f);
  AudioEngine::SetState("water", "wet");
  EXPECT_EQ(AudioEngine::GetState("water"), "wet");
  // The target is known as soon as the state is set, without rendering. At 400 Hz it lies far
  // below the 3 kHz ping.
  EXPECT_EQ(AudioEngine::busLowpassTarget(AudioBus::sfx), 400.0f);
  AudioEngine::PostEvent("ping", nullptr);
  float underwater = Rms(Listen(0.2f), SR / 20);
  EXPECT_LT(underwater, open * 0.1f) << "a 3 kHz ping is muffled under water";
  Listen(0.2f);
  // Back to dry first, so that the volume is the only thing that differs from the open ping.
  AudioEngine::SetState("water", "dry");
  AudioEngine::SetRtpc("vol_sfx", 50, nullptr);
  EXPECT_FLOAT_EQ(AudioEngine::busGainTarget(AudioBus::sfx), 0.5f);
  // The target changed at once, but the gain heard may still be on its way; this gives it 0.1 s to
  // settle before the level is measured.
  Listen(0.1f);
  AudioEngine::PostEvent("ping", nullptr);
  EXPECT_NEAR(Rms(Listen(0.2f), SR / 20), open * 0.5f, open * 0.05f);
}

TEST_F(AudioEngineTest, MusicFollowsTheWorldStateAndTheSwitch) {
  AudioEngine::SetState("world", "a");
  // Tunes are chosen in Update, so every check of playingTune follows one.
  AudioEngine::Update(0.016f);
  EXPECT_EQ(AudioEngine::playingTune(), "") << "no music until it is switched on";
  AudioEngine::PostEvent("music_on", nullptr);
  AudioEngine::Update(0.016f);
  EXPECT_EQ(AudioEngine::playingTune(), "alpha");
  EXPECT_GT(Rms(Listen(1.0f)), 0.01f);
  // Off and on again in one frame, with the same world: the tune just goes on.
  AudioEngine::PostEvent("music_off", nullptr);
  AudioEngine::PostEvent("music_on", nullptr);
  AudioEngine::Update(0.016f);
  // One voice means that no second copy of the tune was started beside a fading first one.
  EXPECT_EQ(AudioEngine::playingVoiceCount(), 1);
  AudioEngine::SetState("world", "b");
  AudioEngine::Update(0.016f);
  EXPECT_EQ(AudioEngine::playingTune(), "beta");
  // The name changes at once while the old voice may still sound. Rendering carries its fade to
  // the end, and the Update after it lets the engine take stock of finished voices.
  Listen(0.2f);
  AudioEngine::Update(0.016f);
  EXPECT_EQ(AudioEngine::playingVoiceCount(), 1) << "the old tune faded out";
  AudioEngine::PostEvent("music_off", nullptr);
  AudioEngine::Update(0.016f);
  EXPECT_EQ(AudioEngine::playingTune(), "");
  EXPECT_LT(Rms(Listen(0.3f), SR / 5), 1e-5f);
}

TEST_F(AudioEngineTest, DelayedActionsAndHeldSnapshotsRunOnTheFrameClock) {
  AudioEngine::PostEvent("late", nullptr);
  // Rendering 0.1 s does not bring the delayed sound any closer; only the time passed to Update
  // does.
  EXPECT_LT(Rms(Listen(0.1f)), 1e-6f);
  AudioEngine::Update(0.6f);
  EXPECT_GT(Rms(Listen(0.1f)), 0.1f);

  AudioEngine::PostEvent("blip", nullptr);
  EXPECT_FLOAT_EQ(AudioEngine::busGainTarget(AudioBus::music), 0.5f);
  // Still held after 0.3 s and released after 0.6 s in total, so the hold ends somewhere between
  // the two.
  AudioEngine::Update(0.3f);
  EXPECT_FLOAT_EQ(AudioEngine::busGainTarget(AudioBus::music), 0.5f);
  AudioEngine::Update(0.3f);
  EXPECT_FLOAT_EQ(AudioEngine::busGainTarget(AudioBus::music), 1.0f) << "released by itself";
}

TEST_F(AudioEngineTest, UnknownNamesAreReportedOnceAndStaySilent) {
  LogCapture log;
  AudioRecorder recorder;
  // Two rounds of four bad names: eight calls are recorded, but each name is warned about once,
  // which gives four warnings.
  for (int i = 0; i < 2; ++i) {
    AudioEngine::PostEvent("nope", nullptr);
    AudioEngine::SetRtpc("nope_rtpc", 1, nullptr);
    AudioEngine::SetSwitch("surface", "squishy", nullptr);
    AudioEngine::SetState("water", "lava");
  }
  EXPECT_LT(Peak(Listen(0.1f)), 1e-6f);
  EXPECT_EQ(log.Count(LogLevel::warning), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Sound bank has no event \"nope\""));
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Sound bank has no parameter \"nope_rtpc\""));
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Sound bank has no switch \"surface\" = \"squishy\""));
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Sound bank has no state \"water\" = \"lava\""));
  EXPECT_EQ(recorder.calls().size(), 8u) << "what the game said is recorded all the same";
  // A refused value leaves the state as it was.
  EXPECT_EQ(AudioEngine::GetState("water"), "dry");
}

TEST_F(AudioEngineTest, AnUnreadableBankIsReportedAndTheGameGoesOnSilent) {
  LogCapture log;
  // The fixture has already loaded a good bank. The ping below stays silent all the same, so a
  // failed load also takes the earlier bank out of use.
  EXPECT_FALSE(AudioEngine::LoadBankText("{ \"events\": ", "broken.json"));
  EXPECT_TRUE(log.ContainsSubstring("Sound bank could not be read, the game stays silent: broken.json"));
  AudioRecorder recorder;
  AudioEngine::PostEvent("ping", nullptr);
  AudioEngine::SetState("water", "wet");
  EXPECT_LT(Peak(Listen(0.1f)), 1e-6f);
  EXPECT_EQ(log.Count(LogLevel::warning), 0u) << "one error said it all";
  EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"event ping", "state water = wet"}));
}

TEST_F(AudioEngineTest, ABadEntryIsLeftOutAndNamedWhileTheRestPlays) {
  LogCapture log;
  std::string text = TEST_BANK;
  const std::string good = "\"ping\": {\"play\": \"high\"}";
  // If the entry in TEST_BANK is ever reworded, find returns npos and replace throws, so the test
  // cannot pass on an unchanged bank.
  text.replace(text.find(good), good.size(), "\"ping\": {\"play\": \"nowhere\"}");
  // Loading succeeds despite the bad entry; only text that cannot be read as a whole makes it
  // return false.
  ASSERT_TRUE(AudioEngine::LoadBankText(text, "bank.json"));
  EXPECT_TRUE(log.Contains(LogLevel::error, "Sound bank bank.json: event \"ping\": unknown sound \"nowhere\""));
  EXPECT_EQ(AudioEngine::bank()->FindEvent("ping"), nullptr);
  AudioEngine::PostEvent("ping", nullptr);
  EXPECT_LT(Peak(Listen(0.1f)), 1e-6f);
  AudioEngine::PostEvent("hit", nullptr);
  EXPECT_GT(Rms(Listen(0.2f)), 0.1f);
}

TEST_F(AudioEngineTest, RecordersSeeEveryCallInOrder) {
  GameObject* shot = GameObject::Create("Shot");
  // Recorders nest: the outer one keeps listening while the inner one lives, so it ends with the
  // inner four calls plus the ping, five in all.
  AudioRecorder outer;
  {
    AudioRecorder inner;
    AudioEngine::SetSwitch("surface", "hard", shot);
    AudioEngine::PostEvent("hit", shot);
    // Without an emitter the recorded line has no "@" part.
    AudioEngine::SetRtpc("speed", 2.5f, nullptr);
    AudioEngine::SetState("world", "a");
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"switch surface = hard @Shot", "event hit @Shot",
                                                       "rtpc speed = 2.5", "state world = a"}));
  }
  AudioEngine::PostEvent("ping", nullptr);
  EXPECT_EQ(outer.calls().size(), 5u);
  EXPECT_EQ(outer.Events(), (std::vector<std::string>{"hit", "ping"}));
  EXPECT_EQ(outer.CountEvent("ping"), 1u);
}

TEST_F(AudioEngineTest, ACountingRecorderKeepsCountsNotCalls) {
  // A long run posts millions of events: the report's recorder must not grow with them.
  AudioRecorder counting(AudioRecorder::Keep::eventCountsOnly);
  // i % 4 is zero for every fourth i, which gives 250 pings and 750 hits.
  for (int i = 0; i < 1000; ++i) AudioEngine::PostEvent(i % 4 ? "hit" : "ping", nullptr);
  // A call that is not an event leaves no trace in this mode, neither as a call nor as a count.
  AudioEngine::SetRtpc("speed", 1, nullptr);
  EXPECT_TRUE(counting.calls().empty());
  EXPECT_EQ(counting.eventCounts(), (std::map<std::string, int>{{"hit", 750}, {"ping", 250}}));
  EXPECT_EQ(counting.CountEvent("hit"), 750u);
  EXPECT_EQ(counting.CountEvent("never"), 0u);
  counting.Clear();
  EXPECT_TRUE(counting.eventCounts().empty());
}

TEST_F(AudioEngineTest, EngineResetSilencesAndForgets) {
  // Sets one thing of each kind, a state, the music switch, a parameter and a loop, so that the
  // reset has something to undo.
  AudioEngine::SetState("water", "wet");
  AudioEngine::PostEvent("music_on", nullptr);
  AudioEngine::SetRtpc("speed", 10, nullptr);
  AudioEngine::PostEvent("hum_start", nullptr);
  Engine::Reset();
  EXPECT_EQ(AudioEngine::GetState("water"), "dry");
  EXPECT_FALSE(AudioEngine::isMusicOn());
  EXPECT_FALSE(AudioEngine::IsLoopPlaying("hum", nullptr));
  EXPECT_LT(Rms(Listen(0.2f), SR / 10), 1e-5f);
}

// The SDL output, through the dummy driver that needs no sound card.
class AudioDeviceTest : public EngineTest {
 protected:
  // There is no SetUp to match: each test calls Initialize itself, with the settings it needs.
  void TearDown() override {
    AudioEngine::Shutdown();
    EngineTest::TearDown();
  }
};

TEST_F(AudioDeviceTest, TheDeviceOpensAndPullsTheMix) {
  AudioSettings settings;
  settings.bankAsset.clear();
  settings.openDevice = true;
  AudioEngine::Initialize(settings);
  ASSERT_TRUE(AudioEngine::isOutputOpen());
  AudioEngine::LoadBankText(TEST_BANK, "test bank");
  AudioEngine::PostEvent("ping", nullptr);
  std::uint64_t before = AudioEngine::framesMixed();
  // Waits for the other thread with a limit of 400 sleeps of 5 ms, about 2 s. At 44100 frames a
  // second the 4096 frames take roughly 93 ms, so the loop normally ends early.
  for (int i = 0; i < 400 && AudioEngine::framesMixed() <= before + 4096; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(AudioEngine::framesMixed(), before + 4096) << "SDL's audio thread keeps asking for sound";
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGameWarnsOnceAndGoesOnSilent) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  AudioSettings settings;
  settings.bankAsset.clear();
  settings.openDevice = true;
  AudioEngine::Initialize(settings);
  // The second call fails in the same way and must not warn again.
  AudioEngine::Initialize(settings);
  // Restored before the checks, so later tests in this process find the driver they expect. A
  // variable that was not set is removed, since an empty one is not the same.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(AudioEngine::isOutputOpen());
  EXPECT_EQ(log.Count(LogLevel::warning), 1u);
  EXPECT_TRUE(log.ContainsSubstring("No sound output, playing silently"));
  AudioEngine::LoadBankText(TEST_BANK, "test bank");
  AudioRecorder recorder;
  AudioEngine::PostEvent("ping", nullptr);
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ping"});
}

}  // namespace
