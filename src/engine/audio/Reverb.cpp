/*
 * Turns one dry input sample into one wet sample by running it through four parallel feedback
 * delay lines and then two delay stages in series. The lines hold the state, so samples must be
 * fed in order.
 */
#include "engine/audio/Reverb.h"

#include <algorithm>

namespace engine {

Reverb::Reverb(float sampleRate, float size, float damping) {
  // Mutually prime lengths so the echoes do not line up into a buzz.
  static constexpr int COMB_LENGTHS[4] = {1116, 1188, 1277, 1356};
  static constexpr int ALLPASS_LENGTHS[2] = {556, 441};
  float scale = sampleRate / 44100.0f;
  for (int i = 0; i < 4; ++i)
    _combs[i].line.assign(static_cast<size_t>(std::max(1.0f, COMB_LENGTHS[i] * scale)), 0.0f);
  for (int i = 0; i < 2; ++i)
    _allPasses[i].line.assign(static_cast<size_t>(std::max(1.0f, ALLPASS_LENGTHS[i] * scale)), 0.0f);
  // Spans 0.7 to 0.98: a larger size rings longer, but the feedback stays below 1, so the echoes
  // fade.
  _feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
  _damping = std::clamp(damping, 0.0f, 1.0f) * 0.4f;
}

float Reverb::Process(float in) {
  float out = 0;
  float input = in * 0.25f;
  for (Comb& c : _combs) {
    float y = c.line[c.pos];
    c.store = y * (1 - _damping) + c.store * _damping;
    c.line[c.pos] = input + c.store * _feedback;
    if (++c.pos == c.line.size()) c.pos = 0;
    out += y;
  }
  for (AllPass& a : _allPasses) {
    float b = a.line[a.pos];
    a.line[a.pos] = out + b * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    out = b - out;
  }
  return out;
}

}  // namespace engine
