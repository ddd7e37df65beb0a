/*
 * Checks the WAV writer and decoder together through a temporary file, and the decoder alone on
 * byte images built in memory. Header makes those images for the different sample formats and for
 * the files that must be refused. Decoded samples are compared as floats, and refusals by their
 * exact error text.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/TempDir.h"

using namespace engine;

namespace {

// Numbers are pushed low byte first, as RIFF wants. The size after "RIFF" leaves out the first
// eight bytes, so it is 36 plus the data: three data bytes give 39 in a file of 47.
std::vector<std::uint8_t> Header(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
  auto put16 = [&](std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF"); put32(36 + std::uint32_t(data.size())); tag("WAVE");
  tag("fmt "); put32(16); put16(std::uint16_t(format)); put16(std::uint16_t(channels)); put32(std::uint32_t(rate));
  put32(std::uint32_t(rate * channels * bits / 8)); put16(std::uint16_t(channels * bits / 8)); put16(std::uint16_t(bits));
  tag("data"); put32(std::uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(WavFileTest, WrittenFilesReadBackAsTheSameSound) {
  TempDir dir;
  SampleBuffer b;
  b.channels = 2;
  b.sampleRate = 22050;
  // The samples are interleaved, 500 frames of two. Odd ones, the second channel, have their sign
  // flipped, so swapped channels would not pass.
  for (int i = 0; i < 1000; ++i) b.samples.push_back(std::sin(i * 0.05f) * (i % 2 ? -0.5f : 0.5f));
  ASSERT_TRUE(WavFile::Write(dir.path() / "x.wav", b));
  std::string bytes = dir.Read("x.wav");
  std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
  SampleBuffer back;
  std::string error;
  ASSERT_TRUE(WavFile::Decode(raw, back, error)) << error;
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.sampleRate, 22050);
  ASSERT_EQ(back.samples.size(), b.samples.size());
  // The tolerance is about two steps of 1/32768, enough for rounding to 16 bits.
  for (size_t i = 0; i < b.samples.size(); ++i) EXPECT_NEAR(back.samples[i], b.samples[i], 1.0f / 16000);
}

TEST(WavFileTest, ReadsEightTwentyFourBitAndFloatSamples) {
  SampleBuffer b;
  std::string error;
  // Eight-bit samples are unsigned around 128, so 0 becomes (0 - 128) / 128 = -1.
  ASSERT_TRUE(WavFile::Decode(Header(1, 1, 8000, 8, {0, 128, 255}), b, error)) << error;
  EXPECT_FLOAT_EQ(b.samples[0], -1.0f);
  EXPECT_FLOAT_EQ(b.samples[1], 0.0f);
  // Low byte first these bytes are 0x400000, which is half of 2^23.
  ASSERT_TRUE(WavFile::Decode(Header(1, 1, 8000, 24, {0x00, 0x00, 0x40}), b, error)) << error;
  EXPECT_FLOAT_EQ(b.samples[0], 0.5f);
  float half = -0.25f;
  std::uint8_t f[4];
  std::memcpy(f, &half, 4);
  ASSERT_TRUE(WavFile::Decode(Header(3, 1, 8000, 32, {f[0], f[1], f[2], f[3]}), b, error)) << error;
  EXPECT_FLOAT_EQ(b.samples[0], -0.25f);
}

TEST(WavFileTest, RejectsWhatIsNotAWavFile) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  std::vector<std::uint8_t> noData = Header(1, 1, 8000, 16, {});
  // 12 bytes of RIFF header and 24 of format chunk remain.
  noData.resize(36);  // cut before the data chunk
  const Case cases[] = {
      {{'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE file"},
      {noData, "no data chunk"},
      {Header(2, 1, 8000, 4, {1, 2}), "unsupported sample format"},
  };
  for (const Case& c : cases) {
    SampleBuffer b;
    std::string error;
    EXPECT_FALSE(WavFile::Decode(c.bytes, b, error));
    EXPECT_EQ(error, c.why);
  }
}

}  // namespace
