/*
 * Turns the JSON text of a sound bank into tables of sounds, parameters, switches, snapshots,
 * instruments, tunes, states and events, and answers lookups by name. Parse walks the sections in
 * order of dependence: instruments come before tunes, snapshots and tunes before states, and the
 * events last. Small helpers each check one JSON value and return false if it is bad; Parse then
 * usually records a message and leaves the entry out, so one bad entry does not stop the rest. The
 * find methods return null for an unknown name.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/storage/Resources.h"

namespace engine {

using nlohmann::json;

// Joins the plain names and the names of each case into one list, so Parse can check them in one
// loop whichever way the choice is made. Repeated names stay in the list.
std::vector<std::string> SoundChoice::AllSounds() const {
  std::vector<std::string> all = sounds;
  for (const auto& [value, names] : cases) all.insert(all.end(), names.begin(), names.end());
  return all;
}

namespace {

// A 32-bit FNV-1a hash. It gives a patch without its own seed a fixed one, so the same name leads
// to the same seed on each load. A result of 0 is turned into 1, so the hash is never 0.
std::uint32_t HashName(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h ? h : 1u;
}

// Reads an optional number. A missing key counts as success and leaves out untouched, so callers
// put the default there first. A wrong type, a non-finite value or one outside lo to hi returns
// false, also without touching out.
bool Number(const json& j, const char* key, float& out, float lo, float hi) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  double d = v.get<double>();
  if (d < lo || d > hi) return false;
  out = static_cast<float>(d);
  return true;
}

// Only a falling x is refused, so [[0, 1], [0.5, 1], [0.5, 0]] passes with two points at x 0.5. On
// failure the curve keeps the points read so far, so the caller must discard it.
bool Curve(const json& j, SynthCurve& curve) {
  // [[x, y], ...] with x increasing
  if (!j.is_array() || j.empty()) return false;
  curve.points.clear();
  float last = -1e30f;
  for (const json& p : j) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    float x = p[0].get<float>(), y = p[1].get<float>();
    if (!std::isfinite(x) || !std::isfinite(y) || x < last) return false;
    curve.points.push_back({x, y});
    last = x;
  }
  return true;
}

// Accepts one string or a non-empty array of strings, so "step" and ["step"] give the same list.
// After a false return, out may still hold the names read before the bad one.
bool Names(const json& j, std::vector<std::string>& out) {
  out.clear();
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
    return true;
  }
  if (!j.is_array() || j.empty()) return false;
  for (const json& e : j) {
    if (!e.is_string()) return false;
    out.push_back(e.get<std::string>());
  }
  return true;
}

}  // namespace

std::vector<std::string> SoundBank::SoundNames() const { return {_soundNames.begin(), _soundNames.end()}; }

// The pointer refers to the entry inside the bank's own map, so it must not be used after the bank
// is gone.
const SoundEventDef* SoundBank::FindEvent(std::string_view name) const {
  auto it = _events.find(name);
  return it == _events.end() ? nullptr : &it->second;
}
const BankParameter* SoundBank::FindParameter(const std::string& name) const {
  auto it = _parameters.find(name);
  return it == _parameters.end() ? nullptr : &it->second;
}
bool SoundBank::HasSwitch(const std::string& group, const std::string& value) const {
  auto it = _switches.find(group);
  return it != _switches.end() && it->second.count(value) > 0;
}
const StateGroupDef* SoundBank::FindStateGroup(const std::string& group) const {
  auto it = _states.find(group);
  return it == _states.end() ? nullptr : &it->second;
}
const MixSnapshot* SoundBank::FindSnapshot(const std::string& name) const {
  auto it = _snapshots.find(name);
  return it == _snapshots.end() ? nullptr : &it->second;
}
// Hands out shared ownership, so the samples outlive the bank while a caller holds the pointer.
// Null also comes back for a sound that is known by name but was not rendered because renderSounds
// was false.
std::shared_ptr<const SampleBuffer> SoundBank::FindSound(const std::string& name) const {
  auto it = _sounds.find(name);
  return it == _sounds.end() ? nullptr : it->second;
}
const TuneSpec* SoundBank::FindTune(const std::string& name) const {
  auto it = _tunes.find(name);
  return it == _tunes.end() ? nullptr : &it->second;
}

// Returns a bank even when the text is unusable, so callers get a non-null pointer with the
// messages in it. _readable turns true once the text proves to be a JSON object, and errors in
// later sections do not clear it.
std::shared_ptr<SoundBank> SoundBank::Parse(const std::string& text, const LoadOptions& options) {
  auto bank = std::make_shared<SoundBank>();
  SoundBank& b = *bank;
  b._sampleRate = options.sampleRate;
  // The false argument turns exceptions off: bad text gives a discarded value instead of a throw.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    b._errors.push_back(root.is_discarded() ? "the file is not valid JSON" : "the file is not a JSON object");
    return bank;
  }
  b._readable = true;
  auto error = [&](const std::string& what) { b._errors.push_back(what); };
  // A missing section is fine and gives null without a message; one of the wrong type gives null
  // with a message. Either way its block below is skipped.
  auto section = [&](const char* key) -> const json* {
    if (!root.contains(key)) return nullptr;
    if (!root[key].is_object()) {
      error(std::string("section \"") + key + "\" is not an object");
      return nullptr;
    }
    return &root[key];
  };

  // Sounds: synthesised patches or WAV files of the packaged resources.
  struct Pending {
    std::string name;
    SynthPatch patch;
    std::uint32_t seed;
  };
  std::vector<Pending> patches;
  if (const json* sounds = section("sounds")) {
    for (const auto& [name, def] : sounds->items()) {
      if (def.is_object() && def.contains("file")) {
        if (!def["file"].is_string()) {
          error("sound \"" + name + "\": bad \"file\"");
          continue;
        }
        // The name is entered before the renderSounds check, so a bank parsed without rendering
        // still accepts events that use it. If loading or decoding fails below, the name is erased
        // again and events that use it are refused.
        b._soundNames.insert(name);
        if (!options.renderSounds) continue;
        std::string file = def["file"].get<std::string>();
        auto bytes = Resources::LoadBytes(file);
        SampleBuffer buffer;
        std::string why;
        if (!bytes) {
          error("sound \"" + name + "\": missing file \"" + file + "\"");
          b._soundNames.erase(name);
        } else if (!WavFile::Decode(*bytes, buffer, why)) {
          error("sound \"" + name + "\": \"" + file + "\" " + why);
          b._soundNames.erase(name);
        } else {
          float volume = 1;
          if (Number(def, "volume", volume, 0, 4))
            for (float& s : buffer.samples) s *= volume;
          b._sounds[name] = std::make_shared<SampleBuffer>(std::move(buffer));
        }
        continue;
      }
      Pending p{name, {}, HashName(name)};
      std::string why;
      if (!ParseSynthPatch(def, p.patch, why)) {
        error("sound \"" + name + "\": " + why);
        continue;
      }
      // Only a non-negative integer replaces the hash of the name; with anything else the hash
      // stays.
      if (def.contains("seed") && def["seed"].is_number_unsigned()) p.seed = def["seed"].get<std::uint32_t>();
      b._soundNames.insert(name);
      patches.push_back(std::move(p));
    }
  }
  if (options.renderSounds && !patches.empty()) {
    // Rendering is pure, so the sounds are shared among a few threads.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::future<void>> jobs;
    // Sized before the workers start, so each one writes to elements of its own and the vector
    // does not move under them. That is why no lock is needed.
    std::vector<SampleBuffer> rendered(patches.size());
    for (unsigned t = 0; t < threads; ++t) {
      jobs.push_back(std::async(std::launch::async, [&, t] {
        // Worker t starts at patch t and steps by the number of threads: with 4 threads and 10
        // patches, worker 1 renders patches 1, 5 and 9.
        for (size_t i = t; i < patches.size(); i += threads)
          rendered[i] = Synth::Render(patches[i].patch, options.sampleRate, patches[i].seed);
      }));
    }
    // The results may be moved out only after the workers have finished, so this wait must stay
    // ahead of the next loop.
    for (auto& j : jobs) j.get();
    for (size_t i = 0; i < patches.size(); ++i)
      b._sounds[patches[i].name] = std::make_shared<SampleBuffer>(std::move(rendered[i]));
  }

  if (const json* parameters = section("parameters")) {
    for (const auto& [name, def] : parameters->items()) {
      BankParameter p;
      bool good = def.is_object();
      if (good && def.contains("range")) {
        const json& r = def["range"];
        good = r.is_array() && r.size() == 2 && r[0].is_number() && r[1].is_number() && r[0].get<float>() < r[1].get<float>();
        if (good) p.min = r[0].get<float>(), p.max = r[1].get<float>();
      }
      // Starts the default at the low end, which Number leaves alone when the key is missing. With
      // a range of 10 to 20 and no default the value is 10, while a default of 5 refuses the
      // parameter.
      p.defaultValue = p.min;
      good = good && Number(def, "default", p.defaultValue, p.min, p.max);
      if (good && def.contains("global")) good = def["global"].is_boolean() && (p.global = def["global"].get<bool>(), true);
      if (good && def.contains("bus")) {
        std::string bus = def["bus"].is_string() ? def["bus"].get<std::string>() : "";
        good = bus == "music" || bus == "sfx";
        p.bus = bus == "music" ? AudioBus::music : AudioBus::sfx;
        p.hasBus = true;
        // A parameter that drives a bus is made global even if the entry says "global": false, and
        // it needs a curve to turn its value into a bus gain.
        p.global = true;
        if (good) good = def.contains("curve") && Curve(def["curve"], p.busCurve);
      }
      if (!good) {
        error("parameter \"" + name + "\" is malformed");
        continue;
      }
      b._parameters[name] = p;
    }
  }

  if (const json* switches = section("switches")) {
    for (const auto& [group, values] : switches->items()) {
      std::vector<std::string> names;
      if (!Names(values, names)) {
        error("switch group \"" + group + "\" is malformed");
        continue;
      }
      b._switches[group] = {names.begin(), names.end()};
    }
  }

  if (const json* snapshots = section("snapshots")) {
    for (const auto& [name, def] : snapshots->items()) {
      MixSnapshot s;
      // Fields missing from the entry keep the defaults of MixSnapshot, but one bad number refuses
      // the whole snapshot.
      bool good = def.is_object() && Number(def, "musicGain", s.musicGain, 0, 4) && Number(def, "sfxGain", s.sfxGain, 0, 4) &&
                  Number(def, "musicLowpass", s.musicLowpass, 50, 20000) && Number(def, "sfxLowpass", s.sfxLowpass, 50, 20000) &&
                  Number(def, "fade", s.fade, 0, 10) && Number(def, "hold", s.hold, 0, 600);
      if (!good) {
        error("snapshot \"" + name + "\" is malformed");
        continue;
      }
      b._snapshots[name] = s;
    }
  }

  if (const json* instruments = section("instruments")) {
    for (const auto& [name, def] : instruments->items()) {
      SynthLayer layer;
      std::string why;
      // Works on a copy, since a key may have to be added. A layer without "type" counts as a
      // tone, and a tone without "freq" gets 440 before it is parsed.
      json d = def;
      if (d.is_object() && !d.contains("freq") && d.value("type", std::string("tone")) == "tone") d["freq"] = 440;
      if (!ParseSynthLayer(d, layer, why)) {
        error("instrument \"" + name + "\": " + why);
        continue;
      }
      b._instruments[name] = layer;
    }
  }

  if (const json* music = section("music")) {
    // A malformed fade leaves this value as it was, so the bank keeps its preset fade and the
    // tunes are still read.
    float fade = b._musicFade;
    if (!Number(*music, "fade", fade, 0, 20)) error("music \"fade\" is malformed");
    b._musicFade = fade;
    if (music->contains("tunes") && (*music)["tunes"].is_object()) {
      for (const auto& [name, def] : (*music)["tunes"].items()) {
        TuneSpec spec;
        std::string why;
        if (!MusicGenerator::ParseTune(def, spec, why)) {
          error("tune \"" + name + "\": " + why);
          continue;
        }
        bool good = true;
        // Does not stop at the first unknown instrument, so each one gets a message before the
        // tune is dropped. A part with an empty name is silent and needs no check.
        for (const TunePart* part : {&spec.lead, &spec.arp, &spec.pad, &spec.bass})
          if (!part->instrument.empty() && !b._instruments.count(part->instrument)) {
            error("tune \"" + name + "\": unknown instrument \"" + part->instrument + "\"");
            good = false;
          }
        if (good) b._tunes[name] = spec;
      }
    } else if (music->contains("tunes")) {
      error("music \"tunes\" is not an object");
    }
  }

  if (const json* states = section("states")) {
    for (const auto& [group, def] : states->items()) {
      StateGroupDef g;
      bool good = def.is_object() && def.contains("values") && def["values"].is_object();
      if (good) {
        // A bad value is left out alone and its group keeps the others; a missing or non-object
        // "values" refuses the whole group. Snapshot and tune names are optional, but must be in
        // the tables filled above.
        for (const auto& [value, vdef] : def["values"].items()) {
          StateValueDef v;
          if (!vdef.is_object()) {
            error("state \"" + group + "\" value \"" + value + "\" is malformed");
            continue;
          }
          if (vdef.contains("snapshot")) {
            if (!vdef["snapshot"].is_string() || !b._snapshots.count(vdef["snapshot"].get<std::string>())) {
              error("state \"" + group + "\" value \"" + value + "\": unknown snapshot");
              continue;
            }
            v.snapshot = vdef["snapshot"].get<std::string>();
          }
          if (vdef.contains("tune")) {
            if (!vdef["tune"].is_string() || !b._tunes.count(vdef["tune"].get<std::string>())) {
              error("state \"" + group + "\" value \"" + value + "\": unknown tune");
              continue;
            }
            v.tune = vdef["tune"].get<std::string>();
          }
          g.values[value] = v;
        }
        g.defaultValue = def.value("default", std::string());
      }
      if (!good) {
        error("state group \"" + group + "\" is malformed");
        continue;
      }
      b._states[group] = g;
    }
  }

  // Events last: they refer to everything above.
  if (const json* events = section("events")) {
    for (const auto& [name, def] : events->items()) {
      std::string prefix = "event \"" + name + "\": ";
      if (!def.is_object()) {
        error(prefix + "not an object");
        continue;
      }
      // Both forms of an event become one list here: an object without "actions" is itself the
      // single action.
      std::vector<json> actionDefs;
      if (def.contains("actions")) {
        if (!def["actions"].is_array() || def["actions"].empty()) {
          error(prefix + "bad \"actions\"");
          continue;
        }
        for (const json& a : def["actions"]) actionDefs.push_back(a);
      } else {
        actionDefs.push_back(def);
      }
      SoundEventDef ev;
      bool good = true;
      for (const json& a : actionDefs) {
        EventAction act;
        // Records the message and marks the event as failed, but cannot leave the loop itself, so
        // callers break after it. A break inside a nested loop leaves only that loop, hence the
        // extra checks of good further down.
        auto bad = [&](const std::string& what) {
          error(prefix + what);
          good = false;
        };
        if (!a.is_object()) {
          bad("an action is not an object");
          break;
        }
        if (!Number(a, "volume", act.volume, 0, 8) || !Number(a, "pitch", act.pitch, 0.05f, 8) ||
            !Number(a, "volumeJitter", act.volumeJitter, 0, 1) || !Number(a, "pitchJitter", act.pitchJitter, 0, 1) ||
            !Number(a, "delay", act.delay, 0, 60) || !Number(a, "fade", act.fade, 0, 30)) {
          bad("a number is malformed");
          break;
        }
        if (a.contains("on")) {
          if (!a["on"].is_boolean()) {
            bad("bad \"on\"");
            break;
          }
          act.on = a["on"].get<bool>();
        }
        // The first of "play", "stop", "music" and "snapshot" that is present decides the kind, so
        // an action with both "play" and "stop" is a play action.
        if (a.contains("play")) {
          act.kind = EventAction::Kind::play;
          const json& p = a["play"];
          if (p.is_object()) {
            if (!p.contains("switch") || !p["switch"].is_string() || !p.contains("cases") || !p["cases"].is_object()) {
              bad("bad switch choice");
              break;
            }
            act.choice.switchGroup = p["switch"].get<std::string>();
            if (!b._switches.count(act.choice.switchGroup)) {
              bad("unknown switch group \"" + act.choice.switchGroup + "\"");
              break;
            }
            for (const auto& [value, names] : p["cases"].items()) {
              std::vector<std::string> list;
              if (!Names(names, list) || !b.HasSwitch(act.choice.switchGroup, value)) {
                bad("bad case \"" + value + "\"");
                break;
              }
              act.choice.cases[value] = list;
            }
            if (!good) break;
            act.choice.defaultCase = p.value("default", std::string());
            if (!act.choice.defaultCase.empty() && !act.choice.cases.count(act.choice.defaultCase)) {
              bad("default case \"" + act.choice.defaultCase + "\" has no sound");
              break;
            }
          } else if (!Names(p, act.choice.sounds)) {
            bad("bad \"play\"");
            break;
          }
          // There is no break here, so each unknown sound gets its own message before good is
          // tested.
          for (const std::string& s : act.choice.AllSounds())
            if (!b._soundNames.count(s)) bad("unknown sound \"" + s + "\"");
          if (!good) break;
          if (a.contains("loop")) {
            // An empty id is refused because an empty loopId marks a play action that does not
            // loop.
            if (!a["loop"].is_string() || a["loop"].get<std::string>().empty()) {
              bad("bad \"loop\"");
              break;
            }
            act.loopId = a["loop"].get<std::string>();
          }
          std::string bus = a.value("bus", std::string("sfx"));
          if (bus != "sfx" && bus != "music") {
            bad("bad \"bus\"");
            break;
          }
          act.bus = bus == "music" ? AudioBus::music : AudioBus::sfx;
          if (a.contains("rtpc")) {
            if (!a["rtpc"].is_array()) {
              bad("bad \"rtpc\"");
              break;
            }
            for (const json& r : a["rtpc"]) {
              RtpcBinding binding;
              std::string target = r.is_object() ? r.value("target", std::string()) : "";
              if (!r.is_object() || !r.contains("name") || !r["name"].is_string() || (target != "pitch" && target != "volume") ||
                  !r.contains("curve") || !Curve(r["curve"], binding.curve)) {
                bad("bad \"rtpc\" binding");
                break;
              }
              binding.parameter = r["name"].get<std::string>();
              binding.target = target == "pitch" ? RtpcBinding::Target::pitch : RtpcBinding::Target::volume;
              if (!b._parameters.count(binding.parameter)) {
                bad("unknown parameter \"" + binding.parameter + "\"");
                break;
              }
              act.rtpcs.push_back(binding);
            }
            if (!good) break;
          }
        } else if (a.contains("stop")) {
          act.kind = EventAction::Kind::stop;
          if (!a["stop"].is_string()) {
            bad("bad \"stop\"");
            break;
          }
          act.loopId = a["stop"].get<std::string>();
        } else if (a.contains("music")) {
          act.kind = EventAction::Kind::music;
          if (!a["music"].is_boolean()) {
            bad("bad \"music\"");
            break;
          }
          // Replaces whatever "on" set earlier, so for a music action the value of "music"
          // decides.
          act.on = a["music"].get<bool>();
        } else if (a.contains("snapshot")) {
          act.kind = EventAction::Kind::snapshot;
          if (!a["snapshot"].is_string() || !b._snapshots.count(a["snapshot"].get<std::string>())) {
            bad("unknown snapshot");
            break;
          }
          act.snapshot = a["snapshot"].get<std::string>();
        } else {
          bad("an action needs \"play\", \"stop\", \"music\" or \"snapshot\"");
          break;
        }
        ev.actions.push_back(std::move(act));
      }
      // The event is stored only if all its actions passed. One bad action drops the good ones
      // too, so no half-built event can be found later.
      if (good) b._events[name] = std::move(ev);
    }
  }
  return bank;
}

}  // namespace engine
