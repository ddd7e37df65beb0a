#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Mixer;

// The SDL audio output that pulls the mixer from SDL's audio thread.
class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // False when no device could be opened; the reason is in error().
  bool Open(Mixer& mixer);
  void Close();
  bool isOpen() const { return _device != 0; }
  const std::string& error() const { return _error; }
  const std::string& driver() const { return _driver; }
  int sampleRate() const { return _sampleRate; }
  // Keeps the callback out while the game swaps data the mixer points at.
  void Lock();
  void Unlock();

 private:
  static void Callback(void* userdata, std::uint8_t* stream, int length);

  std::uint32_t _device = 0;
  bool _subsystemStarted = false;
  std::string _error;
  std::string _driver;
  int _sampleRate = 0;
};

}  // namespace engine
