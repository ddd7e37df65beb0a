/*
 * Renders the test bank to WAV files in a temporary directory, then reads the files and their
 * index back to check names, decoding and level. A second test checks how a failure to write is
 * reported.
 */
#include "engine/audio/SoundBankRenderer.h"

#include <gtest/gtest.h>

#include "SignalMeasures.h"
#include "TestBank.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(SoundBankRendererTest, WritesEveryPlayedSoundAndTuneWithAnIndex) {
  TempDir dir;
  auto bank = SoundBank::Parse(TEST_BANK);
  int written = RenderSoundBankToWav(*bank, dir.path() / "out");
  // ping, hit (two cases), hum_start, late, and the two tunes.
  const char* const files[] = {"ping.wav", "hit-soft.wav", "hit-hard.wav", "hum_start.wav", "late.wav",
                               "music-alpha.wav", "music-beta.wav"};
  // The return value counts the WAV files only; index.txt is not included.
  EXPECT_EQ(written, 7);
  std::string index = dir.Read("out/index.txt");
  for (const char* f : files) {
    EXPECT_NE(index.find(f), std::string::npos) << f;
    std::string bytes = dir.Read(std::string("out/") + f);
    SampleBuffer b;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), b, error)) << f << ": " << error;
    EXPECT_GT(b.Peak(), 0.05f) << f;
    // Staying below 1 leaves no sample at full scale, where clipping would show.
    EXPECT_LT(b.Peak(), 1.0f) << f;
  }
  EXPECT_NE(index.find("[loop]"), std::string::npos);
}

TEST(SoundBankRendererTest, AnUnwritableDirectoryFails) {
  TempDir dir;
  // A plain file stands where a parent directory is needed, so creating the path fails whatever
  // the user's permissions.
  dir.Write("file", "x");
  LogCapture log;
  auto bank = SoundBank::Parse(TEST_BANK);
  EXPECT_EQ(RenderSoundBankToWav(*bank, dir.path() / "file" / "sub"), -1);
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
}

}  // namespace
