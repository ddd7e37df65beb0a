/*
 * Checks the static audio calls against a recorder that lists what got through, with and without
 * an Audio component in the scene. The component's object is the default emitter, and its creation
 * sends the stored volumes, which is why tests clear the recorder after creating it. The music
 * wish outlives the component's absence and decides whether a start or stop event is posted. The
 * last test leaves the recorded lines aside and measures rendered samples.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Paths::SetUserDataDir(_data.path());
    StoredSettings::Reload();
  }
  static Audio* CreateAudio() { return GameObject::Create("Audio")->AddComponent<Audio>(); }

  PathsGuard _guard;
  TempDir _data{"audio"};
  AudioRecorder _recorder;
};

TEST_F(AudioTest, SetMusicPostsOnlyWhenTheWishChanges) {
  CreateAudio();
  _recorder.Clear();
  struct Step {
    bool turnOn;
    std::vector<std::string> events;
  };
  // The rows run in order on one Audio, each relying on the wish left by the row before. An event
  // is expected only where turnOn differs from that wish.
  const Step steps[] = {
      {false, {}},  // never on: nothing to stop
      {true, {"ms_start"}},
      {true, {}},
      {false, {"ms_stop"}},
      {false, {}},
      {true, {"ms_start"}},
  };
  for (const Step& s : steps) {
    _recorder.Clear();
    Audio::SetMusic(s.turnOn);
    EXPECT_EQ(_recorder.Events(), s.events) << "SetMusic(" << s.turnOn << ")";
    EXPECT_EQ(Audio::isMusicPlaying(), s.turnOn);
  }
}

// A state takes no emitter, so it needs no Audio; its recorded line carries no "@" part. Events
// and switches need an object, either their own or the Audio's.
TEST_F(AudioTest, WithoutAnAudioOnlyStatesAndCallsWithTheirOwnEmitterGoThrough) {
  ASSERT_EQ(Audio::instance(), nullptr);
  GameObject* projectile = GameObject::Create("Projectile");
  struct Call {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> recorded;
  };
  // SetMusic stands last because, unlike the others, it leaves something behind that the checks
  // after the loop use.
  const Call calls[] = {
      {"Event", [] { Audio::Event("bub_spawn"); }, {}},
      {"Event on an emitter", [&] { Audio::Event("e_spit_fire_hit", projectile); }, {"event e_spit_fire_hit @Projectile"}},
      {"Switch", [] { Audio::Switch("switch_surface", "wall"); }, {}},
      {"Switch on an emitter", [&] { Audio::Switch("switch_surface", "spit", projectile); },
       {"switch switch_surface = spit @Projectile"}},
      {"State", [] { Audio::State("state_damp", "true"); }, {"state state_damp = true"}},
      {"Rtpc", [] { Audio::Rtpc("rtpc_bub_velocity", 3); }, {}},
      {"SetMusic", [] { Audio::SetMusic(true); }, {}},
  };
  for (const Call& c : calls) {
    _recorder.Clear();
    c.call();
    EXPECT_EQ(_recorder.Lines(), c.recorded) << c.what;
  }
  // The music wish was remembered even though its event went nowhere.
  EXPECT_TRUE(Audio::isMusicPlaying());
  CreateAudio();
  _recorder.Clear();
  // The wish is already on from the dropped call, so repeating it posts no "ms_start". Turning it
  // off is a change and does post "ms_stop".
  Audio::SetMusic(true);
  EXPECT_TRUE(_recorder.Events().empty());
  Audio::SetMusic(false);
  EXPECT_EQ(_recorder.Events(), std::vector<std::string>{"ms_stop"});
}

TEST_F(AudioTest, WithAnAudioItsObjectIsTheDefaultEmitter) {
  CreateAudio();
  _recorder.Clear();
  Audio::Event("bub_spawn");
  Audio::Switch("switch_surface", "bounce");
  Audio::Rtpc("rtpc_bub_velocity", 12.5f);
  EXPECT_EQ(_recorder.Lines(), (std::vector<std::string>{"event bub_spawn @Audio", "switch switch_surface = bounce @Audio",
                                                         "rtpc rtpc_bub_velocity = 12.5 @Audio"}));
}

TEST_F(AudioTest, AtCreationTheVolumesComeFromTheStoredSettings) {
  struct Case {
    // An empty optional stands for a setting that was never stored and gives 100, whereas a stored
    // 0 must stay 0 and not be taken for a missing value.
    std::optional<float> music, effects;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt,
       {"rtpc rtpc_options_vol_music = 100 @Audio", "rtpc rtpc_options_vol_sfx = 100 @Audio"}},
      {40.5f, 0.0f, {"rtpc rtpc_options_vol_music = 40.5 @Audio", "rtpc rtpc_options_vol_sfx = 0 @Audio"}},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    // Values from the previous case would otherwise still be stored and hide the default.
    StoredSettings::DeleteAll();
    if (c.music) StoredSettings::SetFloat("music", *c.music);
    if (c.effects) StoredSettings::SetFloat("effects", *c.effects);
    // The volumes are sent during creation, so the recorder is cleared before it here and not
    // after it.
    _recorder.Clear();
    CreateAudio();
    EXPECT_EQ(_recorder.Lines(), c.lines);
  }
}

TEST_F(AudioTest, DebugFlagsLogEachKindOfCall) {
  LogCapture log;
  Audio::DEBUG_EVENTS = Audio::DEBUG_RTPC = Audio::DEBUG_SWITCH = Audio::DEBUG_STATE = true;
  Audio::Event("bub_spawn");  // no Audio: dropped before the log line
  Audio::Rtpc("rtpc_bub_velocity", 1);
  EXPECT_EQ(log.entries().size(), 0u);
  CreateAudio();
  // Drops whatever creation itself logged with the flags on, leaving just the four calls below to
  // be counted.
  log.Clear();
  Audio::Event("bub_spawn");
  Audio::Rtpc("rtpc_bub_velocity", 2.5f);
  Audio::Switch("switch_surface", "wall");
  Audio::State("state_damp", "true");
  // The flags are static, so they go off before the first ASSERT: a failing one leaves the test at
  // once and would keep them on for later tests.
  Audio::DEBUG_EVENTS = Audio::DEBUG_RTPC = Audio::DEBUG_SWITCH = Audio::DEBUG_STATE = false;
  ASSERT_EQ(log.entries().size(), 4u);
  EXPECT_EQ(log.entries()[0].message, "Event bub_spawn");
  EXPECT_EQ(log.entries()[0].context, "Audio");
  EXPECT_EQ(log.entries()[1].message, "RTPC rtpc_bub_velocity = 2.5");
  EXPECT_EQ(log.entries()[2].message, "Switch switch_surface = wall");
  EXPECT_EQ(log.entries()[3].message, "State state_damp = true");
  log.Clear();
  Audio::Event("bub_spawn");
  EXPECT_EQ(log.entries().size(), 0u) << "off again";
}

TEST_F(AudioTest, WhenTheAudioGoesCallsAreDroppedAgain) {
  Audio* audio = CreateAudio();
  Destroy(&audio->gameObject());
  // Destruction takes effect with the frame, so the instance is checked only after one has run.
  RunFrames(1);
  EXPECT_EQ(Audio::instance(), nullptr);
  _recorder.Clear();
  Audio::Event("bub_spawn");
  EXPECT_TRUE(_recorder.calls().empty());
}

// Through the real sound bank and mixer: the stored effects volume decides whether a gem is heard.
TEST_F(AudioTest, TheStoredEffectsVolumeIsWhatThePlayerHears) {
  AudioSettings settings;
  settings.manualRender = true;
  settings.asyncMusic = false;
  AudioEngine::Initialize(settings);
  auto loudness = [](float storedEffects) {
    Engine::Reset();
    // The volume is read when the Audio is created, so it has to be stored first.
    StoredSettings::SetFloat("effects", storedEffects);
    CreateAudio();
    // Half a second of stereo: 22050 frames of two samples make 44100 floats. The render calls
    // count frames, hence the division by 2 further down.
    std::vector<float> out(44100 / 2 * 2);
    AudioEngine::RenderManual(out.data(), 44100 / 10);  // let the bus volume settle
    Audio::Event("heart_collect");
    AudioEngine::RenderManual(out.data(), int(out.size() / 2));
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  };
  float full = loudness(100), muted = loudness(0), half = loudness(50);
  // The engine is shut down before the expectations, so it is gone whatever their outcome.
  AudioEngine::Shutdown();
  EXPECT_GT(full, 0.1f);
  EXPECT_LT(muted, 1e-5f);
  // The bounds are wide because only the rough proportion matters here: with a full peak of 0.5,
  // half volume must peak between 0.075 and 0.3.
  EXPECT_GT(half, full * 0.15f);
  EXPECT_LT(half, full * 0.6f);
}

}  // namespace
