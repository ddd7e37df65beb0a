#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "level/LevelInfo.h"
#include "play/PlayType.h"

// What a run did, for scripts: every level played with its result, every scene shown with its
// frame, the sounds posted, the error lines logged and the stored settings at the end, written as
// JSON when the game exits (the README describes the format).
// Listens while alive. Errors are taken through a log capture that still echoes to stderr; as
// captures nest, a capture opened later (inside this one) hides lines from it.
class RunReport {
 public:
  struct Level {
    LevelInfo level;
    PlayType playType = PlayType::story;
    std::string result;  // "win", "quit", "timeout"; "" while playing
    int deaths = 0;
    int shots = 0;  // launches, over every life
    float time = 0;      // the winning life's (the stored run's), else since the level started
    float realtime = 0;  // the same, unscaled
    int gems = 0;        // taken in the winning life
  };

  struct SceneShown {
    std::string scene;   // its build name
    std::int64_t frame;  // the frame it was shown in, from frameClock
  };

  RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Ends the level still being played with this result ("quit" or "timeout").
  void Finish(const std::string& openResult = "quit");

  // The frame being run, for the scenes' frames; the game loop's count where one runs (the
  // application sets it), else the engine's frames since its last reset.
  std::function<std::int64_t()> frameClock;

  const std::vector<Level>& levels() const { return _levels; }
  const std::vector<SceneShown>& scenes() const { return _scenes; }
  const std::map<std::string, int>& Sounds() const;
  std::vector<std::string> Errors() const;

  // The stored settings are read as they are when it is called.
  std::string ToJson() const;
  // To a file (atomically), or to standard output for "-".
  bool Write(const std::string& target, std::string* error = nullptr) const;


 private:
  Level* Open();
  void StartLevel();
  void Complete(LevelInfo level, float time, float realtime, int gems);

  engine::AudioRecorder _audio{engine::AudioRecorder::Keep::eventCountsOnly};
  engine::LogCapture _log{true};
  std::vector<Level> _levels;
  std::vector<SceneShown> _scenes;
  double _startTime = 0, _startRealtime = 0;
  std::vector<engine::Subscription> _subscriptions;
};
