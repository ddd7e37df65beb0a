/*
 * Turns a patch into finished samples. Synth::Render draws the layers one after another into a
 * mono scratch buffer, pans that into the output, then runs echo, reverb, the loop fold or tail
 * trim, and peak scaling, in that order. The layer renderers add to the buffer they get, so it
 * must be zeroed or meant to be mixed into. One AudioRandom, seeded once per Render, passes
 * through the layers in turn, so reordering layers or adding a draw shifts the noise and start
 * phases of what follows.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Biquad.h"
#include "engine/audio/Reverb.h"

namespace engine {

namespace {

constexpr float TWO_PI = 6.28318530717958647692f;
constexpr int FILTER_UPDATE = 16;  // samples between filter retunes

// Removes the step of a naive saw or square at its wrap, so high notes do not fizz.
float PolyBlep(float t, float dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    // Runs from -1 at the wrap to 0 one step later; the branch below runs from 0 to 1 just before
    // it. A saw at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0;
}

float Oscillator(Waveform wave, float phase, float dt, float pulseWidth) {
  switch (wave) {
    case Waveform::sine: return std::sin(TWO_PI * phase);
    case Waveform::triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Waveform::saw: return (2.0f * phase - 1.0f) - PolyBlep(phase, dt);
    case Waveform::square:
    case Waveform::pulse: {
      float pw = wave == Waveform::square ? 0.5f : pulseWidth;
      float v = phase < pw ? 1.0f : -1.0f;
      // A pulse jumps twice per cycle: up at phase 0, corrected here, and down at pw. Shifting the
      // phase by pw moves the second jump to 0 so that PolyBlep can serve it too, with the
      // opposite sign.
      v += PolyBlep(phase, dt);
      float shifted = phase - pw;
      if (shifted < 0) shifted += 1.0f;
      v -= PolyBlep(shifted, dt);
      return v * 0.8f;
    }
  }
  return 0;
}

// Attack, decay to sustain, release into the layer's end; never a click at either end.
struct EnvelopeState {
  SynthEnvelope env;
  float duration;
  float releaseStart;
  // Negative means not captured yet. At fills it on the first sample of the release, so the fade
  // goes on from the level reached by then.
  float releaseLevel = -1;

  EnvelopeState(const SynthEnvelope& e, float dur) : env(e), duration(dur) {
    env.attack = std::max(env.attack, 0.0015f);
    env.release = std::clamp(env.release, 0.004f, std::max(0.004f, dur));
    releaseStart = std::max(0.0f, dur - env.release);
  }
  float Held(float t) const {
    if (t < env.attack) return t / env.attack;
    float d = t - env.attack;
    // The gap between full level and sustain shrinks by e^-4 over one decay time: with sustain 0.5
    // the level is then about 0.509. decay must not be zero, and the parser refuses values below
    // 0.001.
    return env.sustain + (1.0f - env.sustain) * std::exp(-4.0f * d / env.decay);
  }
  float At(float t) {
    if (t >= duration) return 0;
    if (t < releaseStart) return Held(t);
    if (releaseLevel < 0) releaseLevel = Held(releaseStart);
    float u = (t - releaseStart) / env.release;
    return releaseLevel * std::exp(-4.0f * u) * (1.0f - u);
  }
};

class NoiseSource {
 public:
  explicit NoiseSource(NoiseColor color) : _color(color) {}
  float Next(AudioRandom& r) {
    float w = r.Bipolar();
    switch (_color) {
      case NoiseColor::white: return w;
      case NoiseColor::pink: {
        _b0 = 0.99765f * _b0 + w * 0.0990460f;
        _b1 = 0.96300f * _b1 + w * 0.2965164f;
        _b2 = 0.57000f * _b2 + w * 1.0526913f;
        return (_b0 + _b1 + _b2 + w * 0.1848f) * 0.22f;
      }
      case NoiseColor::brown: {
        _b0 = (_b0 + 0.02f * w) / 1.02f;
        return _b0 * 3.5f;
      }
    }
    return w;
  }

 private:
  NoiseColor _color;
  float _b0 = 0, _b1 = 0, _b2 = 0;
};

void RenderTone(const SynthLayer& layer, std::vector<float>& out, size_t offset, int sr, AudioRandom& random) {
  size_t frames = static_cast<size_t>(layer.duration * sr);
  if (offset >= out.size()) return;
  frames = std::min(frames, out.size() - offset);
  EnvelopeState env(layer.envelope, layer.duration);
  Biquad filter;
  NoiseSource noise(layer.noise);
  bool isNoise = layer.kind == SynthLayer::Kind::noise;
  bool hasFilter = layer.filter.type != FilterType::none && !layer.filter.cutoff.empty();
  // Both phases are drawn even for noise or undetuned layers, so those settings do not shift the
  // random sequence at this point.
  float phase = random.Value(), phase2 = random.Value(), modPhase = 0;
  float detuneRatio = std::pow(2.0f, layer.detune / 1200.0f);
  for (size_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / sr;
    if (hasFilter && i % FILTER_UPDATE == 0)
      filter.Set(layer.filter.type, layer.filter.cutoff.At(t, true), layer.filter.q, static_cast<float>(sr));
    float s;
    if (isNoise) {
      s = noise.Next(random);
    } else {
      float f = layer.frequency.At(t, true);
      if (layer.vibratoRate > 0 && layer.vibratoDepth != 0) {
        // Vibrato depth is in semitones and grows from zero over the first 80 ms. A depth of 12
        // would swing the pitch an octave up and down.
        float fadeIn = std::min(1.0f, t / 0.08f);
        f *= std::pow(2.0f, layer.vibratoDepth * fadeIn * std::sin(TWO_PI * layer.vibratoRate * t) / 12.0f);
      }
      float dt = f / sr;
      float p = phase;
      if (layer.fmRatio > 0) {
        // The modulator shifts a copy of the phase, not the running phase, so the base pitch does
        // not drift. fmIndex is in radians, hence the division by TWO_PI, and the result is
        // wrapped again because Oscillator expects 0 to 1.
        modPhase += dt * layer.fmRatio;
        modPhase -= std::floor(modPhase);
        p += layer.fmIndex.At(t) * std::sin(TWO_PI * modPhase) / TWO_PI;
        p -= std::floor(p);
      }
      s = Oscillator(layer.wave, p, dt, layer.pulseWidth);
      phase += dt;
      phase -= std::floor(phase);
      if (layer.detune != 0) {
        float dt2 = dt * detuneRatio;
        s = 0.5f * (s + Oscillator(layer.wave, phase2, dt2, layer.pulseWidth));
        phase2 += dt2;
        phase2 -= std::floor(phase2);
      }
    }
    if (hasFilter) s = filter.Process(s);
    float e = env.At(t);
    if (layer.tremoloRate > 0)
      e *= 1.0f - layer.tremoloDepth * (0.5f + 0.5f * std::sin(TWO_PI * layer.tremoloRate * t));
    out[offset + i] += s * e * layer.gain;
  }
}

struct Formants {
  float f[3];
};

// Centre frequencies in Hz for the three bandpass filters. A name not listed gets the last row, so
// a new vowel must be added here as well as in the parser's list.
Formants VowelFormants(const std::string& v) {
  if (v == "a") return {{730, 1090, 2440}};
  if (v == "e") return {{530, 1840, 2480}};
  if (v == "i") return {{300, 2290, 3010}};
  if (v == "o") return {{570, 840, 2410}};
  if (v == "u") return {{320, 870, 2240}};
  return {{640, 1190, 2390}};  // "uh"
}

Formants Lerp(const Formants& a, const Formants& b, float u) {
  Formants r;
  for (int k = 0; k < 3; ++k) r.f[k] = a.f[k] + (b.f[k] - a.f[k]) * u;
  return r;
}

float SmoothStep(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

// A glottal buzz through three formant filters: small cartoon voices.
void RenderSyllable(const SynthLayer& layer, const SynthSyllable& syl, std::vector<float>& out, size_t offset, int sr,
                    AudioRandom& random) {
  // SynthLayer::End adds the same 0.05 s when it works out the buffer length, so the two must
  // change together or the fade gets cut.
  constexpr float TAIL = 0.05f;
  float length = syl.duration + TAIL;
  size_t frames = static_cast<size_t>(length * sr);
  if (offset >= out.size()) return;
  frames = std::min(frames, out.size() - offset);

  Formants vowelStart = VowelFormants(syl.vowel);
  Formants vowelEnd = VowelFormants(syl.endVowel.empty() ? syl.vowel : syl.endVowel);
  Formants onsetFormants = vowelStart;
  float onsetTime = 0;
  if (syl.onset == "m" || syl.onset == "n") {
    onsetFormants = {{280, syl.onset == "m" ? 1000.0f : 1700.0f, 2300}};
    onsetTime = 0.07f;
  } else if (syl.onset == "w") {
    onsetFormants = VowelFormants("u");
    onsetTime = 0.08f;
  } else if (syl.onset == "y") {
    onsetFormants = VowelFormants("i");
    onsetTime = 0.08f;
  } else if (syl.onset == "b" || syl.onset == "g") {
    onsetFormants = {{250, syl.onset == "b" ? 800.0f : 1900.0f, 2200}};
    onsetTime = 0.03f;
  } else if (syl.onset == "h") {
    onsetTime = 0.06f;
  }
  float gap = (syl.onset == "b" || syl.onset == "g") ? 0.018f : 0.0f;

  Biquad bands[3];
  static constexpr float BAND_GAINS[3] = {1.0f, 0.7f, 0.35f};
  static constexpr float BANDWIDTHS[3] = {90.0f, 120.0f, 170.0f};
  float phase = 0;
  float jitter = 0;
  float vibRate = layer.vibratoRate > 0 ? layer.vibratoRate : 5.5f;
  float vibDepth = layer.vibratoRate > 0 ? layer.vibratoDepth : 0.22f;
  for (size_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / sr;
    if (i % FILTER_UPDATE == 0) {
      // The vowel glide starts when the onset ends; until then u is negative and SmoothStep clamps
      // it to 0, giving vowelStart. The floor of 0.02 avoids a zero or negative divisor when the
      // syllable is shorter than its onset.
      Formants fm = Lerp(vowelStart, vowelEnd, SmoothStep((t - onsetTime) / std::max(0.02f, syl.duration - onsetTime)));
      if (onsetTime > 0 && t < onsetTime) fm = Lerp(onsetFormants, fm, SmoothStep(t / onsetTime));
      for (int k = 0; k < 3; ++k) {
        float f = fm.f[k] * layer.formantScale;
        float bw = BANDWIDTHS[k] * layer.formantScale;
        bands[k].Set(FilterType::bandpass, f, f / bw, static_cast<float>(sr));
      }
      jitter += (random.Bipolar() * 0.004f - jitter) * 0.3f;
    }
    float tp = std::min(t, syl.duration);
    float f0 = syl.pitch.At(tp, true) * (1.0f + jitter);
    f0 *= std::pow(2.0f, vibDepth * std::min(1.0f, t / 0.1f) * std::sin(TWO_PI * vibRate * t) / 12.0f);
    if (syl.growl > 0) f0 *= 1.0f + 0.04f * syl.growl * std::sin(TWO_PI * 31.0f * t);
    float dt = f0 / sr;
    float buzz = (2.0f * phase - 1.0f) - PolyBlep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    // Drawn for each sample even when breath is 0, so changing breath does not shift the random
    // sequence for later syllables and layers.
    float noise = random.Bipolar();
    float voiced = 1.0f;
    if (syl.onset == "h" && t < onsetTime) voiced = SmoothStep(t / onsetTime);
    // During an "h" the buzz fades in as extra noise fades out: at t = 0 voiced is 0, leaving pure
    // noise at breath + 0.8.
    float source = buzz * 0.7f * voiced + noise * (layer.breath + (1.0f - voiced) * 0.8f);
    if (syl.onset == "g" && t > gap && t < gap + 0.012f) source += noise * 1.5f;
    float s = 0;
    for (int k = 0; k < 3; ++k) s += bands[k].Process(source) * BAND_GAINS[k];

    // Syllable envelope: a soft rise, a held body, a short fade after its duration.
    float amp;
    float attack = gap > 0 ? 0.004f : 0.014f;
    if (t < gap) amp = 0;
    else if (t < gap + attack) amp = (t - gap) / attack;
    else if (t < syl.duration) amp = 1;
    else amp = std::max(0.0f, 1.0f - (t - syl.duration) / TAIL);
    if ((syl.onset == "m" || syl.onset == "n") && t < onsetTime) amp *= 0.45f + 0.55f * SmoothStep(t / onsetTime);
    if (syl.growl > 0) amp *= 1.0f - 0.5f * syl.growl * (0.5f + 0.5f * std::sin(TWO_PI * 31.0f * t));
    out[offset + i] += s * amp * syl.gain * layer.gain * 2.5f;
  }
}

void RenderNotes(const SynthLayer& layer, std::vector<float>& out, size_t offset, int sr, AudioRandom& random) {
  if (!layer.instrument) return;
  for (const SynthNote& note : layer.notes) {
    SynthLayer voice = *layer.instrument;
    float hz = Synth::MidiToHz(note.midi + layer.transpose);
    // The instrument's own pitch curve is written against A4 and follows the note.
    for (auto& p : voice.frequency.points) p.second *= hz / 440.0f;
    if (voice.frequency.empty()) voice.frequency = SynthCurve::Constant(hz);
    // Adding the release lets the note hold for its written length and fade afterwards: 0.5 s with
    // release 0.2 becomes 0.7 s, fading from 0.5. SynthLayer::End counts the same sum.
    voice.duration = note.duration + voice.envelope.release;
    voice.gain *= note.velocity * layer.gain;
    // RenderLayer would otherwise add the instrument's own delay to note.time, which
    // SynthLayer::End does not count.
    voice.delay = 0;
    Synth::RenderLayer(voice, out, offset + static_cast<size_t>(note.time * sr), sr, random);
  }
}

void ApplyEcho(std::vector<float>& s, int channels, int sr, const SynthEffects& fx) {
  // The samples are interleaved, so the delay is a whole number of frames times channels; a sample
  // then reads back from its own channel.
  size_t delay = static_cast<size_t>(fx.echoDelay * sr) * static_cast<size_t>(channels);
  if (delay == 0 || fx.echoMix <= 0) return;
  std::vector<float> wet(s.size(), 0.0f);
  // Reading back wet makes repeats of repeats. With feedback 0.5 the first has 0.85 of the level
  // and the second 0.85 * 0.85 * 0.5, about 0.36, before echoMix.
  for (size_t i = delay; i < s.size(); ++i) wet[i] = (s[i - delay] + wet[i - delay] * fx.echoFeedback) * 0.85f;
  for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * fx.echoMix;
}

}  // namespace

float Synth::MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void Synth::RenderLayer(const SynthLayer& layer, std::vector<float>& out, size_t offset, int sampleRate,
                        AudioRandom& random) {
  offset += static_cast<size_t>(layer.delay * sampleRate);
  switch (layer.kind) {
    case SynthLayer::Kind::tone:
    case SynthLayer::Kind::noise: RenderTone(layer, out, offset, sampleRate, random); break;
    case SynthLayer::Kind::voice:
      for (const SynthSyllable& syl : layer.syllables)
        RenderSyllable(layer, syl, out, offset + static_cast<size_t>(syl.start * sampleRate), sampleRate, random);
      break;
    case SynthLayer::Kind::notes: RenderNotes(layer, out, offset, sampleRate, random); break;
  }
}

void Synth::ApplyReverb(std::vector<float>& samples, int channels, int sampleRate, float mix, float size,
                        float damping) {
  if (mix <= 0 || channels <= 0) return;
  size_t frames = samples.size() / static_cast<size_t>(channels);
  for (int c = 0; c < channels; ++c) {
    // Slightly different rooms per side widen a stereo sound.
    Reverb room(static_cast<float>(sampleRate) * (1.0f + 0.013f * c), size, damping);
    for (size_t i = 0; i < frames; ++i) {
      float& s = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      s += room.Process(s) * mix;
    }
  }
}

// Expects 1 or 2 channels: anything other than 1 takes the stereo path, which writes two samples
// per frame.
SampleBuffer Synth::Render(const SynthPatch& patch, int sampleRate, std::uint32_t seed) {
  AudioRandom random(seed);
  SampleBuffer buffer;
  buffer.channels = patch.channels;
  buffer.sampleRate = sampleRate;
  float body = patch.length > 0 ? patch.length : patch.LayersEnd();
  float crossfade = patch.loop ? std::min(patch.loopCrossfade, body * 0.5f) : 0.0f;
  float tail = 0;
  if (!patch.loop) {
    if (patch.effects.reverbMix > 0) tail += 0.4f + 1.4f * patch.effects.reverbSize;
    // Room for the repeats grows with feedback and stops at 8 delays: feedback 0.5 gives 1 + 3 /
    // 0.5 = 7 delays. The floor of 0.05 keeps the divisor above zero.
    if (patch.effects.echoMix > 0 && patch.effects.echoDelay > 0)
      tail += patch.effects.echoDelay * std::min(8.0f, 1.0f + 3.0f / std::max(0.05f, 1.0f - patch.effects.echoFeedback));
  }
  size_t frames = static_cast<size_t>((body + crossfade + tail) * sampleRate) + 1;

  // Layers are rendered mono and panned into the output.
  std::vector<float> layerBuffer;
  buffer.samples.assign(frames * static_cast<size_t>(patch.channels), 0.0f);
  for (const SynthLayer& layer : patch.layers) {
    // Cleared for every layer, since the renderers add and would otherwise repeat the earlier
    // layers.
    layerBuffer.assign(frames, 0.0f);
    RenderLayer(layer, layerBuffer, 0, sampleRate, random);
    if (patch.channels == 1) {
      for (size_t i = 0; i < frames; ++i) buffer.samples[i] += layerBuffer[i];
    } else {
      // Equal-power panning: pan -1 to 1 maps to 0 to 90 degrees. The centre gives 0.707 * 1.414 =
      // 1 on both sides, and a hard side gives 1.414 and 0.
      float angle = (layer.pan + 1.0f) * 0.25f * 3.14159265f;
      float gl = std::cos(angle) * 1.41421356f, gr = std::sin(angle) * 1.41421356f;
      for (size_t i = 0; i < frames; ++i) {
        buffer.samples[2 * i] += layerBuffer[i] * gl;
        buffer.samples[2 * i + 1] += layerBuffer[i] * gr;
      }
    }
  }
  // Echo goes first so that the repeats get reverb too. Both must precede the trim below, which
  // looks for where the ringing dies away.
  ApplyEcho(buffer.samples, patch.channels, sampleRate, patch.effects);
  ApplyReverb(buffer.samples, patch.channels, sampleRate, patch.effects.reverbMix, patch.effects.reverbSize,
              patch.effects.reverbDamping);

  size_t ch = static_cast<size_t>(patch.channels);
  if (patch.loop) {
    // Fold the overlap back onto the head so the end runs seamlessly into the start.
    size_t loopFrames = static_cast<size_t>(body * sampleRate);
    size_t fade = static_cast<size_t>(crossfade * sampleRate);
    for (size_t i = 0; i < fade; ++i) {
      // At i = 0 the head is replaced by the frame right after the loop's end, which makes the
      // jump back continuous. The square roots keep the summed power steady; halfway, both gains
      // are 0.707.
      float u = static_cast<float>(i) / static_cast<float>(fade);
      float in = std::sqrt(u), outGain = std::sqrt(1.0f - u);
      for (size_t c = 0; c < ch; ++c) {
        float& head = buffer.samples[i * ch + c];
        head = head * in + buffer.samples[(loopFrames + i) * ch + c] * outGain;
      }
    }
    buffer.samples.resize(loopFrames * ch);
  } else {
    // Drop the silent tail, then fade the last few milliseconds so nothing clicks.
    size_t last = buffer.samples.size();
    while (last > 0 && std::fabs(buffer.samples[last - 1]) < 0.0003f) --last;
    // Rounds down to whole frames, so a stereo pair is not split, then keeps 10 ms more. A silent
    // buffer leaves last at 0 and still keeps up to 10 ms.
    size_t keep = std::min(buffer.samples.size(), (last / ch + static_cast<size_t>(0.01f * sampleRate)) * ch);
    buffer.samples.resize(keep);
    size_t fade = std::min(buffer.frames(), static_cast<size_t>(0.005f * sampleRate));
    size_t n = buffer.frames();
    for (size_t i = 0; i < fade; ++i)
      for (size_t c = 0; c < ch; ++c)
        buffer.samples[(n - 1 - i) * ch + c] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  // Comes last so that effects, folding and fades are measured too. A patch peak of 0 keeps the
  // level as mixed, and near-silence is left alone rather than divided by almost zero.
  if (patch.peak > 0) {
    float peak = buffer.Peak();
    if (peak > 1e-6f) {
      float g = patch.peak / peak;
      for (float& s : buffer.samples) s *= g;
    }
  }
  return buffer;
}

}  // namespace engine
