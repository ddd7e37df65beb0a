/*
 * Two small filters that work on a stream one sample at a time. Set turns a cutoff into
 * coefficients, and Process carries the signal through state kept in the object, so each channel
 * needs its own instance. Set leaves that state alone, which lets a cutoff glide during playback
 * without restarting the filter; Clear resets it.
 */
#pragma once
#include <cmath>

namespace engine {

enum class FilterType { none, lowpass, highpass, bandpass };

// A second-order filter (the audio cookbook's forms), cheap enough to retune every few samples.
class Biquad {
 public:
  void Set(FilterType type, float cutoffHz, float q, float sampleRate) {
    _type = type;
    if (type == FilterType::none) return;
    float nyquist = sampleRate * 0.5f;
    // Keeps the cutoff below half the sample rate: at 44100 Hz the range is 10 to 20947.5 Hz.
    cutoffHz = std::fmin(std::fmax(cutoffHz, 10.0f), nyquist * 0.95f);
    q = std::fmax(q, 0.05f);
    double w = 2.0 * 3.14159265358979323846 * cutoffHz / sampleRate;
    double cw = std::cos(w), sw = std::sin(w), alpha = sw / (2.0 * q);
    double b0, b1, b2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
    switch (type) {
      case FilterType::lowpass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
      case FilterType::highpass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;  // band-pass, 0 dB peak
    }
    _b0 = static_cast<float>(b0 / a0);
    _b1 = static_cast<float>(b1 / a0);
    _b2 = static_cast<float>(b2 / a0);
    _a1 = static_cast<float>(a1 / a0);
    _a2 = static_cast<float>(a2 / a0);
  }
  float Process(float x) {
    if (_type == FilterType::none) return x;
    float y = _b0 * x + _z1;
    // _z1 takes the old _z2, so it must be updated first.
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return y;
  }
  void Clear() { _z1 = _z2 = 0; }

 private:
  FilterType _type = FilterType::none;
  float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  float _z1 = 0, _z2 = 0;
};

// One-pole low-pass for the mixer's bus muffling: no resonance, stable at any cutoff.
class OnePoleLowpass {
 public:
  void Set(float cutoffHz, float sampleRate) {
    float x = std::exp(-2.0f * 3.14159265f * std::fmin(cutoffHz, sampleRate * 0.49f) / sampleRate);
    // A cutoff of 0 gives _a = 0 and a frozen output; higher cutoffs bring _a nearer 1, where the
    // output follows the input.
    _a = 1.0f - x;
  }
  float Process(float in) {
    _y += _a * (in - _y);
    return _y;
  }
  void Clear() { _y = 0; }

 private:
  float _a = 1, _y = 0;
};

}  // namespace engine
