#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Biquad.h"

namespace engine {

// A value over a layer's time: one constant, or points (seconds, value) joined by straight lines
// (frequencies are joined geometrically, so a sweep sounds even).
struct SynthCurve {
  std::vector<std::pair<float, float>> points;

  static SynthCurve Constant(float v) { return SynthCurve{{{0.0f, v}}}; }
  bool empty() const { return points.empty(); }
  float At(float t, bool geometric = false) const;
  float Max() const;
};

enum class Waveform { sine, triangle, square, saw, pulse };
enum class NoiseColor { white, pink, brown };

struct SynthEnvelope {
  float attack = 0.003f;   // seconds, linear rise
  float decay = 0.1f;      // seconds to fall (exponentially) most of the way to sustain
  float sustain = 1.0f;    // level held until the release
  float release = 0.05f;   // seconds, at the end of the layer
};

struct SynthFilter {
  FilterType type = FilterType::none;
  SynthCurve cutoff;
  float q = 0.707f;
};

// One syllable of a little voice: an optional consonant onset, then a vowel (gliding to endVowel).
struct SynthSyllable {
  std::string onset;      // "", "m", "n", "h", "b", "w", "y", "g"
  std::string vowel = "a";
  std::string endVowel;   // "" = same as vowel
  float start = 0;
  float duration = 0.2f;
  SynthCurve pitch;       // Hz
  float gain = 1;
  float growl = 0;        // depth of a fast flutter (grumpy voices)
};

struct SynthNote {
  float time = 0;
  float midi = 60;
  float duration = 0.25f;
  float velocity = 1;
};

struct SynthLayer {
  enum class Kind { tone, noise, voice, notes };
  Kind kind = Kind::tone;
  float delay = 0;        // seconds after the sound starts
  float duration = 0.2f;  // seconds, release included
  float gain = 1;
  float pan = 0;          // -1 left .. 1 right (used when rendering stereo)

  Waveform wave = Waveform::sine;
  float pulseWidth = 0.5f;
  SynthCurve frequency;   // Hz
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  float fmRatio = 0;      // modulator frequency / carrier frequency; 0 = no FM
  SynthCurve fmIndex;
  float detune = 0;       // cents of a second, slightly detuned oscillator (0 = none)
  NoiseColor noise = NoiseColor::white;
  SynthEnvelope envelope;
  SynthFilter filter;

  std::vector<SynthSyllable> syllables;  // voice
  float formantScale = 1.3f;             // >1: smaller, cuter throat
  float breath = 0.06f;

  std::shared_ptr<SynthLayer> instrument;  // notes
  std::vector<SynthNote> notes;
  float transpose = 0;

  float End() const;
};

struct SynthEffects {
  float reverbMix = 0, reverbSize = 0.5f, reverbDamping = 0.5f;
  float echoDelay = 0, echoFeedback = 0, echoMix = 0;
};

// A synthesised sound of the sound bank.
struct SynthPatch {
  std::vector<SynthLayer> layers;
  float peak = 0.7f;       // the rendered sound is scaled to this peak (0: left as rendered)
  bool loop = false;
  float loopCrossfade = 0.08f;
  float length = 0;        // seconds; 0: as long as the layers (plus effect tails)
  SynthEffects effects;
  int channels = 1;

  float LayersEnd() const;
};

// Reads a patch from the bank's JSON; false with `error` naming the bad field.
bool ParseSynthPatch(const nlohmann::json& j, SynthPatch& patch, std::string& error);
bool ParseSynthLayer(const nlohmann::json& j, SynthLayer& layer, std::string& error);

}  // namespace engine
