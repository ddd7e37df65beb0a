#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

// Small measurements on rendered sound, so tests can say what they hear.
namespace signal_measures {

inline float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX, size_t stride = 1) {
  to = std::min(to, s.size());
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < to; i += stride, ++n) sum += double(s[i]) * s[i];
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

inline float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Frequency from upward zero crossings over [from, to) of a mono signal.
inline float ZeroCrossingHz(const std::vector<float>& s, int sampleRate, size_t from = 0, size_t to = SIZE_MAX,
                            size_t stride = 1) {
  to = std::min(to, s.size());
  int crossings = 0;
  for (size_t i = from + stride; i < to; i += stride)
    if (s[i - stride] < 0 && s[i] >= 0) ++crossings;
  float seconds = float((to - from) / stride) / sampleRate;
  return seconds > 0 ? crossings / seconds : 0;
}

// Share of the signal's energy in its first difference: higher means brighter.
inline float Brightness(const std::vector<float>& s, size_t stride = 1) {
  double e = 0, d = 0;
  for (size_t i = stride; i < s.size(); i += stride) {
    e += double(s[i]) * s[i];
    double diff = s[i] - s[i - stride];
    d += diff * diff;
  }
  return e > 0 ? static_cast<float>(d / e) : 0.0f;
}

// Energy of one frequency (Goertzel), normalised by length.
inline float ToneEnergy(const std::vector<float>& s, float hz, int sampleRate) {
  double w = 2 * 3.14159265358979 * hz / sampleRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (float v : s) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return s.empty() ? 0.0f : static_cast<float>(power / (double(s.size()) * s.size()));
}

// One channel of an interleaved stereo buffer.
inline std::vector<float> Channel(const std::vector<float>& interleaved, int channel) {
  std::vector<float> out;
  for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
  return out;
}

}  // namespace signal_measures
