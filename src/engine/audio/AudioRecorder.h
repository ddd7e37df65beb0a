#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// One call the game made to the sound middleware.
struct AudioCall {
  enum class Kind { event, rtpc, switchValue, state };
  Kind kind = Kind::event;
  std::string name;     // event, parameter, switch group or state group
  std::string value;    // switch or state value
  float number = 0;     // parameter value
  std::string emitter;  // object name; "" for global calls

  bool operator==(const AudioCall&) const = default;
  // "event bub_spawn @Audio", "rtpc rtpc_bub_velocity = 2.5 @Audio", "switch switch_surface = wall @Shot",
  // "state state_world = day_dream".
  std::string ToString() const;
};

// Records every event, parameter, switch and state the game posts while it is alive, in order
// (the headless report and the tests read it). Recorders may nest; each sees every call.
class AudioRecorder {
 public:
  AudioRecorder();
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  const std::vector<AudioCall>& calls() const { return _calls; }
  // Names of the recorded events, in order.
  std::vector<std::string> Events() const;
  std::vector<std::string> Lines() const;
  size_t CountEvent(const std::string& name) const;
  void Clear() { _calls.clear(); }
  void Record(const AudioCall& call) { _calls.push_back(call); }

 private:
  std::vector<AudioCall> _calls;
};

}  // namespace engine
