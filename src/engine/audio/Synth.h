#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioRandom.h"
#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthPatch.h"

namespace engine {

// Our small synthesiser: oscillators, noise, FM, envelopes, pitch and filter sweeps, formant
// voices, note sequences, echo and a little reverb. Everything is rendered ahead of playback.
class Synth {
 public:
  static SampleBuffer Render(const SynthPatch& patch, int sampleRate, std::uint32_t seed = 1);
  // Adds one layer into `out` (mono, `out.size()` frames) starting at `offset` frames.
  static void RenderLayer(const SynthLayer& layer, std::vector<float>& out, size_t offset, int sampleRate,
                          AudioRandom& random);
  static void ApplyReverb(std::vector<float>& samples, int channels, int sampleRate, float mix, float size,
                          float damping);
  static float MidiToHz(float midi);
};

}  // namespace engine
