#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// Rendered sound: interleaved float samples in [-1, 1]. Immutable once handed to the mixer.
struct SampleBuffer {
  std::vector<float> samples;
  int channels = 1;
  int sampleRate = 44100;

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float seconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
  float Peak() const;
};

}  // namespace engine
