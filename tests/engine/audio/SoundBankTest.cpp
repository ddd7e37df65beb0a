/*
 * Checks SoundBank::Parse on two kinds of input. The shipped bank is parsed once and must define
 * each name listed here, with sounds and tunes that are audible, unclipped and centred around
 * zero. The small TEST_BANK is then used whole, without rendering, or with one entry spoiled, to
 * show the difference between text that is refused outright and a bad entry that is left out while
 * the rest stays usable.
 */
#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <set>

#include "TestBank.h"
#include "engine/storage/Resources.h"

using namespace engine;

namespace {

// Every name the game posts.
const char* const EVENTS[] = {
    "bub_spawn", "i_drag_launch", "bub_fly_loop_start", "bub_fly_loop_stop", "bub_slide_start", "bub_hit_object",
    "bub_slide_stop", "bub_slide_fall_off", "bub_water_in", "bub_water_out", "bub_max_height", "bub_burst",
    "e_ghost_despawn", "bub_suck_begin", "i_drag_begin", "i_drag_error", "traj_max_height", "lvl_slomo_start",
    "lvl_slomo_stop", "i_drag_loop_start", "i_drag_loop_stop", "lvl_begin", "lvl_complete", "lvl_audio_damp",
    "lvl_complete_fade", "bub_hit_refresh", "refresh_respawn", "heart_collect", "heart_count", "gate_unlock",
    "e_spit_fire", "e_spit_fire_hit", "e_ghost_spawn", "e_ghost_close", "ms_start", "ms_stop", "ui_back",
    "ui_pop_up", "ui_select_general", "ui_select_general_bird", "ui_lock_locked", "ui_select_play",
    "ui_select_options", "ui_select_credits", "ui_select_progress", "ui_select_comics", "ui_swipe_belly",
    "ui_lvl_scroll", "ui_bird", "ui_pause_options", "ui_challenge", "ui_var_interact", "ui_message_pre",
    "ui_zidi_magni", "ui_zidi_dive_in", "i_flip_page_next", "i_flip_page_previous", "i_flip_page_loop_start",
    "i_flip_page_loop_stop"};
// Kept apart from the other events because each of these must also have a sound of its own. Adding
// a name here means raising the count of 26 expected further down.
const char* const EMOJI[] = {
    "emo_annoyed", "emo_dont_care", "emo_dont_see", "emo_heart", "emo_heart_arrow", "emo_heart_eyes", "emo_hearts",
    "emo_hug", "emo_kiss", "emo_stary_eyes", "emo_various_v27", "emo_angry", "emo_birdkilled", "emo_bity",
    "emo_curious", "emo_farty", "emo_hellno", "emo_laugh", "emo_nooo", "emo_party", "emo_pitchy", "emo_pitchy2",
    "emo_pitchy3", "emo_shit", "emo_splatangry", "emo_springboom"};
const char* const PARAMETERS[] = {"rtpc_options_vol_music", "rtpc_options_vol_sfx", "rtpc_bub_velocity",
                                  "rtpc_slide_velocity", "rtpc_drag_velocity", "rtpc_comic_drag_velocity"};
// State groups with the values the bank must know for each. The values of state_world double as
// tune names.
const std::pair<const char*, std::vector<const char*>> STATES[] = {
    {"state_inwater", {"true", "false"}},
    {"state_damp", {"true", "false"}},
    {"state_world", {"ymers_garden", "falling_in_love", "day_dream", "microbe_in_love", "look_my_way"}}};

class ShippedBankTest : public ::testing::Test {
 protected:
  // Parsed once for the whole suite, since parsing also renders the sounds. The tests share the
  // result and only read from it.
  static void SetUpTestSuite() {
    std::optional<std::string> text = Resources::LoadText("Audio/soundbank");
    ASSERT_TRUE(text) << "the sound bank ships in assets/Audio";
    _bank = SoundBank::Parse(*text);
  }
  // Frees the rendered sounds when the suite ends; a static member would otherwise hold them until
  // the program exits.
  static void TearDownTestSuite() { _bank.reset(); }
  static inline std::shared_ptr<SoundBank> _bank;
};

TEST_F(ShippedBankTest, ReadsWithoutAFault) {
  ASSERT_TRUE(_bank->ok());
  // One failure per error, so a single run lists all the faults in the bank.
  for (const std::string& e : _bank->errors()) ADD_FAILURE() << e;
}

TEST_F(ShippedBankTest, DefinesEveryNameTheGamePosts) {
  for (const char* e : EVENTS) EXPECT_NE(_bank->FindEvent(e), nullptr) << e;
  for (const char* e : EMOJI) EXPECT_NE(_bank->FindEvent(e), nullptr) << e;
  for (const char* p : PARAMETERS) EXPECT_NE(_bank->FindParameter(p), nullptr) << p;
  for (const char* v : {"wall", "bounce", "mullooper", "spit"}) EXPECT_TRUE(_bank->HasSwitch("switch_surface", v)) << v;
  for (const auto& [group, values] : STATES) {
    const StateGroupDef* g = _bank->FindStateGroup(group);
    ASSERT_NE(g, nullptr) << group;
    for (const char* v : values) EXPECT_TRUE(g->values.count(v)) << group << " = " << v;
  }
  // Tune and state value carry the same name. If a value is missing, at() throws and the test
  // fails there.
  for (const char* w : {"ymers_garden", "falling_in_love", "day_dream", "microbe_in_love", "look_my_way"})
    EXPECT_EQ(_bank->FindStateGroup("state_world")->values.at(w).tune, w) << "each world has its own tune";
  // The loops the game starts and stops, and what shapes them.
  struct Loop {
    const char* start;
    const char* stop;
    const char* parameter;
  };
  for (Loop l : {Loop{"bub_fly_loop_start", "bub_fly_loop_stop", "rtpc_bub_velocity"},
                 Loop{"bub_slide_start", "bub_slide_stop", "rtpc_slide_velocity"},
                 Loop{"i_drag_loop_start", "i_drag_loop_stop", "rtpc_drag_velocity"},
                 Loop{"i_flip_page_loop_start", "i_flip_page_loop_stop", "rtpc_comic_drag_velocity"}}) {
    // Only the first action of a start event is looked at, so the loop and its parameter have to
    // be there.
    const EventAction& start = _bank->FindEvent(l.start)->actions.front();
    ASSERT_FALSE(start.loopId.empty()) << l.start;
    ASSERT_FALSE(start.rtpcs.empty()) << l.start;
    EXPECT_EQ(start.rtpcs.front().parameter, l.parameter);
    // A stop event may hold several actions; one that stops the same loopId is enough.
    bool stops = false;
    for (const EventAction& a : _bank->FindEvent(l.stop)->actions)
      stops |= a.kind == EventAction::Kind::stop && a.loopId == start.loopId;
    EXPECT_TRUE(stops) << l.stop << " stops what " << l.start << " started";
  }
  // These two choose their sound by surface, so they must hang on the switch group whose values
  // were checked above.
  EXPECT_EQ(_bank->FindEvent("bub_hit_object")->actions.front().choice.switchGroup, "switch_surface");
  EXPECT_EQ(_bank->FindEvent("e_spit_fire_hit")->actions.front().choice.switchGroup, "switch_surface");
}

TEST_F(ShippedBankTest, EverySoundIsAudibleUnclippedAndOfSensibleLength) {
  for (const auto& [name, sound] : _bank->sounds()) {
    EXPECT_GT(sound->Peak(), 0.05f) << name;
    // The upper limit keeps a margin below full scale.
    EXPECT_LE(sound->Peak(), 0.95f) << name;
    EXPECT_GT(sound->seconds(), 0.02f) << name;
    EXPECT_LT(sound->seconds(), 3.5f) << name;
    // The average of all samples should be near zero; an offset wastes headroom and can click at
    // start and end.
    double mean = 0;
    for (float v : sound->samples) mean += v;
    EXPECT_LT(std::fabs(mean / double(sound->samples.size())), 0.005) << name << " sits off centre";
  }
}

TEST_F(ShippedBankTest, EveryWorldTuneIsAGentleSeamlessLoop) {
  std::vector<std::pair<std::string, std::future<SampleBuffer>>> tunes;
  // One job per tune, so that they render side by side. The init-capture is needed because a
  // lambda cannot capture a structured binding by name before C++20. It holds a reference, so the
  // spec must outlive the job.
  for (const auto& [name, spec] : _bank->tunes())
    tunes.emplace_back(name, std::async(std::launch::async, [&spec = spec] {
      return MusicGenerator::Render(spec, _bank->instruments(), 22050);
    }));
  for (auto& [name, job] : tunes) {
    // get() waits for its job, so results are checked in list order whichever finishes first.
    SampleBuffer tune = job.get();
    EXPECT_GT(tune.seconds(), 20.0f) << name << ": long enough not to nag";
    EXPECT_LT(tune.Peak(), 0.7f) << name;
    double mean = 0, energy = 0;
    // Gathers both sums in one pass: the mean shows an offset, the energy gives the RMS level
    // checked below.
    for (float v : tune.samples) mean += v, energy += double(v) * v;
    EXPECT_LT(std::fabs(mean / double(tune.samples.size())), 0.005) << name;
    EXPECT_GT(std::sqrt(energy / double(tune.samples.size())), 0.03) << name << " is heard";
    // With two channels, size - 2 is the left sample of the last frame; a big step from there to
    // the first would be heard at every repeat.
    EXPECT_LT(std::fabs(tune.samples[tune.samples.size() - 2] - tune.samples[0]), 0.1f) << name << " loops without a click";
  }
}

TEST_F(ShippedBankTest, EachEmojiHasAVoiceOfItsOwn) {
  std::set<std::string> sounds;
  for (const char* e : EMOJI) {
    const SoundEventDef* ev = _bank->FindEvent(e);
    ASSERT_NE(ev, nullptr);
    // Exactly one sound, so no emoji draws from a list of variants.
    ASSERT_EQ(ev->actions.front().choice.sounds.size(), 1u);
    sounds.insert(ev->actions.front().choice.sounds.front());
  }
  // The set drops duplicates: 26 names for 26 events means that no two events share a sound.
  ASSERT_EQ(sounds.size(), 26u);
  std::vector<std::shared_ptr<const SampleBuffer>> buffers;
  for (const std::string& s : sounds) buffers.push_back(_bank->FindSound(s));
  // Different names could still hold the same sound, so each pair of buffers is compared once, 26
  // * 25 / 2 = 325 pairs.
  for (size_t i = 0; i < buffers.size(); ++i)
    for (size_t j = i + 1; j < buffers.size(); ++j) EXPECT_NE(buffers[i]->samples, buffers[j]->samples);
}

TEST(SoundBankTest, TextThatIsNotABankIsRefusedWhole) {
  // An empty text, one that is no JSON, valid JSON of the wrong kind, and JSON cut short. Parse
  // still returns a bank each time, one that is not ok, gives its errors and finds no events.
  for (const char* text : {"", "not json", "[1, 2]", "{\"events\": "}) {
    auto bank = SoundBank::Parse(text);
    EXPECT_FALSE(bank->ok()) << text;
    ASSERT_FALSE(bank->errors().empty());
    EXPECT_EQ(bank->FindEvent("ping"), nullptr);
  }
}

TEST(SoundBankTest, ReadingWithoutRenderingKeepsTheNamesOnly) {
  SoundBank::LoadOptions options;
  options.renderSounds = false;
  auto bank = SoundBank::Parse(TEST_BANK, options);
  ASSERT_TRUE(bank->ok());
  EXPECT_TRUE(bank->errors().empty());
  EXPECT_NE(bank->FindEvent("ping"), nullptr);
  // The sound has no samples to hand out, yet its name is still listed below.
  EXPECT_EQ(bank->FindSound("high"), nullptr);
  EXPECT_EQ(bank->SoundNames().size(), 3u);
}

// Each case swaps one piece of TEST_BANK and expects the full list of errors in order, so an extra
// message fails as well. Faults spread to whatever depends on them: a bad frequency drops the
// sound "high", and with it the events hit, late and ping, which gives four errors. An unknown
// instrument costs the tune alpha, and then the world state that names it.
TEST(SoundBankTest, EachBadEntryIsNamedAndLeftOutWithWhatNeededIt) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> errors;
    std::vector<std::string> missingEvents;
  };
  const Case cases[] = {
      {"\"hit\": {\"play\": {\"switch\": \"surface\"", "\"hit\": {\"play\": {\"switch\": \"ground\"",
       {"event \"hit\": unknown switch group \"ground\""}, {"hit"}},
      {"{\"name\": \"speed\"", "{\"name\": \"sped\"", {"event \"hum_start\": unknown parameter \"sped\""}, {"hum_start"}},
      {"\"layers\": [{\"freq\": 3000", "\"layers\": [{\"freq\": -3",
       {"sound \"high\": layer 0: bad \"freq\"", "event \"hit\": unknown sound \"high\"",
        "event \"late\": unknown sound \"high\"", "event \"ping\": unknown sound \"high\""},
       {"ping", "hit", "late"}},
      {"\"snapshot\": \"muffle\"", "\"snapshot\": \"soggy\"", {"state \"water\" value \"wet\": unknown snapshot"}, {}},
      {"\"lead\": \"bell\", \"progression\": [0, 3", "\"lead\": \"harp\", \"progression\": [0, 3",
       {"tune \"alpha\": unknown instrument \"harp\"", "state \"world\" value \"a\": unknown tune"}, {}},
  };
  SoundBank::LoadOptions options;
  // The names are checked without rendering too, which keeps the many parses quick.
  options.renderSounds = false;
  for (const Case& c : cases) {
    std::string text = TEST_BANK;
    size_t at = text.find(c.from);
    // Stops the test if TEST_BANK was reworded, as the case would otherwise change nothing.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    auto bank = SoundBank::Parse(text, options);
    // Bad entries do not make the bank itself unusable; ok() turns false only for text refused as
    // a whole.
    ASSERT_TRUE(bank->ok());
    EXPECT_EQ(bank->errors(), c.errors);
    for (const std::string& e : c.missingEvents) EXPECT_EQ(bank->FindEvent(e), nullptr) << e;
    EXPECT_NE(bank->FindEvent("music_on"), nullptr) << "the rest is kept";
  }
}

}  // namespace
