#pragma once
#include <cstddef>
#include <map>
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
// (the tests read it), or only counts the events (the run report, which may run for millions of
// frames). Recorders may nest; each sees every call.
class AudioRecorder {
 public:
  enum class Keep { calls, eventCountsOnly };
  explicit AudioRecorder(Keep keep = Keep::calls);
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  const std::vector<AudioCall>& calls() const { return _calls; }
  // Names of the recorded events, in order.
  std::vector<std::string> Events() const;
  std::vector<std::string> Lines() const;
  size_t CountEvent(const std::string& name) const;
  // How many times each event was posted, by name; kept whatever is kept of the calls.
  const std::map<std::string, int>& eventCounts() const { return _eventCounts; }
  void Clear() {
    _calls.clear();
    _eventCounts.clear();
  }
  void Record(const AudioCall& call);

 private:
  Keep _keep;
  std::vector<AudioCall> _calls;
  std::map<std::string, int> _eventCounts;
};

}  // namespace engine
