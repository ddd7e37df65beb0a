#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthPatch.h"

namespace engine {

// One part of a tune: which instrument of the bank plays it and how loud.
struct TunePart {
  std::string instrument;  // "" = the part is silent
  float gain = 1;
  float pan = 0;
  int octave = 0;
};

// How a world's tune is generated: key, mode, tempo, chords and the instruments. The notes come
// from a seeded composer, so the same description always gives the same tune.
struct TuneSpec {
  float tempo = 90;          // beats per minute
  int beatsPerBar = 4;       // 3 or 4
  float root = 60;           // midi note of the key
  std::vector<int> scale;    // semitone steps of the mode from the root
  int bars = 16;             // a multiple of 4
  std::uint32_t seed = 1;
  std::vector<int> progression;   // scale degrees (0-based), one chord per chordBars bars
  std::vector<int> bProgression;  // for the middle section; empty = progression
  int chordBars = 1;
  std::vector<int> melodyDegrees; // degrees the melody may rest on; empty = all
  float density = 0.5f;      // 0 calm .. 1 busy melody
  float swing = 0;           // 0 .. 0.3 of an eighth
  TunePart lead, arp, pad, bass;
  std::string drums;         // "" or "soft"
  float drumsGain = 0.5f;
  float peak = 0.6f;
  float reverbMix = 0.2f, reverbSize = 0.6f;

  float BarSeconds() const { return beatsPerBar * 60.0f / tempo; }
  float Seconds() const { return bars * BarSeconds(); }
};

struct ScoreNote {
  enum class Part { lead, arp, pad, bass, kick, shaker, tick };
  Part part;
  float time;       // seconds from the tune's start
  float midi;
  float duration;   // seconds
  float velocity;
};

class MusicGenerator {
 public:
  static bool ParseTune(const nlohmann::json& j, TuneSpec& spec, std::string& error);
  // The notes of one pass of the tune, sorted by time.
  static std::vector<ScoreNote> Compose(const TuneSpec& spec);
  // A seamless stereo loop of the tune.
  static SampleBuffer Render(const TuneSpec& spec, const std::map<std::string, SynthLayer>& instruments,
                             int sampleRate);
};

}  // namespace engine
