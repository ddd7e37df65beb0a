#pragma once
#include <filesystem>
#include <memory>

namespace engine {

class SoundBank;

// Renders every event of the sound bank that plays something (one file per switch case) and every
// tune to WAV files in `outDir`, with an index.txt, so a person can listen to the whole bank.
// Returns the number of files written, or -1 when the bank cannot be read or the directory not
// written.
int RenderSoundBankToWav(const std::filesystem::path& outDir);
int RenderSoundBankToWav(const SoundBank& bank, const std::filesystem::path& outDir);

}  // namespace engine
