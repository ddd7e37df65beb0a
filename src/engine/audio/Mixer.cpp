/*
 * Mixes the playing voices into stereo output, steered by queued commands. Render first drains the
 * queue through Apply, which sets targets and per-frame steps, then works in blocks: voices are
 * resampled and added to their bus, buses are filtered and summed, and the sum is limited. A voice
 * is identified by slot and generation; Finish publishes the generation so the game thread can see
 * that the voice has ended.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A mono source gets equal-power panning: centred, the angle is a quarter of pi and both gains are
// about 0.707, so loudness holds steady as the sound moves.
void PanGains(float pan, bool stereoSource, float& left, float& right) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  if (stereoSource) {
    // A stereo sound is balanced rather than panned, so centred it plays as recorded.
    left = pan <= 0 ? 1.0f : 1.0f - pan;
    right = pan >= 0 ? 1.0f : 1.0f + pan;
    return;
  }
  float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
  left = std::cos(angle);
  right = std::sin(angle);
}

// Leaves samples up to 0.85 untouched and bends the rest towards 1 with tanh, so 1.0 becomes about
// 0.964. The curve has slope 1 at the knee, which avoids an audible corner.
float SoftLimit(float x) {
  constexpr float KNEE = 0.85f;
  float a = std::fabs(x);
  if (a <= KNEE) return x;
  float y = KNEE + (1.0f - KNEE) * std::tanh((a - KNEE) / (1.0f - KNEE));
  return x < 0 ? -y : y;
}

}  // namespace

Mixer::Mixer(int sampleRate) : _sampleRate(sampleRate) {
  for (auto& g : _doneGeneration) g.store(0);
  // Render retunes a filter only when the cutoff differs from appliedCutoff, so the initial cutoff
  // has to be set here.
  for (Bus& b : _buses) {
    for (OnePoleLowpass* f : {&b.lowL, &b.lowR, &b.lowL2, &b.lowR2}) f->Set(b.cutoff, static_cast<float>(sampleRate));
  }
}

// Converts a ramp to whole frames, rounding down. Zero means the change takes effect at once, and
// callers must check for it before dividing.
int Mixer::Steps(float seconds) const { return std::max(0, static_cast<int>(seconds * static_cast<float>(_sampleRate))); }

void Mixer::Finish(Voice& v, int index) {
  v.active = false;
  v.buffer = nullptr;
  // Stored last, with release order: a game thread that sees this generation in IsVoiceDone also
  // knows the voice has let go of its buffer.
  _doneGeneration[static_cast<size_t>(index)].store(v.generation, std::memory_order_release);
}

void Mixer::Apply(const MixerCommand& c) {
  if (c.type == MixerCommand::Type::bus) {
    if (c.bus < 0 || c.bus >= BUS_COUNT) return;
    Bus& b = _buses[static_cast<size_t>(c.bus)];
    int steps = Steps(c.ramp);
    b.gainTarget = std::max(0.0f, c.gain);
    b.gainStep = steps > 0 ? (b.gainTarget - b.gain) / static_cast<float>(steps) : 0.0f;
    if (steps == 0) b.gain = b.gainTarget;
    b.cutoffTarget = std::clamp(c.lowpass, 40.0f, 20000.0f);
    // Per block, glide the cutoff geometrically over the ramp.
    float blocks = std::max(1.0f, c.ramp * static_cast<float>(_sampleRate) / BLOCK);
    // The cutoff is multiplied by this once per block. Going from 20000 to 1250 over 4 blocks
    // gives 0.5: 10000, 5000, 2500, 1250.
    b.cutoffRate = std::pow(b.cutoffTarget / std::max(1.0f, b.cutoff), 1.0f / blocks);
    if (c.ramp <= 0) b.cutoff = b.cutoffTarget;
    return;
  }
  if (c.type == MixerCommand::Type::stopAll) {
    for (int i = 0; i < MAX_VOICES; ++i) {
      Voice& v = _voices[static_cast<size_t>(i)];
      if (!v.active) continue;
      int steps = Steps(c.ramp);
      if (steps == 0) {
        Finish(v, i);
        continue;
      }
      v.stopping = true;
      v.gainTarget = 0;
      v.gainStep = -v.gain / static_cast<float>(steps);
    }
    return;
  }
  if (c.voice < 0 || c.voice >= MAX_VOICES) return;
  Voice& v = _voices[static_cast<size_t>(c.voice)];
  switch (c.type) {
    case MixerCommand::Type::play: {
      // The slot is being reused, so the old generation is reported done before it is overwritten.
      if (v.active) Finish(v, c.voice);
      // With nothing to play, the new generation is marked done straight away, so its owner does
      // not wait for it.
      if (!c.buffer || c.buffer->frames() == 0) {
        v.generation = c.generation;
        Finish(v, c.voice);
        return;
      }
      v = Voice{};
      v.active = true;
      v.generation = c.generation;
      v.buffer = c.buffer;
      v.loop = c.loop;
      v.bus = std::clamp(c.bus, 0, BUS_COUNT - 1);
      v.delay = std::max(0, c.delayFrames);
      v.pitch = v.pitchTarget = std::max(0.01f, c.pitch);
      PanGains(c.pan, c.buffer->channels == 2, v.left, v.right);
      v.leftTarget = v.left;
      v.rightTarget = v.right;
      int steps = Steps(c.ramp);
      v.gainTarget = std::max(0.0f, c.gain);
      if (steps > 0) {
        v.gain = 0;
        v.gainStep = v.gainTarget / static_cast<float>(steps);
      } else {
        v.gain = v.gainTarget;
      }
      return;
    }
    case MixerCommand::Type::update: {
      // A late command for a sound that has since been replaced fails the generation check. A
      // voice already fading out keeps its fade.
      if (!v.active || v.generation != c.generation || v.stopping) return;
      int steps = std::max(1, Steps(c.ramp));
      v.gainTarget = std::max(0.0f, c.gain);
      v.gainStep = (v.gainTarget - v.gain) / static_cast<float>(steps);
      v.pitchTarget = std::max(0.01f, c.pitch);
      v.pitchStep = (v.pitchTarget - v.pitch) / static_cast<float>(steps);
      PanGains(c.pan, v.buffer->channels == 2, v.leftTarget, v.rightTarget);
      v.panStep = 1.0f / static_cast<float>(steps);
      return;
    }
    case MixerCommand::Type::stop: {
      if (!v.active || v.generation != c.generation) return;
      int steps = Steps(c.ramp);
      if (steps == 0) {
        Finish(v, c.voice);
        return;
      }
      v.stopping = true;
      v.gainTarget = 0;
      v.gainStep = -v.gain / static_cast<float>(steps);
      // A voice at zero gain has nothing to fade, so it ends here, even if its start delay is
      // still running.
      if (v.gainStep == 0) Finish(v, c.voice);
      return;
    }
    default: return;
  }
}

void Mixer::KillAll() {
  for (int i = 0; i < MAX_VOICES; ++i)
    if (_voices[static_cast<size_t>(i)].active) Finish(_voices[static_cast<size_t>(i)], i);
  MixerCommand c;
  while (_commands.Pop(c)) {
    // A play that is dropped unheard still has to count as done, or IsVoiceDone would stay false
    // for it.
    if (c.type == MixerCommand::Type::play)
      _doneGeneration[static_cast<size_t>(c.voice)].store(c.generation, std::memory_order_release);
  }
}

void Mixer::Render(float* out, int frames) {
  // Commands take effect at the start of a Render call, in the order they were pushed.
  MixerCommand command;
  while (_commands.Pop(command)) Apply(command);

  int done = 0;
  while (done < frames) {
    int n = std::min(BLOCK, frames - done);
    for (Bus& b : _buses) std::fill(b.mix.begin(), b.mix.begin() + n * 2, 0.0f);

    for (int vi = 0; vi < MAX_VOICES; ++vi) {
      Voice& v = _voices[static_cast<size_t>(vi)];
      if (!v.active) continue;
      const SampleBuffer& buf = *v.buffer;
      const float* data = buf.samples.data();
      const size_t length = buf.frames();
      const bool stereo = buf.channels == 2;
      // Source frames per output frame at pitch 1: a 22050 Hz buffer played at 44100 Hz advances
      // by 0.5.
      const double rate = static_cast<double>(buf.sampleRate) / _sampleRate;
      float* mix = _buses[static_cast<size_t>(v.bus)].mix.data();
      for (int i = 0; i < n; ++i) {
        // The delay is counted per frame, so a sound can start in the middle of a block.
        if (v.delay > 0) {
          --v.delay;
          continue;
        }
        if (v.position >= static_cast<double>(length)) {
          if (!v.loop) {
            Finish(v, vi);
            break;
          }
          // Keeps the fraction when wrapping, so position 100.5 in a 100-frame loop resumes at 0.5
          // and the loop stays in time.
          v.position = std::fmod(v.position, static_cast<double>(length));
        }
        size_t a = static_cast<size_t>(v.position);
        // The second frame for interpolation: past the end, a loop reads its first frame and a
        // one-shot repeats its last.
        size_t b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
        float frac = static_cast<float>(v.position - static_cast<double>(a));
        float l, r;
        if (stereo) {
          l = data[a * 2] + (data[b * 2] - data[a * 2]) * frac;
          r = data[a * 2 + 1] + (data[b * 2 + 1] - data[a * 2 + 1]) * frac;
        } else {
          l = r = data[a] + (data[b] - data[a]) * frac;
        }
        if (v.gainStep != 0) {
          v.gain += v.gainStep;
          // Snapping to the target removes accumulated rounding error, and a zero step marks the
          // glide as over.
          if ((v.gainStep > 0 && v.gain >= v.gainTarget) || (v.gainStep < 0 && v.gain <= v.gainTarget)) {
            v.gain = v.gainTarget;
            v.gainStep = 0;
          }
        }
        if (v.pitchStep != 0) {
          v.pitch += v.pitchStep;
          if ((v.pitchStep > 0 && v.pitch >= v.pitchTarget) || (v.pitchStep < 0 && v.pitch <= v.pitchTarget)) {
            v.pitch = v.pitchTarget;
            v.pitchStep = 0;
          }
        }
        if (v.panStep != 0) {
          // Each frame covers 4/steps of the remaining distance, so for long ramps about 2% is
          // left when the ramp time is up.
          v.left += (v.leftTarget - v.left) * std::min(1.0f, v.panStep * 4);
          v.right += (v.rightTarget - v.right) * std::min(1.0f, v.panStep * 4);
        }
        mix[i * 2] += l * v.gain * v.left;
        mix[i * 2 + 1] += r * v.gain * v.right;
        v.position += rate * v.pitch;
        if (v.stopping && v.gain <= 0) {
          Finish(v, vi);
          break;
        }
      }
    }

    float* o = out + done * 2;
    std::fill(o, o + n * 2, 0.0f);
    for (Bus& b : _buses) {
      // The cutoff moves once per block, so the filter coefficients are not recomputed per sample.
      if (b.cutoff != b.cutoffTarget) {
        b.cutoff *= b.cutoffRate;
        if ((b.cutoffRate >= 1 && b.cutoff >= b.cutoffTarget) || (b.cutoffRate < 1 && b.cutoff <= b.cutoffTarget))
          b.cutoff = b.cutoffTarget;
      }
      if (b.cutoff != b.appliedCutoff) {
        b.appliedCutoff = b.cutoff;
        for (OnePoleLowpass* f : {&b.lowL, &b.lowR, &b.lowL2, &b.lowR2}) f->Set(b.cutoff, static_cast<float>(_sampleRate));
      }
      bool filtered = b.cutoff < 19000.0f;
      for (int i = 0; i < n; ++i) {
        if (b.gainStep != 0) {
          b.gain += b.gainStep;
          if ((b.gainStep > 0 && b.gain >= b.gainTarget) || (b.gainStep < 0 && b.gain <= b.gainTarget)) {
            b.gain = b.gainTarget;
            b.gainStep = 0;
          }
        }
        float l = b.mix[i * 2], r = b.mix[i * 2 + 1];
        if (filtered) {
          l = b.lowL2.Process(b.lowL.Process(l));
          r = b.lowR2.Process(b.lowR.Process(r));
        } else {
          // Keep the filters warm so switching them in does not click.
          b.lowL2.Process(b.lowL.Process(l));
          b.lowR2.Process(b.lowR.Process(r));
        }
        o[i * 2] += l * b.gain;
        o[i * 2 + 1] += r * b.gain;
      }
    }
    // Limiting comes after both buses are summed, since two buses that are each below 1 can exceed
    // it together.
    for (int i = 0; i < n * 2; ++i) o[i] = SoftLimit(o[i]);
    done += n;
  }
  _framesRendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace engine
