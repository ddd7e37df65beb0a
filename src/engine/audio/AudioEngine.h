#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/SoundBank.h"
#include "engine/core/Math.h"

namespace engine {

class AudioRecorder;
class GameObject;

struct AudioSettings {
  std::string bankAsset = "Audio/soundbank";  // packaged resource path
  bool openDevice = false;    // play through SDL audio
  bool manualRender = false;  // the caller pulls the mix with RenderManual (tests, offline)
  bool asyncMusic = true;     // tunes are generated on a worker thread
  int sampleRate = 44100;
};

// Our sound middleware, driven by names only: events posted on emitters (scene objects), real-time
// parameters, switches per emitter and global states, as the sound bank defines them. It plays
// through SDL audio when a device is open and is silent otherwise; recorders see every call
// either way. All calls come from the game thread.
class AudioEngine {
 public:
  // Loads the bank and opens the output. Without a call the first use sets up a silent engine.
  static void Initialize(const AudioSettings& settings = {});
  // Closes the output and drops everything (call before SDL_Quit).
  static void Shutdown();
  static bool isInitialized();

  // Replaces the bank (stopping every sound). False when it could not be read at all.
  static bool LoadBank(const std::string& assetPath);
  static bool LoadBankText(const std::string& text, const std::string& sourceName);
  static std::shared_ptr<const SoundBank> bank();

  // emitter == nullptr: a global, unpanned call.
  static void PostEvent(std::string_view name, GameObject* emitter);
  static void SetRtpc(const std::string& name, float value, GameObject* emitter);
  static void SetSwitch(const std::string& group, const std::string& value, GameObject* emitter);
  static void SetState(const std::string& group, const std::string& value);

  // Sounds on the default emitter are not panned (it is the game's voice, not a place).
  static void SetDefaultEmitter(GameObject* emitter);
  // Where the screen is, in world units, for panning sounds posted on other objects.
  static void SetListener(Vector2 center, float halfWidth);

  // Once per frame (hooked to the frame loop): parameters, panning, snapshots and music.
  static void Update(float unscaledDeltaTime);
  // Manual mode only: mixes `frames` interleaved stereo frames.
  static void RenderManual(float* out, int frames);

  // What the middleware holds now.
  static bool isOutputOpen();
  static bool isOutputActive();  // open device or manual mode
  static std::string GetState(const std::string& group);
  static std::string GetSwitch(const std::string& group, GameObject* emitter);
  static float GetRtpc(const std::string& name, GameObject* emitter);
  static bool isMusicOn();
  static std::string playingTune();
  static int playingVoiceCount();
  // Frames the mixer has produced (the device pulls them on its own thread).
  static std::uint64_t framesMixed();
  static bool IsLoopPlaying(const std::string& loopId, GameObject* emitter);
  static float busGainTarget(AudioBus bus);
  static float busLowpassTarget(AudioBus bus);
  // The tune's loop, generated now if it is not ready (cached).
  static std::shared_ptr<const SampleBuffer> RenderTune(const std::string& name);

  static void AddRecorder(AudioRecorder* recorder);
  static void RemoveRecorder(AudioRecorder* recorder);
};

}  // namespace engine
