/*
 * Renders the sounds that play actions may choose, and the tunes, to WAV files with a
 * tab-separated index beside them. The overload that takes only a directory loads the packaged
 * bank, logs its errors and hands it to the other one, which goes through the events, then the
 * tunes, and writes the index last. Play runs each sound through a Mixer of its own, at the gain
 * and pitch that Levels works out. Both overloads return the number of WAV files written, or -1 on
 * failure.
 */
#include "engine/audio/SoundBankRenderer.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MusicGenerator.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

constexpr float LOOP_SECONDS = 3.0f;
constexpr float MAX_SECONDS = 12.0f;

// Loops are heard at a lively parameter value; silence at rest would tell the listener nothing.
void Levels(const SoundBank& bank, const EventAction& action, float& gain, float& pitch) {
  gain = action.volume;
  pitch = action.pitch;
  for (const RtpcBinding& b : action.rtpcs) {
    const BankParameter* p = bank.FindParameter(b.parameter);
    // Takes the point 60% of the way up the range: for 10 to 20 that is 16. A parameter the bank
    // does not know counts as 0.
    float value = p ? p->min + (p->max - p->min) * 0.6f : 0.0f;
    float m = b.curve.At(value);
    if (b.target == RtpcBinding::Target::pitch) pitch *= m;
    else gain *= m;
  }
}

SampleBuffer Play(const SoundBank& bank, const SampleBuffer& sound, const EventAction& action) {
  Mixer mixer(bank.sampleRate());
  float gain, pitch;
  Levels(bank, action, gain, pitch);
  bool loop = !action.loopId.empty();
  MixerCommand c;
  c.type = MixerCommand::Type::play;
  c.voice = 0;
  c.generation = 1;
  // The command carries only a pointer, so the sound must stay alive until the mixer is done with
  // it.
  c.buffer = &sound;
  c.loop = loop;
  c.gain = gain;
  c.pitch = pitch;
  c.ramp = loop ? 0.05f : 0.002f;
  mixer.Push(c);
  SampleBuffer out;
  out.channels = 2;
  out.sampleRate = bank.sampleRate();
  const int block = 1024;
  std::vector<float> chunk(block * 2);
  size_t maxFrames = static_cast<size_t>((loop ? LOOP_SECONDS : MAX_SECONDS) * out.sampleRate);
  bool stopped = false;
  while (!mixer.IsVoiceDone(0, 1)) {
    // At the limit the sound is faded out over 0.3 seconds rather than cut, and stopped keeps the
    // command from being sent twice. The check falls between blocks: a loop at 44100 Hz has a
    // limit of 132300 frames, so the stop goes out after 130 blocks, at 133120 frames.
    if (out.frames() >= maxFrames && !stopped) {
      MixerCommand stop;
      stop.type = MixerCommand::Type::stop;
      stop.voice = 0;
      stop.generation = 1;
      stop.ramp = 0.3f;
      mixer.Push(stop);
      stopped = true;
    }
    mixer.Render(chunk.data(), block);
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.end());
    // Ends the loop if the voice has still not reported itself done a second past the limit.
    if (out.frames() > maxFrames + static_cast<size_t>(out.sampleRate)) break;
  }
  // Trim what the last block added after the sound ended.
  while (out.samples.size() >= 2 && out.samples[out.samples.size() - 1] == 0.0f && out.samples[out.samples.size() - 2] == 0.0f)
    out.samples.resize(out.samples.size() - 2);
  return out;
}

std::string Safe(const std::string& name) {
  std::string s;
  // The cast is needed because isalnum is undefined for negative char values. As an example,
  // "door/open 2" becomes "door_open_2".
  for (char c : name) s += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  return s;
}

}  // namespace

int RenderSoundBankToWav(const SoundBank& bank, const std::filesystem::path& outDir) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    LogError("Sound test: cannot create " + outDir.string() + ": " + ec.message());
    return -1;
  }
  std::string index;
  int written = 0;
  // The index line and the count are added only once the file is written. A false return makes the
  // caller give up with -1, and files written before it stay on disk.
  auto write = [&](const std::string& file, const SampleBuffer& buffer, const std::string& what) {
    std::string error;
    if (!WavFile::Write(outDir / file, buffer, &error)) {
      LogError("Sound test: cannot write " + file + ": " + error);
      return false;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(buffer.seconds()));
    index += file + "\t" + what + "\t" + seconds + " s\n";
    ++written;
    return true;
  };
  for (const auto& [name, ev] : bank.events()) {
    int n = 0;
    for (const EventAction& action : ev.actions) {
      if (action.kind != EventAction::Kind::play) continue;
      std::vector<std::pair<std::string, std::vector<std::string>>> groups;
      if (action.choice.switchGroup.empty()) groups.push_back({"", action.choice.sounds});
      else
        for (const auto& [value, sounds] : action.choice.cases) groups.push_back({value, sounds});
      for (const auto& [caseName, sounds] : groups) {
        for (size_t v = 0; v < sounds.size(); ++v) {
          auto sound = bank.FindSound(sounds[v]);
          // A bank parsed without rendering has no samples to find; such a sound is skipped, not
          // treated as a failure.
          if (!sound) continue;
          std::string file = Safe(name);
          // An event "step" whose case "wood" has two variants gives "step-wood-v1.wav" and
          // "step-wood-v2.wav".
          if (n > 0 && caseName.empty()) file += "-" + std::to_string(n);
          if (!caseName.empty()) file += "-" + Safe(caseName);
          if (sounds.size() > 1) file += "-v" + std::to_string(v + 1);
          std::string what = "event " + name + (caseName.empty() ? "" : " (" + action.choice.switchGroup + " = " + caseName + ")") +
                             (action.loopId.empty() ? "" : " [loop]") + " sound " + sounds[v];
          if (!write(file + ".wav", Play(bank, *sound, action), what)) return -1;
        }
      }
      ++n;
    }
  }
  for (const auto& [name, spec] : bank.tunes()) {
    SampleBuffer tune = MusicGenerator::Render(spec, bank.instruments(), bank.sampleRate());
    if (!write("music-" + Safe(name) + ".wav", tune, "tune " + name + " [loop]")) return -1;
  }
  std::string error;
  if (!WriteFileAtomically(outDir / "index.txt", index, &error)) {
    LogError("Sound test: cannot write index.txt: " + error);
    return -1;
  }
  return written;
}

int RenderSoundBankToWav(const std::filesystem::path& outDir) {
  std::string path = "Audio/soundbank";
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    LogError("Sound test: the sound bank " + path + " is missing");
    return -1;
  }
  auto bank = SoundBank::Parse(*text);
  if (!bank->ok()) {
    LogError("Sound test: the sound bank could not be read: " + (bank->errors().empty() ? "" : bank->errors().front()));
    return -1;
  }
  for (const std::string& e : bank->errors()) LogError("Sound bank " + path + ": " + e);
  return RenderSoundBankToWav(*bank, outDir);
}

}  // namespace engine
