/*
 * Renders small JSON patches into sample buffers and measures the sound, with tolerances where
 * exact values would be too strict. The rendering tests first go through Patch, which parses the
 * JSON and turns a parse error into a test failure. Synth::Render then makes the samples at one
 * fixed rate, and the measures look at pitch, level or spectrum in chosen windows. The last test
 * calls the parser directly, since there the refusal and its message are the expected result.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SignalMeasures.h"

using namespace engine;
using namespace signal_measures;
using nlohmann::json;

namespace {

constexpr int SR = 44100;

// A failed parse is recorded but does not stop the test, so p is still returned and rendered. When
// several checks fail together, read the parse message first.
SynthPatch Patch(const json& j) {
  SynthPatch p;
  std::string error;
  EXPECT_TRUE(ParseSynthPatch(j, p, error)) << error << " in " << j.dump();
  return p;
}

TEST(SynthTest, SineToneHasItsPitchItsPeakAndItsLength) {
  SynthPatch p = Patch({{"peak", 0.5}, {"layers", {{{"freq", 440}, {"dur", 0.5}, {"env", {{"a", 0.01}, {"d", 1}, {"s", 1}, {"r", 0.05}}}}}}});
  SampleBuffer b = Synth::Render(p, SR);
  EXPECT_EQ(b.channels, 1);
  EXPECT_NEAR(b.seconds(), 0.5f, 0.02f);
  EXPECT_NEAR(b.Peak(), 0.5f, 1e-4f);
  // Samples 2000 to 20000 are about 0.05 s to 0.45 s, inside the 0.5 s tone and clear of its
  // fading ends.
  EXPECT_NEAR(ZeroCrossingHz(b.samples, SR, 2000, 20000), 440.0f, 6.0f);
  EXPECT_EQ(b.samples.front(), 0.0f) << "starts from silence";
  EXPECT_NEAR(b.samples.back(), 0.0f, 1e-3f) << "ends in silence";
}

TEST(SynthTest, NoteNamesAndSweepsSetThePitch) {
  SynthPatch p = Patch({{"layers", {{{"freq", {"A4", "A5"}}, {"dur", 1.0}, {"env", {{"s", 1}, {"d", 1}}}}}}});
  SampleBuffer b = Synth::Render(p, SR);
  // The pitch moves from 440 Hz to 880 Hz during each window, so the measure is an average over
  // it: somewhat above 440 in the first tenth of a second, and below 880 between 0.8 s and 0.9 s.
  float start = ZeroCrossingHz(b.samples, SR, 0, SR / 10);
  float end = ZeroCrossingHz(b.samples, SR, SR * 8 / 10, SR * 9 / 10);
  EXPECT_NEAR(start, 452.0f, 25.0f);
  EXPECT_NEAR(end, 830.0f, 40.0f);
}

TEST(SynthTest, LowpassDarkensNoise) {
  json open = {{"peak", 0.5}, {"layers", {{{"type", "noise"}, {"dur", 0.5}, {"env", {{"s", 1}}}}}}};
  // The copy differs only by its filter, so the filter alone accounts for the change in
  // brightness.
  json muffled = open;
  muffled["layers"][0]["filter"] = {{"type", "lowpass"}, {"freq", 500}};
  float bright = Brightness(Synth::Render(Patch(open), SR).samples);
  float dark = Brightness(Synth::Render(Patch(muffled), SR).samples);
  EXPECT_GT(bright, 10 * dark);
}

TEST(SynthTest, VowelsSoundDifferent) {
  auto render = [](const char* vowel) {
    return Synth::Render(Patch({{"layers", {{{"type", "voice"}, {"syllables", {{{"v", vowel}, {"d", 0.4}, {"f", 300}}}}}}}}), SR);
  };
  SampleBuffer ee = render("i"), oo = render("u");
  EXPECT_GT(ee.Peak(), 0.1f);
  // "oo" has its second formant near 1.2 kHz, "ee" far above it, near 3 kHz.
  float ooRatio = ToneEnergy(oo.samples, 1200, SR) / ToneEnergy(oo.samples, 3000, SR);
  // Each ratio is taken within one buffer, so a difference in overall loudness between the vowels
  // cancels out.
  float eeRatio = ToneEnergy(ee.samples, 1200, SR) / ToneEnergy(ee.samples, 3000, SR);
  EXPECT_GT(ooRatio, 10 * eeRatio);
  // Voiced at the syllable's pitch: energy on the harmonics, little between them.
  EXPECT_GT(ToneEnergy(oo.samples, 300, SR) + ToneEnergy(oo.samples, 600, SR), 20 * ToneEnergy(oo.samples, 450, SR));
}

TEST(SynthTest, NotesLayerPlaysEachNoteAtItsTime) {
  SynthPatch p = Patch({{"peak", 0.6},
                        {"layers", {{{"type", "notes"},
                                     {"inst", {{"env", {{"a", 0.002}, {"d", 0.1}, {"s", 0}, {"r", 0.02}}}}},
                                     {"notes", {{0.0, "C5", 0.1}, {0.5, "C6", 0.1}}}}}}});
  SampleBuffer b = Synth::Render(p, SR);
  EXPECT_GT(Rms(b.samples, 0, SR / 20), 0.05f);
  // This window, 0.3 s to 0.45 s, lies after the first note of 0.1 s and before the second one at
  // 0.5 s.
  EXPECT_LT(Rms(b.samples, SR * 3 / 10, SR * 45 / 100), 0.002f) << "quiet between the notes";
  EXPECT_GT(Rms(b.samples, SR / 2, SR / 2 + SR / 20), 0.05f);
  EXPECT_NEAR(ZeroCrossingHz(b.samples, SR, SR / 2 + 100, SR / 2 + 3000), 1046.5f, 40.0f);
}

TEST(SynthTest, LoopsAreExactlyTheirLengthAndJoinSmoothly) {
  SynthPatch p = Patch({{"loop", true}, {"length", 0.5}, {"crossfade", 0.1},
                        {"layers", {{{"type", "noise"}, {"color", "pink"}, {"dur", 0.7}, {"env", {{"s", 1}, {"r", 0}}},
                                     {"filter", {{"type", "lowpass"}, {"freq", 800}}}}}}});
  SampleBuffer b = Synth::Render(p, SR);
  // That is 22050 frames. A wrong length ends the test here, because front and back below need a
  // buffer with samples in it.
  ASSERT_EQ(b.frames(), static_cast<size_t>(0.5f * SR));
  // When the loop repeats, the last sample is followed by the first, so this is the step heard at
  // the seam.
  float step = std::fabs(b.samples.back() - b.samples.front());
  float typical = 0;
  // Keeps the largest step between neighbours, not an average.
  for (size_t i = 1; i < b.samples.size(); ++i) typical = std::max(typical, std::fabs(b.samples[i] - b.samples[i - 1]));
  EXPECT_LE(step, typical * 1.5f) << "the seam is no bigger a step than the sound's own";
}

TEST(SynthTest, SameSeedSameSound) {
  SynthPatch p = Patch({{"layers", {{{"type", "noise"}, {"dur", 0.1}}}}});
  EXPECT_EQ(Synth::Render(p, SR, 7).samples, Synth::Render(p, SR, 7).samples);
  EXPECT_NE(Synth::Render(p, SR, 7).samples, Synth::Render(p, SR, 8).samples);
}

TEST(SynthTest, BadPatchesNameTheirFault) {
  // The text in mentions need only occur somewhere in the error, so messages may be reworded as
  // long as they still name the faulty part. For example, the note row {0, "C4"} has two entries
  // where the playing test gives three, and its message must contain "note".
  struct Case {
    json patch;
    const char* mentions;
  };
  const Case cases[] = {
      {json::array(), "not an object"},
      {{{"layers", json::array()}}, "layers"},
      {{{"layers", {{{"type", "tone"}}}}}, "freq"},
      {{{"layers", {{{"type", "buzz"}}}}}, "buzz"},
      {{{"layers", {{{"freq", 440}, {"wave", "wobble"}}}}}, "wave"},
      {{{"layers", {{{"freq", "H9"}}}}}, "freq"},
      {{{"layers", {{{"freq", 440}, {"env", {{"s", 3}}}}}}}, "env"},
      {{{"layers", {{{"freq", 440}, {"filter", {{"type", "lowpass"}}}}}}}, "filter"},
      {{{"layers", {{{"type", "voice"}, {"syllables", {{{"v", "x"}, {"f", 300}}}}}}}}, "vowel"},
      {{{"layers", {{{"type", "notes"}, {"inst", json::object()}, {"notes", {{0, "C4"}}}}}}}, "note"},
      {{{"peak", 2}, {"layers", {{{"freq", 440}}}}}, "peak"},
  };
  for (const Case& c : cases) {
    SynthPatch p;
    std::string error;
    EXPECT_FALSE(ParseSynthPatch(c.patch, p, error)) << c.patch.dump();
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.patch.dump() << " -> " << error;
  }
}

}  // namespace
