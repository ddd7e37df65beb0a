/*
 * Opens a stereo float output through SDL, whose audio thread then calls back for samples that the
 * mixer renders straight into SDL's buffer. SDL holds the mixer as a raw pointer, so the mixer
 * must outlive the open device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace engine {

bool AudioDevice::Open(Mixer& mixer) {
  if (_device) return true;
  _error.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    _error = SDL_GetError();
    return false;
  }
  _subsystemStarted = true;
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants behind our back.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    _error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemStarted = false;
    return false;
  }
  _device = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  _driver = driver ? driver : "";
  _sampleRate = have.freq;
  // SDL opens a device paused; callbacks start from here.
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioDevice::Close() {
  if (_device) {
    // Closing the device ends the callbacks before the subsystem goes.
    SDL_CloseAudioDevice(_device);
    _device = 0;
  }
  if (_subsystemStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemStarted = false;
  }
}

void AudioDevice::Lock() {
  if (_device) SDL_LockAudioDevice(_device);
}

void AudioDevice::Unlock() {
  if (_device) SDL_UnlockAudioDevice(_device);
}

void AudioDevice::Callback(void* userdata, std::uint8_t* stream, int length) {
  auto* mixer = static_cast<Mixer*>(userdata);
  // The length is in bytes and a stereo frame takes 8, so 4096 bytes are 512 frames.
  mixer->Render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
