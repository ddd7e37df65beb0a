/*
 * Turns reported audio calls into a log and per-name event totals. A recorder is registered with
 * the engine from construction to destruction; Record fills both stores, and the query methods
 * read them.
 */
#include "engine/audio/AudioRecorder.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioEngine.h"

namespace engine {

std::string AudioCall::ToString() const {
  std::string s;
  switch (kind) {
    case Kind::event: s = "event " + name; break;
    case Kind::rtpc: {
      char number[32];
      // %g drops trailing zeros: 2.50 prints as "2.5", 3.0 as "3". The local buffer hides the
      // member, hence this->number.
      std::snprintf(number, sizeof number, "%g", static_cast<double>(this->number));
      s = "rtpc " + name + " = " + number;
      break;
    }
    case Kind::switchValue: s = "switch " + name + " = " + value; break;
    case Kind::state: s = "state " + name + " = " + value; break;
  }
  if (!emitter.empty()) s += " @" + emitter;
  return s;
}

AudioRecorder::AudioRecorder(Keep keep) : _keep(keep) { AudioEngine::AddRecorder(this); }
AudioRecorder::~AudioRecorder() { AudioEngine::RemoveRecorder(this); }

// Empty under eventCountsOnly, even after events, because Record then leaves _calls untouched.
std::vector<std::string> AudioRecorder::Events() const {
  std::vector<std::string> names;
  for (const AudioCall& c : _calls)
    if (c.kind == AudioCall::Kind::event) names.push_back(c.name);
  return names;
}

std::vector<std::string> AudioRecorder::Lines() const {
  std::vector<std::string> lines;
  for (const AudioCall& c : _calls) lines.push_back(c.ToString());
  return lines;
}

void AudioRecorder::Record(const AudioCall& call) {
  // Counted before the _keep test, so totals exist in both modes; a new name starts from zero.
  if (call.kind == AudioCall::Kind::event) ++_eventCounts[call.name];
  if (_keep == Keep::calls) _calls.push_back(call);
}

size_t AudioRecorder::CountEvent(const std::string& name) const {
  auto it = _eventCounts.find(name);
  return it == _eventCounts.end() ? 0 : static_cast<size_t>(it->second);
}

}  // namespace engine
