#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MusicGenerator.h"
#include "engine/audio/SampleBuffer.h"
#include "engine/audio/SynthPatch.h"

namespace engine {

enum class AudioBus { sfx = 0, music = 1 };

// A running sound follows a parameter: its pitch or volume is multiplied by the curve's value at
// the parameter's current value.
struct RtpcBinding {
  enum class Target { pitch, volume };
  std::string parameter;
  Target target = Target::volume;
  SynthCurve curve;
};

// Which sound a play action plays: one name, a random pick, or a pick by a switch of the emitter.
struct SoundChoice {
  std::vector<std::string> sounds;           // one, or variants picked at random
  std::string switchGroup;                   // set: pick from cases by the emitter's switch value
  std::map<std::string, std::vector<std::string>> cases;
  std::string defaultCase;
  // Every sound name this choice may play.
  std::vector<std::string> AllSounds() const;
};

struct EventAction {
  enum class Kind { play, stop, music, snapshot };
  Kind kind = Kind::play;
  SoundChoice choice;
  AudioBus bus = AudioBus::sfx;
  float volume = 1, pitch = 1;
  float volumeJitter = 0, pitchJitter = 0;  // +- fractions
  float delay = 0;                          // seconds
  std::string loopId;                       // play: start a loop kept under this id; stop: which loop
  float fade = 0.05f;                       // stop: fade-out seconds
  bool on = true;                           // music on/off; snapshot on/off
  std::string snapshot;
  std::vector<RtpcBinding> rtpcs;
};

struct SoundEventDef {
  std::vector<EventAction> actions;
};

struct BankParameter {
  float min = 0, max = 1, defaultValue = 0;
  bool global = false;        // one value for every emitter
  bool hasBus = false;        // drives a bus volume
  AudioBus bus = AudioBus::sfx;
  SynthCurve busCurve;        // value -> bus gain
};

// A change of the mix: bus gains and a muffling low-pass; `hold` > 0 releases it by itself.
struct MixSnapshot {
  float musicGain = 1, sfxGain = 1;
  float musicLowpass = 20000, sfxLowpass = 20000;
  float fade = 0.3f;
  float hold = 0;
};

struct StateValueDef {
  std::string snapshot;
  std::string tune;           // state_world values pick the tune
};

struct StateGroupDef {
  std::string defaultValue;
  std::map<std::string, StateValueDef> values;
};

// The sound bank: every name the game may post, and what it does. Read from JSON; the sounds are
// synthesised (or read from WAV files) when the bank is loaded.
class SoundBank {
 public:
  struct LoadOptions {
    bool renderSounds = true;
    int sampleRate = 44100;
  };
  // Never fails as a whole unless the text is not a JSON object: bad entries are left out and
  // described in errors().
  static std::shared_ptr<SoundBank> Parse(const std::string& text, const LoadOptions& options);
  static std::shared_ptr<SoundBank> Parse(const std::string& text) { return Parse(text, LoadOptions{}); }

  bool ok() const { return _readable; }
  const std::vector<std::string>& errors() const { return _errors; }
  int sampleRate() const { return _sampleRate; }

  const SoundEventDef* FindEvent(std::string_view name) const;
  const BankParameter* FindParameter(const std::string& name) const;
  bool HasSwitch(const std::string& group, const std::string& value) const;
  bool HasSwitchGroup(const std::string& group) const { return _switches.count(group) > 0; }
  const StateGroupDef* FindStateGroup(const std::string& group) const;
  const MixSnapshot* FindSnapshot(const std::string& name) const;
  std::shared_ptr<const SampleBuffer> FindSound(const std::string& name) const;
  const TuneSpec* FindTune(const std::string& name) const;

  const std::map<std::string, SoundEventDef, std::less<>>& events() const { return _events; }
  const std::map<std::string, BankParameter>& parameters() const { return _parameters; }
  const std::map<std::string, std::set<std::string>>& switches() const { return _switches; }
  const std::map<std::string, StateGroupDef>& states() const { return _states; }
  const std::map<std::string, TuneSpec>& tunes() const { return _tunes; }
  const std::map<std::string, SynthLayer>& instruments() const { return _instruments; }
  const std::map<std::string, std::shared_ptr<const SampleBuffer>>& sounds() const { return _sounds; }
  std::vector<std::string> SoundNames() const;
  float musicFade() const { return _musicFade; }

 private:
  bool _readable = false;
  int _sampleRate = 44100;
  float _musicFade = 1.5f;
  std::vector<std::string> _errors;
  std::set<std::string> _soundNames;
  std::map<std::string, std::shared_ptr<const SampleBuffer>> _sounds;
  std::map<std::string, SoundEventDef, std::less<>> _events;  // found by a name's view too
  std::map<std::string, BankParameter> _parameters;
  std::map<std::string, std::set<std::string>> _switches;
  std::map<std::string, StateGroupDef> _states;
  std::map<std::string, MixSnapshot> _snapshots;
  std::map<std::string, TuneSpec> _tunes;
  std::map<std::string, SynthLayer> _instruments;
};

}  // namespace engine
