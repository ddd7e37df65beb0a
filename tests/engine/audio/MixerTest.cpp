/*
 * Tests the Mixer without the engine around it: commands are pushed, Render is called on the
 * test's own thread, and the interleaved stereo result is measured. A sound is addressed by voice
 * slot and generation together, so a slot can be reused while commands for its former sound are
 * still under way. Play fills in a start command and Mix renders the next frames, each call
 * carrying on where the last one ended.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SignalMeasures.h"

using namespace engine;
using namespace signal_measures;

namespace {

constexpr int SR = 44100;

SampleBuffer Sine(float hz, float seconds, float amplitude = 0.5f) {
  SampleBuffer b;
  b.sampleRate = SR;
  for (int i = 0; i < int(seconds * SR); ++i) b.samples.push_back(amplitude * std::sin(2 * 3.14159265f * hz * i / SR));
  return b;
}

std::vector<float> Mix(Mixer& m, int frames) {
  std::vector<float> out(size_t(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

MixerCommand Play(int voice, std::uint32_t generation, const SampleBuffer& b, bool loop = false, float gain = 1,
                  float pan = 0, float pitch = 1) {
  MixerCommand c;
  c.type = MixerCommand::Type::play;
  c.voice = voice;
  c.generation = generation;
  // Only the address is stored, so the buffer has to outlive its playing. The tests therefore keep
  // each tone in a local variable and never pass a temporary.
  c.buffer = &b;
  c.loop = loop;
  c.gain = gain;
  c.pan = pan;
  c.pitch = pitch;
  // No fade-in: levels can be checked from the first frames.
  c.ramp = 0;
  return c;
}

TEST(MixerTest, AOneShotPlaysOnceAtItsGainAndPanThenItsVoiceIsFree) {
  SampleBuffer tone = Sine(441, 0.1f);
  Mixer m(SR);
  ASSERT_TRUE(m.Push(Play(3, 7, tone, false, 0.8f, -1.0f)));
  // Twice the length of the tone, so the second half shows whether it ended.
  std::vector<float> out = Mix(m, SR / 5);
  std::vector<float> left = Channel(out, 0), right = Channel(out, 1);
  // Amplitude 0.5 times gain 0.8 is 0.4.
  EXPECT_NEAR(Peak(left), 0.4f, 0.01f) << "hard left: all of it on the left";
  EXPECT_LT(Peak(right), 1e-4f);
  EXPECT_LT(Peak(std::vector<float>(left.begin() + SR / 10 + 10, left.end())), 1e-6f) << "played once";
  EXPECT_TRUE(m.IsVoiceDone(3, 7));
  EXPECT_EQ(m.framesRendered(), std::uint64_t(SR / 5));
}

TEST(MixerTest, PitchTwoPlaysAnOctaveUpInHalfTheTime) {
  SampleBuffer tone = Sine(441, 0.2f);
  Mixer m(SR);
  m.Push(Play(0, 1, tone, false, 1, 0, 2.0f));
  std::vector<float> left = Channel(Mix(m, SR / 4), 0);
  // Measured over the first 0.1 s only, which is all that 0.2 s of tone fills at double speed.
  EXPECT_NEAR(ZeroCrossingHz(left, SR, 0, SR / 10), 882.0f, 15.0f);
  EXPECT_LT(Rms(left, SR / 10 + 100, SR / 4), 1e-6f);
}

TEST(MixerTest, LoopsKeepPlayingUntilStoppedAndStopFadesOut) {
  SampleBuffer tone = Sine(441, 0.05f);
  Mixer m(SR);
  m.Push(Play(1, 2, tone, true));
  // Half a second is ten times round the 0.05 s buffer.
  std::vector<float> early = Channel(Mix(m, SR / 2), 0);
  EXPECT_GT(Rms(early, SR / 4, SR / 2), 0.2f) << "still going long after the buffer's end";
  MixerCommand stop;
  stop.type = MixerCommand::Type::stop;
  stop.voice = 1;
  stop.generation = 2;
  // 0.05 s is 2205 frames: the first 441 are still well audible, and from 4410 on there must be
  // silence.
  stop.ramp = 0.05f;
  m.Push(stop);
  std::vector<float> tail = Channel(Mix(m, SR / 5), 0);
  EXPECT_GT(Rms(tail, 0, SR / 100), 0.05f) << "fades rather than cuts";
  EXPECT_LT(Rms(tail, SR / 10, SR / 5), 1e-6f);
  EXPECT_TRUE(m.IsVoiceDone(1, 2));
}

TEST(MixerTest, StaleCommandsForAReusedVoiceAreIgnored) {
  SampleBuffer tone = Sine(441, 1.0f);
  Mixer m(SR);
  m.Push(Play(0, 1, tone, true));
  m.Push(Play(0, 2, tone, true));  // the slot was given to a new sound
  MixerCommand stopOld;
  stopOld.type = MixerCommand::Type::stop;
  stopOld.voice = 0;
  stopOld.generation = 1;
  stopOld.ramp = 0;
  // Slot 0 now belongs to generation 2, so a stop for generation 1 must not touch it.
  m.Push(stopOld);
  EXPECT_GT(Rms(Channel(Mix(m, SR / 10), 0)), 0.2f);
  EXPECT_FALSE(m.IsVoiceDone(0, 2));
}

TEST(MixerTest, BusGainAndLowpassShapeTheirBusOnly) {
  SampleBuffer high = Sine(5000, 1.0f, 0.3f);
  Mixer m(SR);
  MixerCommand music = Play(0, 1, high, true);
  music.bus = 1;
  m.Push(music);
  m.Push(Play(1, 2, high, true));  // effects bus
  MixerCommand bus;
  bus.type = MixerCommand::Type::bus;
  bus.bus = 0;
  bus.gain = 0;
  bus.ramp = 0;
  m.Push(bus);  // effects silenced
  float open = Rms(Channel(Mix(m, SR / 5), 0), SR / 10);
  // The same command is reused, so the gain has to go back to 1 or the music bus would be silenced
  // too.
  bus.bus = 1;
  bus.gain = 1;
  bus.lowpass = 500;
  m.Push(bus);
  float muffled = Rms(Channel(Mix(m, SR / 5), 0), SR / 10);
  // Amplitude 0.3, times 0.7071 for centre pan, divided by the square root of 2 for the RMS of a
  // sine: about 0.15.
  EXPECT_NEAR(open, 0.3f * 0.7071f / std::sqrt(2.0f), 0.01f) << "only the music bus is heard";
  EXPECT_LT(muffled, open * 0.15f);
}

TEST(MixerTest, ManyLoudVoicesNeverClip) {
  SampleBuffer tone = Sine(220, 0.5f, 0.9f);
  Mixer m(SR);
  for (int v = 0; v < Mixer::MAX_VOICES; ++v) m.Push(Play(v, 1, tone));
  std::vector<float> out = Mix(m, SR / 4);
  EXPECT_LE(Peak(out), 1.0f);
  // One centred voice peaks near 0.9 * 0.7071 = 0.64, so passing 0.9 shows that the voices do add
  // up and are held below 1 only at the top.
  EXPECT_GT(Peak(out), 0.9f);
}

}  // namespace
