/*
 * Takes tune descriptions through the three steps of MusicGenerator: ParseTune turns JSON into a
 * spec or an error, Compose turns the spec into a list of notes, and Render turns spec and
 * instruments into a stereo loop. The notes are checked for key, timing and repeatability, the
 * rendered loop for length, level and a smooth seam.
 */
#include "engine/audio/MusicGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SignalMeasures.h"

using namespace engine;
using nlohmann::json;

namespace {

TuneSpec Tune(json j) {
  TuneSpec spec;
  std::string error;
  EXPECT_TRUE(MusicGenerator::ParseTune(j, spec, error)) << error;
  return spec;
}

// The common base: tests copy it and change a single key. Its lead and bass name the instrument
// that Instruments() supplies.
const json SMALL = {{"tempo", 120}, {"root", "C4"}, {"scale", "major"}, {"bars", 4}, {"seed", 5},
                    {"progression", {0, 3, 4, 0}}, {"lead", "bell"}, {"bass", "bell"}, {"drums", "soft"}};

std::map<std::string, SynthLayer> Instruments() {
  SynthLayer bell;
  std::string error;
  EXPECT_TRUE(ParseSynthLayer({{"freq", 440}, {"env", {{"a", 0.002}, {"d", 0.3}, {"s", 0}, {"r", 0.1}}}}, bell, error));
  return {{"bell", bell}};
}

TEST(MusicGeneratorTest, TheSameDescriptionComposesTheSameTune) {
  TuneSpec spec = Tune(SMALL);
  auto a = MusicGenerator::Compose(spec), b = MusicGenerator::Compose(spec);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].midi, b[i].midi);
  json other = SMALL;
  other["seed"] = 6;
  auto c = MusicGenerator::Compose(Tune(other));
  // A different length already settles it. The loop below then does not run, so c is not read past
  // its end.
  bool differs = c.size() != a.size();
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].midi != c[i].midi;
  EXPECT_TRUE(differs) << "another seed, another melody";
}

TEST(MusicGeneratorTest, EveryNoteIsInTheKeyAndInsideTheTune) {
  json j = SMALL;
  j["bars"] = 16;
  TuneSpec spec = Tune(j);
  const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
  auto score = MusicGenerator::Compose(spec);
  int leadNotes = 0;
  for (const ScoreNote& n : score) {
    EXPECT_GE(n.time, 0);
    EXPECT_LT(n.time, spec.Seconds());
    // Drum parts must lie inside the tune like the rest, but they are not held to the scale.
    if (n.part == ScoreNote::Part::kick || n.part == ScoreNote::Part::shaker || n.part == ScoreNote::Part::tick) continue;
    // Semitones above C, with 60 as C4. The second modulo handles notes below it: 59 gives -1,
    // then 11, the B of the scale.
    int pc = ((int(std::lround(n.midi)) - 60) % 12 + 12) % 12;
    EXPECT_NE(std::find(major.begin(), major.end(), pc), major.end()) << "midi " << n.midi;
    if (n.part == ScoreNote::Part::lead) ++leadNotes;
  }
  EXPECT_GE(leadNotes, 16 * 2) << "a melody, not a drone";
  const ScoreNote* lastLead = nullptr;
  // Keeps overwriting, so what remains is the last lead note in score order.
  for (const ScoreNote& n : score)
    if (n.part == ScoreNote::Part::lead) lastLead = &n;
  ASSERT_NE(lastLead, nullptr);
  EXPECT_EQ(((int(std::lround(lastLead->midi)) - 60) % 12 + 12) % 12, 0) << "the tune ends at home";
}

TEST(MusicGeneratorTest, RendersASeamlessStereoLoopOfTheTunesLength) {
  TuneSpec spec = Tune(SMALL);
  SampleBuffer b = MusicGenerator::Render(spec, Instruments(), 22050);
  EXPECT_EQ(b.channels, 2);
  EXPECT_EQ(b.frames(), size_t(spec.Seconds() * 22050));
  // The loudest sample matches the peak asked for in the spec.
  EXPECT_NEAR(b.Peak(), spec.peak, 1e-3f);
  EXPECT_GT(signal_measures::Rms(b.samples), 0.02f);
  // Samples are interleaved, so size - 2 is the left sample of the last frame, compared with the
  // left sample of the first.
  float seam = std::fabs(b.samples[b.samples.size() - 2] - b.samples[0]);
  EXPECT_LT(seam, 0.1f) << "the end runs into the start";
}

TEST(MusicGeneratorTest, BadDescriptionsAreRefused) {
  // Each case breaks one key, or leaves out the lead, and the error has to mention that key.
  const std::pair<json, const char*> cases[] = {
      {{{"lead", "bell"}, {"scale", "klingon"}}, "scale"},
      {{{"lead", "bell"}, {"bars", 6}}, "bars"},
      {{{"tempo", 120}}, "lead"},
      {{{"lead", "bell"}, {"progression", {0, 9}}}, "progression"},
      {{{"lead", "bell"}, {"drums", "metal"}}, "drums"},
  };
  for (const auto& [j, mentions] : cases) {
    TuneSpec spec;
    std::string error;
    EXPECT_FALSE(MusicGenerator::ParseTune(j, spec, error)) << j.dump();
    EXPECT_NE(error.find(mentions), std::string::npos) << error;
  }
}

}  // namespace
