/*
 * Fills a SynthPatch from JSON and answers what the renderer asks of it: a curve's value at a
 * time, and when a layer or the whole patch ends. ParseSynthPatch reads the global settings and
 * calls ParseSynthLayer for the layers, which calls itself for an instrument. Failures return
 * false with a message that outer levels may prefix with the place. Optional keys left out keep
 * the value the struct already holds, and lists are appended to, so pass in fresh objects and drop
 * them after a failure.
 */
#include "engine/audio/SynthPatch.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

using nlohmann::json;

float SynthCurve::At(float t, bool geometric) const {
  if (points.empty()) return 0;
  if (t <= points.front().first || points.size() == 1) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // Points must be in time order. The returns above leave t strictly between first and last, so
  // the point found has one before it. Where two inner points share a time, the later one wins
  // from that time on, which makes a step.
  auto it = std::upper_bound(points.begin(), points.end(), t, [](float v, const auto& p) { return v < p.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  float span = b.first - a.first;
  float u = span > 0 ? (t - a.first) / span : 1.0f;
  // Interpolates by ratio, as pitch is heard: halfway from 200 to 800 this gives 400, where the
  // linear line gives 500. A ratio needs both values above zero, so other pairs fall through to
  // linear.
  if (geometric && a.second > 0 && b.second > 0) return a.second * std::pow(b.second / a.second, u);
  return a.second + (b.second - a.second) * u;
}

float SynthCurve::Max() const {
  // Starting at 0 makes an empty or wholly negative curve return 0, which the parsers test for to
  // refuse a frequency curve that is nowhere above zero.
  float m = 0;
  for (const auto& p : points) m = std::max(m, p.second);
  return m;
}

float SynthLayer::End() const {
  if (kind == Kind::notes) {
    float end = 0;
    float release = instrument ? instrument->envelope.release : 0;
    for (const SynthNote& n : notes) end = std::max(end, n.time + n.duration + release);
    return delay + end;
  }
  if (kind == Kind::voice) {
    float end = 0;
    for (const SynthSyllable& s : syllables) end = std::max(end, s.start + s.duration + 0.05f);
    return delay + std::max(end, duration);
  }
  return delay + duration;
}

float SynthPatch::LayersEnd() const {
  float end = 0;
  for (const SynthLayer& l : layers) end = std::max(end, l.End());
  return end;
}

namespace {

// "C4" = 60, "A4" = 69, "F#5", "Bb3".
bool NoteNameToMidi(const std::string& name, float& midi) {
  static constexpr int OFFSETS[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return false;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return false;
  int value = OFFSETS[letter - 'A'];
  size_t i = 1;
  // The first letter may be in either case, but a flat is a lower-case b in second place: "bb3"
  // reads as B flat 3.
  if (name[i] == '#') value++, i++;
  else if (name[i] == 'b') value--, i++;
  if (i >= name.size()) return false;
  int octave = 0;
  bool negative = name[i] == '-';
  if (negative) i++;
  if (i >= name.size()) return false;
  for (; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    octave = octave * 10 + (name[i] - '0');
  }
  if (negative) octave = -octave;
  // Octave -1 starts at 0: F#5 is 5 + 1 for the letter and sharp plus 6 * 12, giving 78.
  midi = static_cast<float>(value + (octave + 1) * 12);
  return true;
}

float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

bool ReadNumber(const json& j, float& out) {
  if (j.is_number()) {
    double v = j.get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
  }
  return false;
}

// A frequency may be given as a note name.
bool ReadFrequency(const json& j, float& out) {
  // A plain number here means Hz, while a plain number in ReadNote means a MIDI note.
  if (j.is_string()) {
    float midi;
    if (!NoteNameToMidi(j.get<std::string>(), midi)) return false;
    out = MidiToHz(midi);
    return true;
  }
  return ReadNumber(j, out);
}

bool ReadCurve(const json& j, float span, bool frequency, SynthCurve& curve) {
  auto read = [&](const json& v, float& out) { return frequency ? ReadFrequency(v, out) : ReadNumber(v, out); };
  curve.points.clear();
  float v;
  if (read(j, v)) {
    curve.points.push_back({0.0f, v});
    return true;
  }
  if (!j.is_array() || j.empty()) return false;
  if (!j[0].is_array()) {
    // [start, end] or [v0, v1, v2...] spread evenly over the span
    size_t n = j.size();
    for (size_t i = 0; i < n; ++i) {
      if (!read(j[i], v)) return false;
      // [200, 400, 800] over a span of 0.6 lands at 0, 0.3 and 0.6. A lone value goes to 0, which
      // avoids dividing by n - 1 = 0.
      curve.points.push_back({n > 1 ? span * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f, v});
    }
    return true;
  }
  float lastT = -1e9f;
  for (const json& p : j) {
    float t;
    // Refuses times that go backwards, because SynthCurve::At searches the points by bisection.
    // Equal times pass and form a step.
    if (!p.is_array() || p.size() != 2 || !ReadNumber(p[0], t) || !read(p[1], v) || t < lastT) return false;
    curve.points.push_back({t, v});
    lastT = t;
  }
  return true;
}

template <typename Enum, size_t N>
bool ReadEnum(const json& j, const std::pair<const char*, Enum> (&table)[N], Enum& out) {
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  for (const auto& [name, value] : table)
    if (s == name) {
      out = value;
      return true;
    }
  return false;
}

constexpr std::pair<const char*, Waveform> WAVES[] = {
    {"sine", Waveform::sine}, {"triangle", Waveform::triangle}, {"square", Waveform::square},
    {"saw", Waveform::saw}, {"pulse", Waveform::pulse}};
constexpr std::pair<const char*, NoiseColor> NOISES[] = {
    {"white", NoiseColor::white}, {"pink", NoiseColor::pink}, {"brown", NoiseColor::brown}};
constexpr std::pair<const char*, FilterType> FILTERS[] = {
    {"lowpass", FilterType::lowpass}, {"highpass", FilterType::highpass}, {"bandpass", FilterType::bandpass}};

// Returns false so that a caller can set the message and leave in one statement. Callers may build
// what from error itself, as the new string is complete before error is overwritten.
bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// A missing key counts as success and leaves out as it was, so defaults live in the structs. The
// limits are inclusive; a number outside them has already been written to out when this fails.
bool ReadOptional(const json& j, const char* key, float& out, std::string& error, float lo = -1e9f, float hi = 1e9f) {
  if (!j.contains(key)) return true;
  if (!ReadNumber(j[key], out) || out < lo || out > hi) return Fail(error, std::string("bad \"") + key + "\"");
  return true;
}

bool ReadSyllable(const json& j, SynthSyllable& s, std::string& error) {
  if (!j.is_object()) return Fail(error, "a syllable is not an object");
  // Must match the names VowelFormants knows: one added just here would pass and sound as "uh".
  static const char* VOWELS[] = {"a", "e", "i", "o", "u", "uh"};
  static const char* ONSETS[] = {"", "m", "n", "h", "b", "w", "y", "g"};
  auto oneOf = [](const std::string& v, auto& list) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
  };
  if (j.contains("v")) {
    if (!j["v"].is_string() || !oneOf(j["v"].get<std::string>(), VOWELS)) return Fail(error, "bad syllable vowel");
    s.vowel = j["v"].get<std::string>();
  }
  if (j.contains("to")) {
    if (!j["to"].is_string() || !oneOf(j["to"].get<std::string>(), VOWELS)) return Fail(error, "bad syllable \"to\" vowel");
    s.endVowel = j["to"].get<std::string>();
  }
  if (j.contains("on")) {
    if (!j["on"].is_string() || !oneOf(j["on"].get<std::string>(), ONSETS)) return Fail(error, "bad syllable onset");
    s.onset = j["on"].get<std::string>();
  }
  if (!ReadOptional(j, "t", s.start, error, 0, 60) || !ReadOptional(j, "d", s.duration, error, 0.01f, 60) ||
      !ReadOptional(j, "gain", s.gain, error, 0, 4) || !ReadOptional(j, "growl", s.growl, error, 0, 1))
    return Fail(error, "syllable: " + error);
  // Read after "d", because an evenly spread pitch curve covers s.duration.
  if (!j.contains("f") || !ReadCurve(j["f"], s.duration, true, s.pitch) || s.pitch.Max() <= 0)
    return Fail(error, "syllable without a pitch \"f\"");
  return true;
}

bool ReadNote(const json& j, SynthNote& n) {
  // [time, note, duration, velocity?]
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  if (!ReadNumber(j[0], n.time) || n.time < 0) return false;
  if (j[1].is_string()) {
    if (!NoteNameToMidi(j[1].get<std::string>(), n.midi)) return false;
  } else if (!ReadNumber(j[1], n.midi)) {
    return false;
  }
  if (!ReadNumber(j[2], n.duration) || n.duration <= 0) return false;
  if (j.size() == 4 && (!ReadNumber(j[3], n.velocity) || n.velocity < 0)) return false;
  return true;
}

}  // namespace

bool ParseSynthLayer(const json& j, SynthLayer& layer, std::string& error) {
  if (!j.is_object()) return Fail(error, "a layer is not an object");
  std::string type = j.value("type", std::string("tone"));
  if (type == "tone") layer.kind = SynthLayer::Kind::tone;
  else if (type == "noise") layer.kind = SynthLayer::Kind::noise;
  else if (type == "voice") layer.kind = SynthLayer::Kind::voice;
  else if (type == "notes") layer.kind = SynthLayer::Kind::notes;
  else return Fail(error, "unknown layer type \"" + type + "\"");

  // The limits are ones the renderer leans on: delay and duration become unsigned frame counts, so
  // they must not be negative. The chain stops at the first bad key, whose message is then in
  // error.
  if (!ReadOptional(j, "delay", layer.delay, error, 0, 60) || !ReadOptional(j, "dur", layer.duration, error, 0.001f, 120) ||
      !ReadOptional(j, "gain", layer.gain, error, 0, 16) || !ReadOptional(j, "pan", layer.pan, error, -1, 1) ||
      !ReadOptional(j, "detune", layer.detune, error, -1200, 1200) ||
      !ReadOptional(j, "pw", layer.pulseWidth, error, 0.01f, 0.99f) ||
      !ReadOptional(j, "transpose", layer.transpose, error, -48, 48))
    return false;
  if (j.contains("wave") && !ReadEnum(j["wave"], WAVES, layer.wave)) return Fail(error, "bad \"wave\"");
  if (j.contains("color") && !ReadEnum(j["color"], NOISES, layer.noise)) return Fail(error, "bad noise \"color\"");

  // Lets a pitch curve finish before the layer does: with "dur" 1 and "sweep" 0.1, [800, 200]
  // reaches 200 after 0.1 s and stays there. It must be read after "dur", its default, and has no
  // effect on curves with their own times.
  float sweep = layer.duration;
  if (!ReadOptional(j, "sweep", sweep, error, 0.001f, 120)) return false;
  if (j.contains("freq")) {
    if (!ReadCurve(j["freq"], sweep, true, layer.frequency) || layer.frequency.Max() <= 0) return Fail(error, "bad \"freq\"");
  } else if (layer.kind == SynthLayer::Kind::tone) {
    return Fail(error, "a tone layer needs \"freq\"");
  }
  for (auto [key, rate, depth] : {std::tuple{"vibrato", &layer.vibratoRate, &layer.vibratoDepth},
                                  std::tuple{"tremolo", &layer.tremoloRate, &layer.tremoloDepth}}) {
    if (!j.contains(key)) continue;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !ReadNumber(v[0], *rate) || !ReadNumber(v[1], *depth) || *rate < 0)
      return Fail(error, std::string("bad \"") + key + "\" (want [rate, depth])");
  }
  if (j.contains("fm")) {
    const json& fm = j["fm"];
    // RenderTone takes a ratio above zero as the sign that FM is on, so zero is refused here
    // instead of being ignored there.
    if (!fm.is_object() || !fm.contains("ratio") || !ReadNumber(fm["ratio"], layer.fmRatio) || layer.fmRatio <= 0)
      return Fail(error, "bad \"fm\" ratio");
    if (!fm.contains("index") || !ReadCurve(fm["index"], layer.duration, false, layer.fmIndex))
      return Fail(error, "bad \"fm\" index");
  }
  if (j.contains("env")) {
    const json& e = j["env"];
    if (!e.is_object()) return Fail(error, "bad \"env\"");
    SynthEnvelope& env = layer.envelope;
    // Decay has a floor because the envelope divides by it. Attack and release may be 0, as
    // EnvelopeState raises them to its own minimums.
    if (!ReadOptional(e, "a", env.attack, error, 0, 60) || !ReadOptional(e, "d", env.decay, error, 0.001f, 60) ||
        !ReadOptional(e, "s", env.sustain, error, 0, 1) || !ReadOptional(e, "r", env.release, error, 0, 60))
      return Fail(error, "env: " + error);
  }
  if (j.contains("filter")) {
    const json& f = j["filter"];
    if (!f.is_object() || !f.contains("type") || !ReadEnum(f["type"], FILTERS, layer.filter.type))
      return Fail(error, "bad \"filter\" type");
    // Independent of the layer's "sweep": an evenly spread cutoff covers the full duration unless
    // the filter sets its own.
    float fsweep = layer.duration;
    if (!ReadOptional(f, "sweep", fsweep, error, 0.001f, 120)) return Fail(error, "filter: " + error);
    if (!f.contains("freq") || !ReadCurve(f["freq"], fsweep, true, layer.filter.cutoff) || layer.filter.cutoff.Max() <= 0)
      return Fail(error, "bad \"filter\" freq");
    if (!ReadOptional(f, "q", layer.filter.q, error, 0.1f, 40)) return Fail(error, "filter: " + error);
  }
  if (layer.kind == SynthLayer::Kind::voice) {
    if (!ReadOptional(j, "size", layer.formantScale, error, 0.5f, 3) || !ReadOptional(j, "breath", layer.breath, error, 0, 1))
      return false;
    if (!j.contains("syllables") || !j["syllables"].is_array() || j["syllables"].empty())
      return Fail(error, "a voice layer needs \"syllables\"");
    for (const json& s : j["syllables"]) {
      SynthSyllable syl;
      if (!ReadSyllable(s, syl, error)) return false;
      layer.syllables.push_back(std::move(syl));
    }
  }
  if (layer.kind == SynthLayer::Kind::notes) {
    if (!j.contains("inst")) return Fail(error, "a notes layer needs \"inst\"");
    auto inst = std::make_shared<SynthLayer>();
    // A copy, so that a pitch can be put in without touching the input. 440 is the reference
    // RenderNotes divides by, so the scaled curve becomes the note's own frequency: for A5, 440 *
    // 880 / 440 = 880.
    json instJson = j["inst"];
    if (instJson.is_object() && !instJson.contains("freq")) instJson["freq"] = 440;
    if (!ParseSynthLayer(instJson, *inst, error)) return Fail(error, "inst: " + error);
    // Keeps instruments one level deep: RenderNotes calls RenderLayer, and a notes instrument
    // would bring another set of notes inside each note.
    if (inst->kind != SynthLayer::Kind::tone && inst->kind != SynthLayer::Kind::noise)
      return Fail(error, "inst: an instrument is a tone or noise layer");
    layer.instrument = inst;
    if (!j.contains("notes") || !j["notes"].is_array() || j["notes"].empty())
      return Fail(error, "a notes layer needs \"notes\"");
    for (const json& n : j["notes"]) {
      SynthNote note;
      if (!ReadNote(n, note)) return Fail(error, "bad note (want [time, note, duration, velocity])");
      layer.notes.push_back(note);
    }
  }
  return true;
}

bool ParseSynthPatch(const json& j, SynthPatch& patch, std::string& error) {
  if (!j.is_object()) return Fail(error, "not an object");
  if (!ReadOptional(j, "peak", patch.peak, error, 0, 1) || !ReadOptional(j, "length", patch.length, error, 0, 600) ||
      !ReadOptional(j, "crossfade", patch.loopCrossfade, error, 0, 10))
    return false;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return Fail(error, "bad \"loop\"");
    patch.loop = j["loop"].get<bool>();
  }
  if (j.contains("stereo")) {
    if (!j["stereo"].is_boolean()) return Fail(error, "bad \"stereo\"");
    patch.channels = j["stereo"].get<bool>() ? 2 : 1;
  }
  if (j.contains("reverb")) {
    const json& r = j["reverb"];
    if (!r.is_object() || !ReadOptional(r, "mix", patch.effects.reverbMix, error, 0, 1) ||
        !ReadOptional(r, "size", patch.effects.reverbSize, error, 0, 1) ||
        !ReadOptional(r, "damp", patch.effects.reverbDamping, error, 0, 1))
      return Fail(error, "bad \"reverb\"");
  }
  if (j.contains("echo")) {
    const json& e = j["echo"];
    // Feedback stays below 1 so that the repeats die away and Synth::Render can give them a finite
    // tail.
    if (!e.is_object() || !ReadOptional(e, "delay", patch.effects.echoDelay, error, 0.001f, 2) ||
        !ReadOptional(e, "feedback", patch.effects.echoFeedback, error, 0, 0.95f) ||
        !ReadOptional(e, "mix", patch.effects.echoMix, error, 0, 1))
      return Fail(error, "bad \"echo\"");
  }
  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) return Fail(error, "no \"layers\"");
  int index = 0;
  for (const json& l : j["layers"]) {
    SynthLayer layer;
    // Messages grow outward, for example: layer 2: env: bad "a". Layers are counted from 0.
    if (!ParseSynthLayer(l, layer, error)) return Fail(error, "layer " + std::to_string(index) + ": " + error);
    patch.layers.push_back(std::move(layer));
    ++index;
  }
  // A length of 0 counts as not given. This has to wait until the layers are in, as LayersEnd
  // walks them.
  if (patch.loop && patch.length <= 0) patch.length = patch.LayersEnd();
  return true;
}

}  // namespace engine
