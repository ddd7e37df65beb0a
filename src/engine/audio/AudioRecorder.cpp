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

AudioRecorder::AudioRecorder() { AudioEngine::AddRecorder(this); }
AudioRecorder::~AudioRecorder() { AudioEngine::RemoveRecorder(this); }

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

size_t AudioRecorder::CountEvent(const std::string& name) const {
  return static_cast<size_t>(std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) {
    return c.kind == AudioCall::Kind::event && c.name == name;
  }));
}

}  // namespace engine
