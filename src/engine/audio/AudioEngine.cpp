// The sound bank player over SDL audio. Sections, in the order the file reads:
//   Runtime state       emitters, voice slots, pending delayed starts, bus gains (anonymous namespace)
//   Voices              parameters, pan and level of a voice; starting, refreshing, stopping slots
//   Bank actions        what an event does (play, stop, set), bus gains, tunes and their cache, music
//   Bank install        resetting the runtime, dropping and installing a bank
//   Public interface    Initialize, LoadBank, PostEvent, SetRtpc, SetSwitch, SetState, Update
//   Reading back        manual rendering for tests and tools, state, switch and parameter queries

#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioRandom.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptNodes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

// Ramps sent with a play command: a loop comes in over twenty times the ramp of a one-shot.
constexpr float LOOP_FADE_IN = 0.04f;
constexpr float ONE_SHOT_FADE_IN = 0.002f;
// Ramp for changes to a running voice, and for bus changes that leave the lowpass alone.
constexpr float PARAMETER_GLIDE = 0.05f;
constexpr float PAN_WIDTH = 0.7f;  // how far to the sides a sound at the screen's edge goes

// ---------------------------------------------------------------------------------------------
// Runtime state

struct Emitter {
  // The map is keyed by raw address, so this reference tells whether the object that made the
  // entry still lives there.
  Ref<GameObject> ref;
  std::string name;
  std::map<std::string, std::string> switches;
  std::map<std::string, float> rtpcs;
  // The slot is -1 for a loop started while there was no output: it counts as playing but has no
  // voice.
  std::map<std::string, int> loops;  // loop id -> voice slot
};

// The game side's record of one mixer voice, with the same index as the voice. The generation
// changes with each sound started, so a question or command about a slot names the sound meant and
// not just the place.
struct Slot {
  bool used = false;
  std::uint32_t generation = 0;
  const GameObject* emitter = nullptr;
  std::string loopId;
  // Points into the current bank, so the slots must be cleared before that bank is let go, as
  // DropBankData does.
  const EventAction* action = nullptr;
  float baseGain = 1, basePitch = 1;
  AudioBus bus = AudioBus::sfx;
  double startTime = 0;
  bool positional = false;
  bool music = false;
  const SampleBuffer* buffer = nullptr;
  // The levels last sent to the mixer, against which RefreshVoice decides whether a new update is
  // worth sending.
  float lastGain = -1, lastPitch = -1, lastPan = -2;
};

// An action waiting for its delay. It is kept as an event name and an index, not a pointer,
// because the bank may be replaced before it is due.
struct Pending {
  float due;
  std::string event;
  size_t actionIndex;
  const GameObject* emitter;
  Ref<GameObject> ref;
  // Tells an event posted without an object, which still runs, from one whose object has been
  // destroyed, which is skipped; the reference is null in both cases.
  bool hasEmitter;
};

// The targets last sent to a bus. The -1 stands for nothing sent yet and differs from the neutral
// 1 and 20000, so the next ApplyBuses sends them.
struct BusState {
  float gain = -1, lowpass = -1;
};

struct AudioState {
  AudioSettings settings;
  bool initialized = false;
  bool hooked = false;
  // Starts as an empty bank rather than null because lookups use it without a check.
  std::shared_ptr<const SoundBank> bank = std::make_shared<SoundBank>();
  std::unique_ptr<Mixer> mixer;
  std::unique_ptr<AudioDevice> device;
  bool warnedDevice = false;
  bool warnedQueue = false;
  std::vector<AudioRecorder*> recorders;
  std::set<std::string> warned;

  std::unordered_map<const GameObject*, Emitter> emitters;
  Emitter global;
  Ref<GameObject> defaultEmitter;
  Vector2 listener{0, 0};
  float listenerHalfWidth = 0;

  std::array<Slot, Mixer::MAX_VOICES> slots{};
  std::uint32_t nextGeneration = 1;
  // Sum of the real time passed to Update. Delayed actions are due by it, and voices are aged by
  // it when one has to be stolen.
  double clock = 0;
  AudioRandom random{0xA0D10u};

  std::map<std::string, std::string> states;
  std::set<std::string> stateSnapshots;
  std::map<std::string, float> eventSnapshots;  // name -> seconds left (infinite when no hold)
  // Snapshots and loops come and go with the play; their map nodes are kept for the next ones.
  KeptNodes<std::map<std::string, float>> snapshotNodes;
  KeptNodes<std::map<std::string, int>> loopNodes;
  float snapshotFade = 0.3f;
  std::array<BusState, Mixer::BUS_COUNT> sentBus{};
  std::vector<Pending> pending;

  bool musicOn = false;
  std::string tune;         // chosen by the state
  std::string playingTune;  // what the music voice plays (or would, when silent)
  // Stays -1 while no voice plays the tune, which includes the time a tune is still being
  // generated.
  int musicSlot = -1;
  std::map<std::string, std::shared_ptr<const SampleBuffer>> tuneBuffers;
  std::map<std::string, std::future<SampleBuffer>> tuneJobs;
};

AudioState& S() {
  static AudioState state;
  return state;
}

// The key, not the message, decides what counts as a repeat. Installing a bank or resetting clears
// the keys, so the same problem can be reported again afterwards.
void WarnOnce(const std::string& key, const std::string& message) {
  AudioState& s = S();
  if (!s.bank->ok()) return;  // the load error already said it all
  if (s.warned.insert(key).second) LogWarning(message);
}

void Record(AudioCall call) {
  for (AudioRecorder* r : S().recorders) r->Record(call);
}

// Building a call copies its names; the frame calls these every step, mostly with nobody listening.
bool Recording() { return !S().recorders.empty(); }

std::string EmitterName(const GameObject* emitter) { return emitter ? emitter->name() : std::string(); }

// Creates the entry on first use, and null gives the global emitter. A new entry has an empty
// reference, so the check below fills it in as well as renewing a stale one.
Emitter& EmitterFor(GameObject* object) {
  AudioState& s = S();
  if (!object) return s.global;
  Emitter& e = s.emitters[object];
  if (e.ref.Get() != object) {
    // A new object where a destroyed one used to live.
    e = Emitter{};
    e.ref = Ref<GameObject>(object);
    e.name = object->name();
  }
  return e;
}

// The lookup that adds nothing: null when the object has no entry or has been destroyed. A null
// key means the global emitter, so callers must tell "no object" from "object not known"
// themselves.
Emitter* FindEmitter(const GameObject* key) {
  AudioState& s = S();
  if (!key) return &s.global;
  auto it = s.emitters.find(key);
  if (it == s.emitters.end() || !it->second.ref) return nullptr;
  return &it->second;
}

// True with an open device or with manual rendering. Otherwise events still update loops,
// switches, states and music choice, but no voices are started.
bool OutputActive() {
  AudioState& s = S();
  return s.mixer && ((s.device && s.device->isOpen()) || s.settings.manualRender);
}

void ResetRuntime();
void ApplyBuses();

// The flag survives Shutdown, so initializing again does not subscribe a second time and run
// Update twice a frame.
void EnsureHooks() {
  AudioState& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Engine::afterFrame.Subscribe([] { AudioEngine::Update(Time::unscaledDeltaTime); });
  Engine::onReset.Subscribe([] { ResetRuntime(); });
}

void EnsureInitialized() {
  if (!S().initialized) AudioEngine::Initialize(AudioSettings{});
}

// ---------------------------------------------------------------------------------------------
// Voices

float ParameterValue(const std::string& name, const Emitter* emitter) {
  AudioState& s = S();
  const BankParameter* p = s.bank->FindParameter(name);
  if (emitter && !(p && p->global)) {
    auto it = emitter->rtpcs.find(name);
    if (it != emitter->rtpcs.end()) return it->second;
  }
  auto it = s.global.rtpcs.find(name);
  if (it != s.global.rtpcs.end()) return it->second;
  return p ? p->defaultValue : 0.0f;
}

// With the listener at x 10 and a half width of 5, an object at 12.5 gives 0.5 * 0.7 = 0.35, and
// one at 20 is clamped to 0.7. A half width of 0 turns panning off and also avoids the division.
float PanFor(const Slot& slot) {
  AudioState& s = S();
  if (!slot.positional || s.listenerHalfWidth <= 0) return 0;
  Emitter* e = FindEmitter(slot.emitter);
  if (!e || !e->ref) return 0;
  float x = e->ref->transform().position().x;
  return std::clamp((x - s.listener.x) / s.listenerHalfWidth, -1.0f, 1.0f) * PAN_WIDTH;
}

// Each binding multiplies the base value: a gain of 0.8 with two curves at 0.5 ends at 0.2. The
// pitch factor is held at 0.05 or more, the gain factor at 0 or more. Music slots have no action
// and keep their base levels.
void VoiceLevels(const Slot& slot, float& gain, float& pitch) {
  gain = slot.baseGain;
  pitch = slot.basePitch;
  if (!slot.action) return;
  const Emitter* e = FindEmitter(slot.emitter);
  for (const RtpcBinding& b : slot.action->rtpcs) {
    float m = b.curve.At(ParameterValue(b.parameter, e));
    if (b.target == RtpcBinding::Target::pitch) pitch *= std::max(0.05f, m);
    else gain *= std::max(0.0f, m);
  }
}

// A slot can be free while still marked used, since the mixer finishes a voice before the next
// Update clears the mark.
bool SlotFree(int i) {
  AudioState& s = S();
  const Slot& slot = s.slots[static_cast<size_t>(i)];
  return !slot.used || s.mixer->IsVoiceDone(i, slot.generation);
}

int AllocateSlot() {
  AudioState& s = S();
  for (int i = 0; i < Mixer::MAX_VOICES; ++i)
    if (SlotFree(i)) return i;
  // Steal the oldest effect that is not a loop; the mixer replaces it at once.
  int best = -1;
  for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
    const Slot& slot = s.slots[static_cast<size_t>(i)];
    // Loops and music are passed over because the emitters' loop maps and musicSlot still refer to
    // their slots. If nothing else is running the result is -1 and the new sound is not played.
    if (slot.music || !slot.loopId.empty()) continue;
    if (best < 0 || slot.startTime < s.slots[static_cast<size_t>(best)].startTime) best = i;
  }
  return best;
}

// The slot stays marked used: it becomes free when the mixer reports the voice done, so a fading
// sound keeps its place. A negative index, as stored for silent loops, is ignored.
void StopSlot(int i, float fade) {
  AudioState& s = S();
  if (i < 0) return;
  Slot& slot = s.slots[static_cast<size_t>(i)];
  if (!slot.used) return;
  MixerCommand c;
  c.type = MixerCommand::Type::stop;
  c.voice = i;
  c.generation = slot.generation;
  c.ramp = fade;
  s.mixer->Push(c);
}

int StartVoice(const SampleBuffer* buffer, const Slot& info, bool loop, float fadeIn, int delayFrames = 0) {
  AudioState& s = S();
  int i = AllocateSlot();
  if (i < 0) return -1;
  Slot& slot = s.slots[static_cast<size_t>(i)];
  // Copies the caller's description over everything the previous sound left; the identity, time
  // and buffer are then filled in here. The new generation sets this sound apart from the one that
  // had the slot before.
  slot = info;
  slot.used = true;
  slot.generation = s.nextGeneration++;
  slot.startTime = s.clock;
  slot.buffer = buffer;
  float gain, pitch;
  VoiceLevels(slot, gain, pitch);
  MixerCommand c;
  c.type = MixerCommand::Type::play;
  c.voice = i;
  c.generation = slot.generation;
  c.buffer = buffer;
  c.loop = loop;
  c.bus = static_cast<int>(slot.bus);
  c.gain = gain;
  c.pitch = pitch;
  c.pan = PanFor(slot);
  c.ramp = fadeIn;
  c.delayFrames = delayFrames;
  slot.lastGain = gain;
  slot.lastPitch = pitch;
  slot.lastPan = c.pan;
  // The play command did not get through, so the slot is given back; otherwise it would stay
  // reserved for a voice the mixer was not told about.
  if (!s.mixer->Push(c)) {
    slot.used = false;
    if (!s.warnedQueue) {
      s.warnedQueue = true;
      LogWarning("Sound mixer is busy; a sound was dropped");
    }
    return -1;
  }
  return i;
}

void RefreshVoice(int i, bool force) {
  AudioState& s = S();
  Slot& slot = s.slots[static_cast<size_t>(i)];
  if (!slot.used || s.mixer->IsVoiceDone(i, slot.generation)) return;
  float gain, pitch;
  VoiceLevels(slot, gain, pitch);
  if (slot.music) gain = 1;
  float pan = PanFor(slot);
  // Tiny changes are dropped without touching the last sent values, so a slow drift adds up until
  // it passes the limit: steps of 0.00004 in gain are sent on the third.
  if (!force && std::fabs(gain - slot.lastGain) < 1e-4f && std::fabs(pitch - slot.lastPitch) < 1e-4f &&
      std::fabs(pan - slot.lastPan) < 1e-3f)
    return;
  slot.lastGain = gain;
  slot.lastPitch = pitch;
  slot.lastPan = pan;
  MixerCommand c;
  c.type = MixerCommand::Type::update;
  c.voice = i;
  c.generation = slot.generation;
  c.gain = gain;
  c.pitch = pitch;
  c.pan = pan;
  c.ramp = PARAMETER_GLIDE;
  s.mixer->Push(c);
}

// ---------------------------------------------------------------------------------------------
// Bank actions

const std::vector<std::string>* ChooseSounds(const SoundChoice& choice, const Emitter& emitter) {
  if (choice.switchGroup.empty()) return &choice.sounds;
  auto sw = emitter.switches.find(choice.switchGroup);
  std::string value = sw != emitter.switches.end() ? sw->second : choice.defaultCase;
  auto it = choice.cases.find(value);
  if (it == choice.cases.end()) it = choice.cases.find(choice.defaultCase);
  return it == choice.cases.end() ? nullptr : &it->second;
}

// Carries out one action at once; delays are handled by the callers. Music actions just set a flag
// that UpdateMusic acts on in the next Update.
void Execute(const EventAction& action, GameObject* object) {
  AudioState& s = S();
  Emitter& emitter = EmitterFor(object);
  const GameObject* key = object;
  switch (action.kind) {
    case EventAction::Kind::music: s.musicOn = action.on; return;
    case EventAction::Kind::snapshot:
      if (action.on) {
        const MixSnapshot* snap = s.bank->FindSnapshot(action.snapshot);
        // Without a hold the time is infinite, so Update's countdown leaves the snapshot on until
        // an action turns it off. Turning on a snapshot that is already active starts its hold
        // again.
        s.snapshotNodes(s.eventSnapshots, action.snapshot) = snap && snap->hold > 0 ? snap->hold : INFINITY;
        // Must be set before ApplyBuses below, which sends it as the ramp.
        if (snap) s.snapshotFade = snap->fade;
      } else if (s.snapshotNodes.Erase(s.eventSnapshots, action.snapshot)) {
        if (const MixSnapshot* snap = s.bank->FindSnapshot(action.snapshot)) s.snapshotFade = snap->fade;
      }
      ApplyBuses();
      return;
    case EventAction::Kind::stop: {
      auto it = emitter.loops.find(action.loopId);
      if (it == emitter.loops.end()) return;
      if (OutputActive()) StopSlot(it->second, action.fade);
      s.loopNodes.Erase(emitter.loops, it);
      return;
    }
    case EventAction::Kind::play: break;
  }
  const std::vector<std::string>* names = ChooseSounds(action.choice, emitter);
  // Done before a sound is chosen, so the old loop ends even when the current switch value offers
  // no sound.
  if (!action.loopId.empty()) {
    // A loop started again replaces the one still running under its id.
    auto it = emitter.loops.find(action.loopId);
    if (it != emitter.loops.end()) {
      if (OutputActive()) StopSlot(it->second, 0.03f);
      s.loopNodes.Erase(emitter.loops, it);
    }
  }
  if (!names || names->empty()) return;
  const std::string& sound = (*names)[static_cast<size_t>(s.random.Index(static_cast<int>(names->size())))];
  if (!OutputActive()) {
    // Remembers the loop without a voice, so that IsLoopPlaying and a later stop action behave as
    // they do with output.
    if (!action.loopId.empty()) s.loopNodes(emitter.loops, action.loopId) = -1;
    return;
  }
  std::shared_ptr<const SampleBuffer> buffer = s.bank->FindSound(sound);
  if (!buffer) return;
  Slot info;
  info.emitter = key;
  info.loopId = action.loopId;
  info.action = &action;
  // A volume of 0.8 with a jitter of 0.1 becomes 0.88 when Bipolar gives 1 and 0.72 when it gives
  // -1. Drawn once per start, so a loop keeps its value.
  info.baseGain = action.volume * (1.0f + action.volumeJitter * s.random.Bipolar());
  info.basePitch = action.pitch * (1.0f + action.pitchJitter * s.random.Bipolar());
  info.bus = action.bus;
  // Sounds without an object or from the default emitter stay in the middle.
  info.positional = object && object != s.defaultEmitter.Get();
  bool loop = !action.loopId.empty();
  int slot = StartVoice(buffer.get(), info, loop, loop ? LOOP_FADE_IN : ONE_SHOT_FADE_IN);
  if (loop) s.loopNodes(emitter.loops, action.loopId) = slot;
}

// Works out each bus from scratch: gains multiply and the lowest lowpass wins. Snapshots with
// gains 0.5 and 0.6 and lowpasses 2000 and 800 give 0.3 and 800. Call it after any change to bus
// parameters or snapshots; unchanged buses send nothing.
void ApplyBuses() {
  AudioState& s = S();
  if (!s.mixer) return;
  for (int b = 0; b < Mixer::BUS_COUNT; ++b) {
    float gain = 1, lowpass = 20000;
    for (const auto& [name, p] : s.bank->parameters())
      if (p.hasBus && static_cast<int>(p.bus) == b) gain *= std::max(0.0f, p.busCurve.At(ParameterValue(name, nullptr)));
    auto apply = [&](const std::string& name) {
      const MixSnapshot* snap = s.bank->FindSnapshot(name);
      if (!snap) return;
      // Bus 1 takes the snapshot's music values, the others its effects values.
      gain *= b == 1 ? snap->musicGain : snap->sfxGain;
      lowpass = std::min(lowpass, b == 1 ? snap->musicLowpass : snap->sfxLowpass);
    };
    for (const std::string& name : s.stateSnapshots) apply(name);
    for (const auto& [name, left] : s.eventSnapshots) apply(name);
    BusState& sent = s.sentBus[static_cast<size_t>(b)];
    if (std::fabs(sent.gain - gain) < 1e-4f && std::fabs(sent.lowpass - lowpass) < 0.5f) continue;
    // Has to be worked out before the sent values are overwritten below, as it chooses between the
    // short glide and the snapshot's fade.
    bool onlyVolume = std::fabs(sent.lowpass - lowpass) < 0.5f;
    sent.gain = gain;
    sent.lowpass = lowpass;
    MixerCommand c;
    c.type = MixerCommand::Type::bus;
    c.bus = b;
    c.gain = gain;
    c.lowpass = lowpass;
    c.ramp = onlyVolume ? PARAMETER_GLIDE : s.snapshotFade;
    s.mixer->Push(c);
  }
}

// Returns the tune if it is ready, or null while it is being generated or when the bank has no
// such tune. With wait, or with asyncMusic off and no job running, it is rendered on the calling
// thread; a job already running is waited for if wait is set.
std::shared_ptr<const SampleBuffer> TuneBuffer(const std::string& name, bool wait) {
  AudioState& s = S();
  auto ready = s.tuneBuffers.find(name);
  if (ready != s.tuneBuffers.end()) return ready->second;
  const TuneSpec* spec = s.bank->FindTune(name);
  if (!spec) return nullptr;
  auto job = s.tuneJobs.find(name);
  if (job == s.tuneJobs.end()) {
    if (wait || !s.settings.asyncMusic) {
      auto buffer = std::make_shared<SampleBuffer>(MusicGenerator::Render(*spec, s.bank->instruments(), s.bank->sampleRate()));
      s.tuneBuffers[name] = buffer;
      return buffer;
    }
    std::shared_ptr<const SoundBank> bank = s.bank;  // the job keeps what it reads alive
    TuneSpec copy = *spec;
    // The async policy matters: a deferred task would never report ready to the zero-second poll
    // below.
    s.tuneJobs[name] = std::async(std::launch::async, [bank, copy] {
      return MusicGenerator::Render(copy, bank->instruments(), bank->sampleRate());
    });
    return nullptr;
  }
  if (wait || job->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // Taking the result empties the future, so the job is removed and the buffer moves to the
    // ready tunes.
    auto buffer = std::make_shared<SampleBuffer>(job->second.get());
    s.tuneJobs.erase(job);
    s.tuneBuffers[name] = buffer;
    return buffer;
  }
  return nullptr;
}

// Tunes are large: keep the few most recent, never one a voice still plays.
constexpr size_t TUNES_KEPT = 2;

// Walks the tunes in name order and drops the first one that can go, until two are left.
void EvictTunes() {
  AudioState& s = S();
  while (s.tuneBuffers.size() > TUNES_KEPT) {
    auto victim = s.tuneBuffers.end();
    for (auto it = s.tuneBuffers.begin(); it != s.tuneBuffers.end(); ++it) {
      if (it->first == s.playingTune) continue;
      // A voice reads its buffer through a raw pointer until it is done, so a tune that is fading
      // out must stay.
      bool inUse = false;
      for (int i = 0; i < Mixer::MAX_VOICES; ++i)
        inUse |= !SlotFree(i) && s.slots[static_cast<size_t>(i)].buffer == it->second.get();
      if (!inUse) {
        victim = it;
        break;
      }
    }
    // Every candidate is in use: stay over the limit for now, and let a later call try again.
    if (victim == s.tuneBuffers.end()) return;
    s.tuneBuffers.erase(victim);
  }
}

// Brings the music voice in line with the wanted tune. A change fades the old voice out while the
// new one fades in, if its buffer is ready; otherwise each later Update comes back through the
// waiting branch and asks again.
void UpdateMusic() {
  AudioState& s = S();
  std::string want = s.musicOn ? s.tune : std::string();
  // A tune the bank does not know counts as silence.
  if (!s.bank->FindTune(want)) want.clear();
  bool active = OutputActive();
  if (want == s.playingTune) {
    // Still waiting for the tune to be generated?
    if (!active || want.empty() || s.musicSlot >= 0) return;
  } else if (active && s.musicSlot >= 0) {
    StopSlot(s.musicSlot, s.bank->musicFade());
    // The fading voice is no longer the music, so AllocateSlot may steal it like an effect.
    s.slots[static_cast<size_t>(s.musicSlot)].music = false;
    s.musicSlot = -1;
  }
  // Set before EvictTunes so that the wanted tune is spared, and before the buffer exists so that
  // the next Update knows it is waiting.
  s.playingTune = want;
  if (active) EvictTunes();
  if (!active || want.empty()) return;
  std::shared_ptr<const SampleBuffer> buffer = TuneBuffer(want, false);
  if (!buffer) return;
  Slot info;
  info.music = true;
  info.bus = AudioBus::music;
  s.musicSlot = StartVoice(buffer.get(), info, true, s.bank->musicFade());
}

void StopEverything() {
  AudioState& s = S();
  if (s.mixer) {
    MixerCommand c;
    c.type = MixerCommand::Type::stopAll;
    c.ramp = 0.02f;
    s.mixer->Push(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Bank install

void ResetRuntime() {
  AudioState& s = S();
  StopEverything();
  s.emitters.clear();
  s.global = Emitter{};
  s.defaultEmitter.Reset();
  s.listenerHalfWidth = 0;
  s.states.clear();
  s.stateSnapshots.clear();
  s.eventSnapshots.clear();
  s.pending.clear();
  s.musicOn = false;
  s.tune.clear();
  s.playingTune.clear();
  s.musicSlot = -1;
  s.warned.clear();
  for (auto& b : s.sentBus) b = BusState{};
  ApplyBuses();
}

// Must run while the old bank is still held, because slots and voices point into it. Parameter and
// switch values of the emitters stay and apply to the next bank.
void DropBankData() {
  AudioState& s = S();
  // The audio thread may point at the old sounds: silence it before they go.
  if (s.device) s.device->Lock();
  if (s.mixer) s.mixer->KillAll();
  if (s.device) s.device->Unlock();
  for (auto& slot : s.slots) slot = Slot{};
  // Blocks until the running renders finish; their results are thrown away.
  for (auto& [name, job] : s.tuneJobs) job.wait();
  s.tuneJobs.clear();
  s.tuneBuffers.clear();
  s.musicSlot = -1;
  // With no current tune, UpdateMusic sees the wanted one as a change and starts it from the new
  // bank.
  s.playingTune.clear();
  for (auto& [key, e] : s.emitters) e.loops.clear();
  s.global.loops.clear();
  for (auto& b : s.sentBus) b = BusState{};
}

// The new bank is installed even when it failed to load, which replaces the old sounds with
// silence and keeps WarnOnce quiet. Errors in a bank that is ok are logged, and the rest of it is
// used.
bool InstallBank(std::shared_ptr<const SoundBank> bank, const std::string& source) {
  AudioState& s = S();
  DropBankData();
  s.bank = std::move(bank);
  s.warned.clear();
  if (!s.bank->ok()) {
    LogError("Sound bank could not be read, the game stays silent: " + source + ": " +
             (s.bank->errors().empty() ? std::string("unknown error") : s.bank->errors().front()));
  } else {
    for (const std::string& e : s.bank->errors()) LogError("Sound bank " + source + ": " + e);
  }
  ApplyBuses();
  return s.bank->ok();
}

}  // namespace

namespace {

void Teardown() {
  AudioState& s = S();
  if (!s.initialized) return;
  DropBankData();
  // The device closes before the mixer is freed, since its callback renders from that mixer.
  if (s.device) s.device->Close();
  s.device.reset();
  s.mixer.reset();
  s.bank = std::make_shared<SoundBank>();
  s.initialized = false;
  ResetRuntime();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public interface

void AudioEngine::Initialize(const AudioSettings& settings) {
  AudioState& s = S();
  EnsureHooks();
  Teardown();
  s.settings = settings;
  // Set before LoadBank below, which would otherwise call Initialize again.
  s.initialized = true;
  s.mixer = std::make_unique<Mixer>(settings.sampleRate);
  for (auto& slot : s.slots) slot = Slot{};
  if (settings.openDevice) {
    s.device = std::make_unique<AudioDevice>();
    if (!s.device->Open(*s.mixer)) {
      if (!s.warnedDevice) {
        s.warnedDevice = true;
        LogWarning("No sound output, playing silently: " + s.device->error());
      }
      s.device.reset();
    }
  }
  // Comes last because loading asks OutputActive whether to render the sounds, and that depends on
  // the device opened above.
  if (!settings.bankAsset.empty()) LoadBank(settings.bankAsset);
}

void AudioEngine::Shutdown() {
  Teardown();
  S().warnedDevice = false;  // a new run may warn again
}

bool AudioEngine::isInitialized() { return S().initialized; }

bool AudioEngine::LoadBank(const std::string& assetPath) {
  EnsureHooks();
  AudioState& s = S();
  if (!s.initialized) {
    // Initialize loads the asset itself, so what is left is to report how it went.
    Initialize(AudioSettings{assetPath});
    return s.bank->ok();
  }
  std::optional<std::string> text = Resources::LoadText(assetPath);
  if (!text) {
    // A missing file still replaces the bank, so the old sounds do not linger under a new name.
    auto empty = std::make_shared<SoundBank>();
    DropBankData();
    s.bank = empty;
    s.warned.clear();
    LogError("Sound bank could not be read, the game stays silent: " + assetPath + ": file missing");
    return false;
  }
  return LoadBankText(*text, assetPath);
}

// Called before Initialize, this sets up a mixer without opening a device. The sounds' samples are
// requested just when there is output to play them on.
bool AudioEngine::LoadBankText(const std::string& text, const std::string& sourceName) {
  EnsureHooks();
  AudioState& s = S();
  if (!s.initialized) {
    AudioSettings settings;
    settings.bankAsset.clear();
    s.settings = settings;
    s.initialized = true;
    s.mixer = std::make_unique<Mixer>(settings.sampleRate);
  }
  SoundBank::LoadOptions options;
  options.sampleRate = s.settings.sampleRate;
  options.renderSounds = OutputActive();
  return InstallBank(SoundBank::Parse(text, options), sourceName);
}

std::shared_ptr<const SoundBank> AudioEngine::bank() {
  EnsureInitialized();
  return S().bank;
}

// Recorders are told before the lookup, so they also see events the bank does not have. Actions
// without a delay run right here in the bank's order; the others are queued for Update.
void AudioEngine::PostEvent(std::string_view name, GameObject* emitter) {
  EnsureInitialized();
  if (Recording()) Record({AudioCall::Kind::event, std::string(name), "", 0, EmitterName(emitter)});
  AudioState& s = S();
  const SoundEventDef* ev = s.bank->FindEvent(name);
  if (!ev) {
    WarnOnce("event:" + std::string(name), "Sound bank has no event \"" + std::string(name) + "\"");
    return;
  }
  for (size_t i = 0; i < ev->actions.size(); ++i) {
    const EventAction& a = ev->actions[i];
    if (a.delay > 0) {
      // At clock 10 a delay of 0.25 makes the action due at 10.25, and it runs in the first Update
      // that reaches that time.
      s.pending.push_back({static_cast<float>(s.clock) + a.delay, std::string(name), i, emitter, Ref<GameObject>(emitter), emitter != nullptr});
      continue;
    }
    Execute(a, emitter);
  }
}

void AudioEngine::SetRtpc(const std::string& name, float value, GameObject* emitter) {
  EnsureInitialized();
  if (Recording()) Record({AudioCall::Kind::rtpc, name, "", value, EmitterName(emitter)});
  AudioState& s = S();
  const BankParameter* p = s.bank->FindParameter(name);
  if (!p) {
    WarnOnce("rtpc:" + name, "Sound bank has no parameter \"" + name + "\"");
    return;
  }
  // Clamping would let NaN through, and it would then spread into gains and pitches.
  if (!std::isfinite(value)) return;
  value = std::clamp(value, p->min, p->max);
  // A global parameter ignores the emitter given. A null emitter also ends at the global values.
  Emitter& target = p->global ? s.global : EmitterFor(emitter);
  target.rtpcs[name] = value;
  if (p->hasBus) ApplyBuses();
  if (!OutputActive()) return;
  for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
    const Slot& slot = s.slots[static_cast<size_t>(i)];
    if (!slot.used || !slot.action) continue;
    if (!p->global && slot.emitter != emitter) continue;
    // Voices whose action does not use this parameter are left alone, which saves commands.
    bool bound = std::any_of(slot.action->rtpcs.begin(), slot.action->rtpcs.end(),
                             [&](const RtpcBinding& b) { return b.parameter == name; });
    if (bound) RefreshVoice(i, false);
  }
}

void AudioEngine::SetSwitch(const std::string& group, const std::string& value, GameObject* emitter) {
  EnsureInitialized();
  if (Recording()) Record({AudioCall::Kind::switchValue, group, value, 0, EmitterName(emitter)});
  AudioState& s = S();
  if (!s.bank->HasSwitch(group, value)) {
    WarnOnce("switch:" + group + "=" + value, "Sound bank has no switch \"" + group + "\" = \"" + value + "\"");
    return;
  }
  // Read when a sound is chosen, so sounds already playing are not changed.
  EmitterFor(emitter).switches[group] = value;
}

void AudioEngine::SetState(const std::string& group, const std::string& value) {
  EnsureInitialized();
  if (Recording()) Record({AudioCall::Kind::state, group, value, 0, ""});
  AudioState& s = S();
  const StateGroupDef* g = s.bank->FindStateGroup(group);
  auto v = g ? g->values.find(value) : std::map<std::string, StateValueDef>::const_iterator{};
  if (!g || v == g->values.end()) {
    WarnOnce("state:" + group + "=" + value, "Sound bank has no state \"" + group + "\" = \"" + value + "\"");
    return;
  }
  auto old = s.states.find(group);
  // The old value's snapshot goes before the new one is added, so setting the same value again, or
  // another value with the same snapshot, leaves it on.
  if (old != s.states.end()) {
    auto ov = g->values.find(old->second);
    if (ov != g->values.end() && !ov->second.snapshot.empty()) s.stateSnapshots.erase(ov->second.snapshot);
  }
  s.states[group] = value;
  if (!v->second.snapshot.empty()) {
    s.stateSnapshots.insert(v->second.snapshot);
  }
  // Any change of a state's snapshot glides with that snapshot's fade.
  std::string fadeFrom = !v->second.snapshot.empty() ? v->second.snapshot : std::string();
  if (old != s.states.end() && fadeFrom.empty()) {
    auto ov = g->values.find(old->second);
    if (ov != g->values.end()) fadeFrom = ov->second.snapshot;
  }
  if (const MixSnapshot* snap = s.bank->FindSnapshot(fadeFrom)) s.snapshotFade = snap->fade;
  // A value without a tune leaves the previous one chosen. The music itself changes in the next
  // Update.
  if (!v->second.tune.empty()) s.tune = v->second.tune;
  ApplyBuses();
}

void AudioEngine::SetDefaultEmitter(GameObject* emitter) {
  EnsureHooks();
  S().defaultEmitter = Ref<GameObject>(emitter);
}

// Takes effect on running voices in the next Update, which refreshes the positional ones. A
// negative width becomes 0 and centres them.
void AudioEngine::SetListener(Vector2 center, float halfWidth) {
  S().listener = center;
  S().listenerHalfWidth = std::max(0.0f, halfWidth);
}

// The frame's work, in an order that matters: the clock moves first, then due actions run, expired
// snapshots and lost objects are cleared, finished slots are released, and the music is settled
// last with all of that known.
void AudioEngine::Update(float unscaledDeltaTime) {
  AudioState& s = S();
  if (!s.initialized) return;
  // A NaN, infinite or negative time counts as 0, so the clock cannot run backwards or become
  // unusable.
  float dt = std::isfinite(unscaledDeltaTime) ? std::max(0.0f, unscaledDeltaTime) : 0.0f;
  s.clock += dt;

  if (!s.pending.empty()) {
    // Due actions are taken out of the queue first and then run in the order they were posted,
    // even if a later one was due earlier within the same frame.
    std::vector<Pending> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
      if (it->due <= s.clock) {
        due.push_back(*it);
        it = s.pending.erase(it);
      } else {
        ++it;
      }
    }
    for (const Pending& p : due) {
      if (p.hasEmitter && !p.ref) continue;  // its object is gone
      // Looked up afresh, with the index checked, as another bank may have been loaded since the
      // event was posted.
      const SoundEventDef* ev = s.bank->FindEvent(p.event);
      if (ev && p.actionIndex < ev->actions.size()) Execute(ev->actions[p.actionIndex], p.ref.Get());
    }
  }

  bool changed = false;
  for (auto it = s.eventSnapshots.begin(); it != s.eventSnapshots.end();) {
    // A hold of 2 seconds at steps of 0.5 ends in the fourth Update; an infinite one stays
    // infinite.
    it->second -= dt;
    if (it->second <= 0) {
      if (const MixSnapshot* snap = s.bank->FindSnapshot(it->first)) s.snapshotFade = snap->fade;
      it = s.snapshotNodes.Erase(s.eventSnapshots, it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) ApplyBuses();

  // Objects that went away take their loops with them.
  for (auto it = s.emitters.begin(); it != s.emitters.end();) {
    // One-shots of a lost object play to their end, no longer panned. Removing the entry also
    // keeps the map from growing with old addresses.
    if (!it->second.ref) {
      if (OutputActive())
        for (const auto& [id, slot] : it->second.loops)
          if (slot >= 0) StopSlot(slot, 0.05f);
      it = s.emitters.erase(it);
    } else {
      ++it;
    }
  }
  if (OutputActive()) {
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
      Slot& slot = s.slots[static_cast<size_t>(i)];
      if (!slot.used) continue;
      if (s.mixer->IsVoiceDone(i, slot.generation)) {
        slot.used = false;
        // Lets UpdateMusic below start the tune again if it is still wanted.
        if (s.musicSlot == i) s.musicSlot = -1;
        continue;
      }
      // Positions change without a call to the engine, so these voices are checked each frame; the
      // others are refreshed by SetRtpc.
      if (slot.positional) RefreshVoice(i, false);
    }
  }
  UpdateMusic();
}

// ---------------------------------------------------------------------------------------------
// Reading back

void AudioEngine::RenderManual(float* out, int frames) {
  AudioState& s = S();
  if (!s.mixer || !s.settings.manualRender) {
    std::fill(out, out + frames * 2, 0.0f);
    return;
  }
  s.mixer->Render(out, frames);
}

bool AudioEngine::isOutputOpen() {
  AudioState& s = S();
  return s.device && s.device->isOpen();
}

bool AudioEngine::isOutputActive() { return OutputActive(); }

// A group that was not set since the last reset reports the bank's default.
std::string AudioEngine::GetState(const std::string& group) {
  AudioState& s = S();
  auto it = s.states.find(group);
  if (it != s.states.end()) return it->second;
  const StateGroupDef* g = s.bank->FindStateGroup(group);
  return g ? g->defaultValue : std::string();
}

// An object without its own value gives an empty string; the global emitter's value is not used in
// its place.
std::string AudioEngine::GetSwitch(const std::string& group, GameObject* emitter) {
  Emitter* e = emitter ? FindEmitter(emitter) : &S().global;
  if (!e) return "";
  auto it = e->switches.find(group);
  return it == e->switches.end() ? std::string() : it->second;
}

// An object without an entry is read as no emitter, which leads to the global value or the bank's
// default.
float AudioEngine::GetRtpc(const std::string& name, GameObject* emitter) {
  return ParameterValue(name, emitter ? FindEmitter(emitter) : nullptr);
}

bool AudioEngine::isMusicOn() { return S().musicOn; }
std::string AudioEngine::playingTune() { return S().playingTune; }

// Voices that are still fading out are counted too.
int AudioEngine::playingVoiceCount() {
  AudioState& s = S();
  if (!s.mixer) return 0;
  int n = 0;
  for (int i = 0; i < Mixer::MAX_VOICES; ++i)
    if (!SlotFree(i)) ++n;
  return n;
}

std::uint64_t AudioEngine::framesMixed() { return S().mixer ? S().mixer->framesRendered() : 0; }

// Answers from the record of started loops, not from the mixer, so it also works without output.
bool AudioEngine::IsLoopPlaying(const std::string& loopId, GameObject* emitter) {
  Emitter* e = emitter ? FindEmitter(emitter) : &S().global;
  return e && e->loops.count(loopId) > 0;
}

// The value the bus is heading for, not where its ramp is now; -1 when nothing has been sent.
float AudioEngine::busGainTarget(AudioBus bus) { return S().sentBus[static_cast<size_t>(bus)].gain; }
float AudioEngine::busLowpassTarget(AudioBus bus) { return S().sentBus[static_cast<size_t>(bus)].lowpass; }

// Blocks until the tune is rendered. The returned pointer keeps the samples alive even if
// EvictTunes later drops them.
std::shared_ptr<const SampleBuffer> AudioEngine::RenderTune(const std::string& name) {
  EnsureInitialized();
  return TuneBuffer(name, true);
}

// The recorder is not owned and must be removed before it is destroyed. Added twice, it hears each
// call twice, and one removal takes out both entries.
void AudioEngine::AddRecorder(AudioRecorder* recorder) { S().recorders.push_back(recorder); }

void AudioEngine::RemoveRecorder(AudioRecorder* recorder) {
  auto& r = S().recorders;
  r.erase(std::remove(r.begin(), r.end(), recorder), r.end());
}

}  // namespace engine
