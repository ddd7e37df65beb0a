#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SampleBuffer.h"

namespace engine {

// RIFF/WAVE reading (PCM 8/16/24/32 bit and 32-bit float, any channel count) and 16-bit writing.
class WavFile {
 public:
  // False with `error` set when the bytes are not a WAV file we can read.
  static bool Decode(const std::vector<std::uint8_t>& bytes, SampleBuffer& out, std::string& error);
  static std::vector<std::uint8_t> Encode(const SampleBuffer& buffer);
  static bool Write(const std::filesystem::path& path, const SampleBuffer& buffer, std::string* error = nullptr);
};

}  // namespace engine
