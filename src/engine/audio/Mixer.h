#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/Biquad.h"
#include "engine/audio/CommandQueue.h"
#include "engine/audio/SampleBuffer.h"

namespace engine {

// What the game thread asks of the audio thread.
struct MixerCommand {
  enum class Type : std::uint8_t { play, update, stop, bus, stopAll };
  Type type = Type::play;
  int voice = 0;
  std::uint32_t generation = 0;
  const SampleBuffer* buffer = nullptr;  // must outlive the voice
  bool loop = false;
  int bus = 0;
  float gain = 1, pitch = 1, pan = 0;
  float ramp = 0.03f;     // seconds to glide to new values (update, bus) or to fade out (stop)
  int delayFrames = 0;    // play: start this many frames late
  float lowpass = 20000;  // bus
};

// Voices of prepared sample buffers mixed into two buses (effects and music), each with a gain
// and a muffling low-pass, then a gentle limiter. Render() runs on the audio thread: it takes
// no lock and allocates nothing.
class Mixer {
 public:
  static constexpr int MAX_VOICES = 64;
  static constexpr int BUS_COUNT = 2;
  static constexpr int BLOCK = 256;

  explicit Mixer(int sampleRate = 44100);

  // Game thread.
  bool Push(const MixerCommand& command) { return _commands.Push(command); }
  bool IsVoiceDone(int voice, std::uint32_t generation) const {
    return _doneGeneration[static_cast<size_t>(voice)].load(std::memory_order_acquire) == generation;
  }
  int sampleRate() const { return _sampleRate; }
  std::uint64_t framesRendered() const { return _framesRendered.load(std::memory_order_relaxed); }

  // Audio thread (or the caller rendering offline): `frames` interleaved stereo frames.
  void Render(float* out, int frames);
  // Only while the audio thread is stopped or locked out: silences everything at once.
  void KillAll();

 private:
  struct Voice {
    bool active = false;
    std::uint32_t generation = 0;
    const SampleBuffer* buffer = nullptr;
    double position = 0;
    bool loop = false;
    int bus = 0;
    int delay = 0;
    float gain = 0, gainTarget = 0, gainStep = 0;
    float pitch = 1, pitchTarget = 1, pitchStep = 0;
    float left = 0, right = 0, leftTarget = 0, rightTarget = 0, panStep = 0;
    bool stopping = false;
  };
  struct Bus {
    float gain = 1, gainTarget = 1, gainStep = 0;
    float cutoff = 20000, cutoffTarget = 20000, cutoffRate = 1, appliedCutoff = 20000;
    OnePoleLowpass lowL, lowR, lowL2, lowR2;
    std::array<float, BLOCK * 2> mix{};
  };

  void Apply(const MixerCommand& c);
  void Finish(Voice& v, int index);
  int Steps(float seconds) const;

  int _sampleRate;
  CommandQueue<MixerCommand, 1024> _commands;
  std::array<Voice, MAX_VOICES> _voices{};
  std::array<std::atomic<std::uint32_t>, MAX_VOICES> _doneGeneration{};
  std::array<Bus, BUS_COUNT> _buses{};
  std::atomic<std::uint64_t> _framesRendered{0};
};

}  // namespace engine
