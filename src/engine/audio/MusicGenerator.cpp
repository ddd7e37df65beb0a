/*
 * Turns a JSON tune description into a stereo loop that repeats without a seam. ParseTune
 * validates the description into a TuneSpec, Compose writes it out as timed notes, and Render
 * calls Compose, synthesizes the notes part by part, pans and sums them, and wraps the ringing
 * tail back to the start. Composer supplies the melody as a random walk over scale indices,
 * carrying its position from bar to bar. The draws come from generators seeded by the spec, so
 * adding, removing or reordering them changes the resulting tune.
 */
#include "engine/audio/MusicGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRandom.h"
#include "engine/audio/Synth.h"

namespace engine {

using nlohmann::json;

namespace {

bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// A missing key succeeds and leaves the caller's default in place. Both bounds are inclusive, and
// the finite check is needed because NaN would pass the two comparisons.
bool ReadFloat(const json& j, const char* key, float& out, float lo, float hi, std::string& error) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
    return Fail(error, std::string("bad \"") + key + "\"");
  out = v.get<float>();
  return true;
}

// As with ReadFloat, a missing key keeps the existing list, but an empty array is an error. The
// old contents are replaced, not extended.
bool ReadInts(const json& j, const char* key, std::vector<int>& out, int lo, int hi, std::string& error) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  if (!v.is_array() || v.empty()) return Fail(error, std::string("bad \"") + key + "\"");
  out.clear();
  for (const json& e : v) {
    if (!e.is_number_integer() || e.get<int>() < lo || e.get<int>() > hi) return Fail(error, std::string("bad \"") + key + "\"");
    out.push_back(e.get<int>());
  }
  return true;
}

// Accepts either a plain instrument name or an object with "inst" and optional gain, pan and
// octave. A fractional octave is cut towards zero, so 1.5 counts as 1.
bool ReadPart(const json& j, const char* key, TunePart& part, std::string& error) {
  if (!j.contains(key)) return true;
  const json& p = j[key];
  if (p.is_string()) {
    part.instrument = p.get<std::string>();
    return true;
  }
  if (!p.is_object() || !p.contains("inst") || !p["inst"].is_string())
    return Fail(error, std::string("bad part \"") + key + "\"");
  part.instrument = p["inst"].get<std::string>();
  float octave = 0;
  if (!ReadFloat(p, "gain", part.gain, 0, 4, error) || !ReadFloat(p, "pan", part.pan, -1, 1, error) ||
      !ReadFloat(p, "octave", octave, -3, 3, error))
    return Fail(error, std::string(key) + ": " + error);
  part.octave = static_cast<int>(octave);
  return true;
}

// Each scale has seven degrees, matching the 0 to 6 range ParseTune accepts for chords and melody
// degrees. An empty result means the name is unknown.
std::vector<int> ScaleByName(const std::string& name) {
  if (name == "major") return {0, 2, 4, 5, 7, 9, 11};
  if (name == "lydian") return {0, 2, 4, 6, 7, 9, 11};
  if (name == "mixolydian") return {0, 2, 4, 5, 7, 9, 10};
  if (name == "dorian") return {0, 2, 3, 5, 7, 9, 10};
  if (name == "minor") return {0, 2, 3, 5, 7, 8, 10};
  return {};
}

// Semitones above the root of a scale index (which may be negative or beyond an octave).
int Semitones(const std::vector<int>& scale, int index) {
  int n = static_cast<int>(scale.size());
  // Rounds down for negative indices as well, which keeps degree within the scale. In major, index
  // -1 gives octave -1 and degree 6, so -12 + 11 = -1 semitone; index 9 gives octave 1 and degree
  // 2, so 16.
  int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
  int degree = index - octave * n;
  return octave * 12 + scale[static_cast<size_t>(degree)];
}

// The plain remainder of a negative number is negative in C++; this maps -1 with n = 7 to 6.
int Mod(int a, int n) { return ((a % n) + n) % n; }

// Rhythms of one bar in eighths; negative values are rests.
const std::vector<std::vector<int>>& Rhythms(int beatsPerBar, bool busy) {
  // The absolute values in a row must add up to the bar, 8 eighths here and 6 in the three-beat
  // sets, because Bar places notes by summing them.
  static const std::vector<std::vector<int>> CALM4 = {{2, 2, 4}, {4, 2, 2}, {4, 4}, {2, 2, 2, 2}, {3, 1, 4}, {-2, 2, 4}};
  static const std::vector<std::vector<int>> BUSY4 = {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {1, 1, 2, 2, 2},
                                                      {3, 3, 2}, {2, 2, 1, 1, 2}, {-2, 2, 2, 2}};
  static const std::vector<std::vector<int>> CALM3 = {{4, 2}, {2, 4}, {2, 2, 2}, {-2, 2, 2}};
  static const std::vector<std::vector<int>> BUSY3 = {{2, 2, 2}, {3, 1, 2}, {2, 1, 1, 2}, {1, 1, 2, 2}};
  if (beatsPerBar == 3) return busy ? BUSY3 : CALM3;
  return busy ? BUSY4 : CALM4;
}

struct MelodyNote {
  int slot;      // eighth within the bar
  int length;    // eighths
  int degree;    // scale index
  bool rest;
};
using BarMelody = std::vector<MelodyNote>;

// Walks a melody through the scale. The current degree, last direction and repeat count persist
// between calls, so bars have to be requested in the order they should be composed. It keeps a
// reference to the spec, which must outlive it.
class Composer {
 public:
  explicit Composer(const TuneSpec& spec) : _spec(spec), _random(spec.seed * 2654435761u + 17u) {
    _scaleSize = static_cast<int>(spec.scale.size());
    _slots = spec.beatsPerBar * 2;
    // Starts on one of the degrees 3, 4 or 5, around the middle of the range.
    _current = CENTER - 1 + _random.Index(3);
  }

  // Gives the chord's scale degree for a bar. The progression restarts with each four-bar phrase,
  // and in tunes of 16 bars or more the third phrase uses bProgression if there is one. With
  // chordBars = 2 and progression 0, 4, 5, 3, the four bars get 0, 0, 4, 4.
  int ChordDegree(int bar) const {
    int phrase = bar / 4;
    bool middle = _spec.bars >= 16 && phrase == 2;
    const std::vector<int>& prog = (middle && !_spec.bProgression.empty()) ? _spec.bProgression : _spec.progression;
    int index = (bar % 4) / std::max(1, _spec.chordBars);
    return prog[static_cast<size_t>(index) % prog.size()];
  }

  // A chord is its base degree plus the degrees 2 and 4 scale steps above, in whatever octave. For
  // chord 4, degree 1 qualifies: 1 - 4 = -3, which wraps to 4.
  bool IsChordTone(int degree, int chord) const {
    int d = Mod(degree - chord, _scaleSize);
    return d == 0 || d == 2 || d == 4;
  }
  bool Allowed(int degree) const {
    if (_spec.melodyDegrees.empty()) return true;
    int d = Mod(degree, _scaleSize);
    return std::find(_spec.melodyDegrees.begin(), _spec.melodyDegrees.end(), d) != _spec.melodyDegrees.end();
  }
  BarMelody Bar(int bar, bool cadence, bool finalCadence) {
    int chord = ChordDegree(bar);
    std::vector<int> rhythm;
    if (cadence) {
      rhythm = _spec.beatsPerBar == 3 ? std::vector<int>{2, 4} : std::vector<int>{2, 2, 4};
      // Two cadences in five use this broader rhythm instead. In both forms the bar ends on a long
      // note.
      if (_random.Value() < 0.4f) rhythm = _spec.beatsPerBar == 3 ? std::vector<int>{6} : std::vector<int>{4, 4};
    } else {
      // Density is the chance that a bar draws from the busy rhythms rather than the calm ones.
      bool busy = _random.Value() < _spec.density;
      const auto& set = Rhythms(_spec.beatsPerBar, busy);
      rhythm = set[static_cast<size_t>(_random.Index(static_cast<int>(set.size())))];
    }
    BarMelody notes;
    int slot = 0;
    for (size_t i = 0; i < rhythm.size(); ++i) {
      int len = std::abs(rhythm[i]);
      if (rhythm[i] < 0) {
        notes.push_back({slot, len, 0, true});
        slot += len;
        continue;
      }
      bool strong = slot == 0 || slot == _slots / 2 || len >= 4;
      bool last = i + 1 == rhythm.size();
      // The last note is treated as strong wherever it falls, so a bar comes to rest on a chord
      // tone, or on the root at the final cadence.
      notes.push_back({slot, len, Choose(chord, strong || last, last && finalCadence), false});
      slot += len;
    }
    return notes;
  }

  // Mostly steps that keep their direction, a few skips, a pull back towards the middle; chord
  // tones on the strong beats; never the same note three times running.
  int Choose(int chord, bool strong, bool home) {
    int dir = Direction();
    float r = _random.Value();
    // Out of 100 notes, roughly 8 aim to stay put, 60 move one step, 22 move two, and 10 leap
    // three or four.
    int size = r < 0.08f ? 0 : r < 0.68f ? 1 : r < 0.9f ? 2 : 3 + _random.Index(2);
    int target = Clamp(_current + dir * size);
    if (strong) {
      target = SnapToChord(target, chord, dir);
    } else {
      // Only weak notes are checked against melodyDegrees. The guard ends the search when the
      // target is pinned at the edge of the range and can no longer move.
      for (int guard = 0; guard < 8 && !Allowed(target); ++guard) target = Clamp(target + dir);
    }
    if (target == _current) {
      // One repeat is let through. The second in a row brings _repeats to 2 and sends the line on
      // to another note.
      if (++_repeats >= 2) target = strong ? NextChordTone(_current, chord, dir) : Clamp(_current + dir);
    }
    if (home) target = ClosestRoot(target);
    // The last direction is taken from the final target, after snapping, because that may differ
    // from the direction first drawn.
    if (target != _current) {
      _repeats = 0;
      _lastDir = target > _current ? 1 : -1;
    }
    _current = target;
    return target;
  }

  // The pull towards the centre grows with distance. At degree 9, five above the centre, the line
  // must turn down; at 7 it does so three times in four; within two degrees it tends to keep going
  // the way it last moved.
  int Direction() {
    int away = _current - CENTER;
    if (std::abs(away) > 4) return away > 0 ? -1 : 1;
    if (std::abs(away) > 2) return _random.Value() < 0.75f ? (away > 0 ? -1 : 1) : (away > 0 ? 1 : -1);
    return _random.Value() < 0.65f ? _lastDir : -_lastDir;
  }
  static int Clamp(int v) { return std::clamp(v, LOW, HIGH); }
  int SnapToChord(int target, int chord, int dir) const {
    // Searches outwards from the target, trying the side the melody is heading for first. Target 3
    // over chord 0 going up is not a chord tone, so 4 is chosen.
    for (int r = 0; r < _scaleSize; ++r)
      for (int s : {target + r * dir, target - r * dir})
        if (s >= LOW && s <= HIGH && IsChordTone(s, chord)) return s;
    return target;
  }
  int NextChordTone(int from, int chord, int dir) const {
    // Unlike SnapToChord this starts one step away, so the current note is not offered again. The
    // other direction is tried if the first runs out of range.
    for (int d : {dir, -dir})
      for (int s = from + d; s >= LOW && s <= HIGH; s += d)
        if (IsChordTone(s, chord)) return s;
    return from;
  }
  int ClosestRoot(int from) const {
    // With seven degrees the roots in range are 0 and 7: from 3 the nearer is 0, from 4 it is 7.
    int best = 0;
    for (int c = LOW; c <= HIGH; ++c)
      if (Mod(c, _scaleSize) == 0 && std::abs(c - from) < std::abs(best - from)) best = c;
    return best;
  }

  AudioRandom& random() { return _random; }

  // Limits in scale indices, not semitones: in major the range runs from 1 semitone below the root
  // to 19 above.
  static constexpr int LOW = -1, HIGH = 11, CENTER = 4;

 private:
  const TuneSpec& _spec;
  AudioRandom _random;
  int _scaleSize;
  int _slots;
  int _current;
  int _lastDir = 1;
  int _repeats = 0;
};

}  // namespace

// Fields whose keys are absent mostly keep what the spec already held, though seed and chordBars
// fall back to 1 and scale to major. The spec is filled in as parsing goes, so after a false
// return it may be partly updated.
bool MusicGenerator::ParseTune(const json& j, TuneSpec& spec, std::string& error) {
  if (!j.is_object()) return Fail(error, "not an object");
  float beats = static_cast<float>(spec.beatsPerBar), bars = static_cast<float>(spec.bars), seed = 1,
        chordBars = 1;
  if (!ReadFloat(j, "tempo", spec.tempo, 30, 240, error) || !ReadFloat(j, "beatsPerBar", beats, 3, 4, error) ||
      !ReadFloat(j, "bars", bars, 4, 64, error) || !ReadFloat(j, "seed", seed, 0, 4294967295.0f, error) ||
      !ReadFloat(j, "chordBars", chordBars, 1, 4, error) || !ReadFloat(j, "density", spec.density, 0, 1, error) ||
      !ReadFloat(j, "swing", spec.swing, 0, 0.4f, error) || !ReadFloat(j, "peak", spec.peak, 0.05f, 1, error) ||
      !ReadFloat(j, "drumsGain", spec.drumsGain, 0, 4, error))
    return false;
  spec.beatsPerBar = static_cast<int>(beats);
  spec.bars = static_cast<int>(bars);
  // Compose builds whole four-bar phrases and indexes the melody by bar, so a leftover bar would
  // have no notes to read.
  if (spec.bars % 4 != 0) return Fail(error, "\"bars\" must be a multiple of 4");
  spec.seed = static_cast<std::uint32_t>(seed);
  spec.chordBars = static_cast<int>(chordBars);
  if (j.contains("root")) {
    const json& r = j["root"];
    SynthCurve c;
    SynthLayer probe;
    std::string e;
    // The root goes through the synth's own frequency parser, so it takes the same forms as a
    // layer's "freq". The value at time 0 is then converted to the nearest MIDI note: 440 Hz gives
    // 69, 220 Hz gives 57.
    json layer = {{"freq", r}};
    if (!ParseSynthLayer(layer, probe, e)) return Fail(error, "bad \"root\"");
    spec.root = 69.0f + 12.0f * std::log2(probe.frequency.At(0) / 440.0f);
    spec.root = std::round(spec.root);
  }
  std::string scaleName = j.value("scale", std::string("major"));
  spec.scale = ScaleByName(scaleName);
  if (spec.scale.empty()) return Fail(error, "unknown \"scale\" \"" + scaleName + "\"");
  if (!ReadInts(j, "progression", spec.progression, 0, 6, error) || !ReadInts(j, "bProgression", spec.bProgression, 0, 6, error) ||
      !ReadInts(j, "melodyDegrees", spec.melodyDegrees, 0, 6, error))
    return false;
  if (spec.progression.empty()) spec.progression = {0, 4, 5, 3};
  if (!ReadPart(j, "lead", spec.lead, error) || !ReadPart(j, "arp", spec.arp, error) ||
      !ReadPart(j, "pad", spec.pad, error) || !ReadPart(j, "bass", spec.bass, error))
    return false;
  // The lead is the one part a tune must name; arp, pad and bass are skipped when their instrument
  // is empty.
  if (spec.lead.instrument.empty()) return Fail(error, "a tune needs a \"lead\"");
  spec.drums = j.value("drums", std::string());
  if (!spec.drums.empty() && spec.drums != "soft") return Fail(error, "unknown \"drums\" \"" + spec.drums + "\"");
  if (j.contains("reverb")) {
    const json& r = j["reverb"];
    if (!r.is_object() || !ReadFloat(r, "mix", spec.reverbMix, 0, 1, error) || !ReadFloat(r, "size", spec.reverbSize, 0, 1, error))
      return Fail(error, "bad \"reverb\"");
  }
  return true;
}

// Composes the whole melody first, then adds the other parts bar by bar. Accents and timing shifts
// draw from the same generator as the melody, so that order is part of the result.
std::vector<ScoreNote> MusicGenerator::Compose(const TuneSpec& spec) {
  std::vector<ScoreNote> score;
  if (spec.scale.empty() || spec.progression.empty() || spec.bars <= 0) return score;
  Composer composer(spec);
  AudioRandom& random = composer.random();
  // Seconds per eighth note: at tempo 120 it is 0.25.
  const float eighth = 30.0f / spec.tempo;
  const float bar = spec.BarSeconds();
  const int slots = spec.beatsPerBar * 2;
  auto slotTime = [&](int barIndex, int slot) {
    float t = barIndex * bar + slot * eighth;
    // Swing delays the off-beat eighths by a fraction of an eighth: 0.2 at tempo 120 makes them
    // 0.05 seconds late.
    if (slot % 2 == 1) t += spec.swing * eighth;
    return t;
  };
  auto pitch = [&](int degree, int octave) { return spec.root + static_cast<float>(Semitones(spec.scale, degree) + 12 * octave); };

  // Phrases of four bars: A, A' (new ending), B (new material), A'' (ending home).
  int phrases = spec.bars / 4;
  std::vector<BarMelody> phraseA;
  // The opening phrase is composed once and kept, because later phrases copy its bars. When it is
  // the only phrase, its cadence must also end on the root.
  for (int b = 0; b < 4; ++b) phraseA.push_back(composer.Bar(b, b == 3, phrases == 1));
  std::vector<BarMelody> melody;
  for (int p = 0; p < phrases; ++p) {
    for (int b = 0; b < 4; ++b) {
      int barIndex = p * 4 + b;
      bool lastPhrase = p == phrases - 1;
      // With 16 bars, phrase 2 is newly composed, while phrases 1 and 3 reuse the first three
      // opening bars and get a fresh fourth bar.
      bool middle = phrases >= 4 && (p % 4) == 2;
      if (p == 0) melody.push_back(phraseA[static_cast<size_t>(b)]);
      else if (middle) melody.push_back(composer.Bar(barIndex, b == 3, false));
      else if (b < 3) melody.push_back(phraseA[static_cast<size_t>(b)]);
      else melody.push_back(composer.Bar(barIndex, true, lastPhrase));
    }
  }

  for (int barIndex = 0; barIndex < spec.bars; ++barIndex) {
    int chord = composer.ChordDegree(barIndex);
    int phrase = barIndex / 4;
    for (const MelodyNote& n : melody[static_cast<size_t>(barIndex)]) {
      if (n.rest) continue;
      // Shifts each melody note by up to 4 ms either way. The clamp below keeps a note at the very
      // start from getting a negative time, which Render could not turn into a sample offset.
      float humanize = random.Range(-0.004f, 0.004f);
      float accent = n.slot == 0 ? 1.0f : (n.slot % 2 == 0 ? 0.85f : 0.72f);
      score.push_back({ScoreNote::Part::lead, std::max(0.0f, slotTime(barIndex, n.slot) + humanize),
                       pitch(n.degree, spec.lead.octave), n.length * eighth * 0.92f,
                       accent * random.Range(0.88f, 1.0f)});
    }
    // Pad: the chord held for the bar, in the octave below the tune.
    if (!spec.pad.instrument.empty())
      for (int k : {0, 2, 4})
        score.push_back({ScoreNote::Part::pad, barIndex * bar, pitch(chord + k, spec.pad.octave - 1), bar * 0.98f, 0.55f});
    // Bass: the root on the downbeat, the fifth later in the bar.
    if (!spec.bass.instrument.empty()) {
      float root = pitch(chord, spec.bass.octave - 2);
      // Keeps the bass well under the tune. With bass octave 1 in major, chord 4 lands 5 semitones
      // below the root, so it drops to 17 below.
      if (root > spec.root - 7) root -= 12;
      if (spec.beatsPerBar == 3) {
        score.push_back({ScoreNote::Part::bass, barIndex * bar, root, eighth * 3.6f, 0.9f});
        score.push_back({ScoreNote::Part::bass, slotTime(barIndex, 4), root + 7, eighth * 1.6f, 0.65f});
      } else {
        score.push_back({ScoreNote::Part::bass, barIndex * bar, root, eighth * 3.6f, 0.9f});
        score.push_back({ScoreNote::Part::bass, slotTime(barIndex, 4), root + 7, eighth * 2.6f, 0.7f});
        // Every second phrase gets an extra short note an octave up on the last eighth, leading
        // into the next bar.
        if (phrase % 2 == 1) score.push_back({ScoreNote::Part::bass, slotTime(barIndex, 7), root + 12, eighth * 0.9f, 0.55f});
      }
    }
    // Arpeggio: a broken chord in eighths, from the second phrase on.
    if (!spec.arp.instrument.empty() && (phrase > 0 || spec.bars == 4)) {
      // Offsets in scale steps above the chord; 7 is the base note an octave higher. A three-beat
      // bar uses just the first six.
      static constexpr int PATTERN[8] = {0, 2, 4, 7, 4, 2, 4, 7};
      for (int s = 0; s < slots; ++s) {
        int degree = chord + PATTERN[s % 8];
        score.push_back({ScoreNote::Part::arp, slotTime(barIndex, s), pitch(degree, spec.arp.octave + 1),
                         eighth * 0.9f, (s == 0 ? 0.75f : 0.5f) * random.Range(0.85f, 1.0f)});
      }
    }
    // Soft kit: kick on the strong beats, a shaker on the eighths, a tick on the backbeat.
    if (spec.drums == "soft" && (phrase > 0 || spec.bars == 4)) {
      // The note numbers of the kit do not affect its sound: Render retunes only lead, arp, pad
      // and bass.
      score.push_back({ScoreNote::Part::kick, barIndex * bar, 36, 0.3f, 0.9f});
      if (spec.beatsPerBar == 4) score.push_back({ScoreNote::Part::kick, slotTime(barIndex, 4), 36, 0.3f, 0.7f});
      for (int s = 0; s < slots; ++s)
        score.push_back({ScoreNote::Part::shaker, slotTime(barIndex, s), 90, 0.06f, s % 2 ? 0.55f : 0.35f});
      // Beats are counted from 0, so this hits the second and fourth beats of a four-beat bar and
      // just the second of a three-beat one.
      for (int beat = 1; beat < spec.beatsPerBar; beat += 2)
        score.push_back({ScoreNote::Part::tick, slotTime(barIndex, beat * 2), 84, 0.05f, 0.5f});
    }
  }
  // Parts were added bar by bar, so the list is not yet in time order. Notes with equal times keep
  // the order in which they were added.
  std::stable_sort(score.begin(), score.end(), [](const ScoreNote& a, const ScoreNote& b) { return a.time < b.time; });
  return score;
}

SampleBuffer MusicGenerator::Render(const TuneSpec& spec, const std::map<std::string, SynthLayer>& instruments,
                                    int sampleRate) {
  SampleBuffer out;
  out.channels = 2;
  out.sampleRate = sampleRate;
  size_t loop = static_cast<size_t>(spec.Seconds() * sampleRate);
  // Three extra seconds give notes near the end room to ring out before they are folded back to
  // the start.
  size_t tail = static_cast<size_t>(3.0f * sampleRate);
  std::vector<float> left(loop + tail, 0.0f), right(loop + tail, 0.0f), part(loop + tail, 0.0f);
  // A separate generator from the composer's, so random draws made while rendering sound do not
  // alter the notes.
  AudioRandom random(spec.seed + 101u);

  auto find = [&](const std::string& name) -> const SynthLayer* {
    auto it = instruments.find(name);
    return it == instruments.end() ? nullptr : &it->second;
  };
  // The built-in soft kit.
  SynthLayer kick;
  kick.frequency = SynthCurve{{{0.0f, 130.0f}, {0.08f, 48.0f}}};
  kick.envelope = {0.002f, 0.16f, 0.0f, 0.06f};
  SynthLayer shaker;
  shaker.kind = SynthLayer::Kind::noise;
  shaker.filter = {FilterType::highpass, SynthCurve::Constant(6500.0f), 0.8f};
  shaker.envelope = {0.004f, 0.04f, 0.0f, 0.02f};
  SynthLayer tick;
  tick.frequency = SynthCurve::Constant(1800.0f);
  tick.wave = Waveform::triangle;
  tick.envelope = {0.001f, 0.03f, 0.0f, 0.015f};

  struct PartMix {
    ScoreNote::Part part;
    const SynthLayer* instrument;
    float gain;
    float pan;
  };
  // The fixed factors balance the parts against each other, and the gains from the spec scale on
  // top of them.
  std::vector<PartMix> mixes = {
      {ScoreNote::Part::lead, find(spec.lead.instrument), spec.lead.gain, spec.lead.pan},
      {ScoreNote::Part::arp, find(spec.arp.instrument), spec.arp.gain * 0.45f, spec.arp.pan},
      {ScoreNote::Part::pad, find(spec.pad.instrument), spec.pad.gain * 0.35f, spec.pad.pan},
      {ScoreNote::Part::bass, find(spec.bass.instrument), spec.bass.gain * 0.7f, spec.bass.pan},
      {ScoreNote::Part::kick, &kick, spec.drumsGain * 0.5f, 0.0f},
      {ScoreNote::Part::shaker, &shaker, spec.drumsGain * 0.12f, 0.35f},
      {ScoreNote::Part::tick, &tick, spec.drumsGain * 0.1f, -0.3f},
  };
  std::vector<ScoreNote> score = Compose(spec);
  for (const PartMix& mix : mixes) {
    // An instrument name that is not in the map silences its part without failing the render.
    if (!mix.instrument) continue;
    std::fill(part.begin(), part.end(), 0.0f);
    bool any = false;
    for (const ScoreNote& n : score) {
      if (n.part != mix.part) continue;
      any = true;
      // Works on a copy, because the changes below are per note and must not build up in the
      // shared instrument.
      SynthLayer voice = *mix.instrument;
      float hz = Synth::MidiToHz(n.midi);
      if (mix.part == ScoreNote::Part::lead || mix.part == ScoreNote::Part::arp || mix.part == ScoreNote::Part::pad ||
          mix.part == ScoreNote::Part::bass) {
        if (voice.frequency.empty()) voice.frequency = SynthCurve::Constant(440.0f);
        // Instruments are treated as written for 440 Hz. Note 57 is 220 Hz, so each point is
        // halved; scaling the whole curve keeps a pitch slide's shape.
        for (auto& p : voice.frequency.points) p.second *= hz / 440.0f;
      }
      // The release is added to the note length, so the fade follows the written note instead of
      // eating into it.
      voice.duration = n.duration + voice.envelope.release;
      voice.gain *= n.velocity;
      // Drops the instrument's own delay, so the note starts at its written time.
      voice.delay = 0;
      Synth::RenderLayer(voice, part, static_cast<size_t>(n.time * sampleRate), sampleRate, random);
    }
    if (!any) continue;
    float angle = (mix.pan + 1.0f) * 0.25f * 3.14159265f;
    // The factor of root two cancels the centre loss of equal-power panning: a centred part keeps
    // gain 1 on both sides, and a hard-panned one gets about 1.41 on one side.
    float gl = std::cos(angle) * 1.41421356f * mix.gain, gr = std::sin(angle) * 1.41421356f * mix.gain;
    for (size_t i = 0; i < part.size(); ++i) {
      left[i] += part[i] * gl;
      right[i] += part[i] * gr;
    }
  }
  // Notes ringing past the end belong to the start of the next pass.
  for (size_t i = 0; i < tail && i < loop; ++i) {
    left[i] += left[loop + i];
    right[i] += right[loop + i];
  }
  left.resize(loop);
  right.resize(loop);
  // The room runs over two passes and keeps the second, so its tail wraps around too.
  out.samples.resize(loop * 2);
  for (int c = 0; c < 2; ++c) {
    std::vector<float>& src = c == 0 ? left : right;
    std::vector<float> twice(src);
    twice.insert(twice.end(), src.begin(), src.end());
    // The first pass fills the reverb with the loop's own ending, so the second already starts
    // with that ringing. The right channel is given a sample rate 1.7% higher, about 44850 for
    // 44100, so its echoes differ from the left's.
    Synth::ApplyReverb(twice, 1, static_cast<int>(sampleRate * (1.0f + 0.017f * c)), spec.reverbMix, spec.reverbSize, 0.5f);
    for (size_t i = 0; i < loop; ++i) out.samples[i * 2 + static_cast<size_t>(c)] = twice[loop + i];
  }
  float peak = out.Peak();
  // Scales the loudest sample to spec.peak: a measured 1.6 with a target of 0.8 halves everything.
  // The check avoids dividing by zero when the tune is silent.
  if (peak > 1e-6f)
    for (float& s : out.samples) s *= spec.peak / peak;
  return out;
}

}  // namespace engine
