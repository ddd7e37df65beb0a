#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelInfo.h"
#include "play/PlayType.h"

// One input event of a replay, at a frame counted from its level's start (frame 0 is the first
// frame after the level started), or in a whole run from the process's first frame.
struct ReplayEvent {
  enum class Kind {
    mouseDown,
    mouseMove,
    mouseUp,
    fingerDown,
    fingerMove,
    fingerUp,
    keyDown,
    keyUp,
    padAxis,
    padButtonDown,
    padButtonUp,
  };

  std::int64_t frame = 0;
  Kind kind = Kind::mouseMove;
  // Mouse: window pixels, origin top-left, y down. Finger: 0..1 over the window, top-left.
  float x = 0, y = 0;
  int button = 0;             // mouse button (SDL numbering: 1 left) or pad button (SDL_GameControllerButton)
  bool fromTouch = false;     // a mouse event SDL made up from the first finger
  std::int64_t finger = 0;    // finger id
  float pressure = 1;         // finger
  std::int32_t key = 0;       // SDL keycode
  int axis = 0;               // SDL_GameControllerAxis
  int value = 0;              // axis position, -32768..32767
  int pad = 0;                // which pad, 0 for the first one seen

  bool operator==(const ReplayEvent&) const = default;
};

// The input of one level, from its start.
struct ReplaySegment {
  LevelInfo level;
  PlayType playType = PlayType::story;  // gems are out only outside the story
  // The aiming direction setting the input was made with (-1 undecided, 0 along the drag,
  // 1 against it): the same drag shoots the other way under the other setting.
  int invert = -1;
  std::int64_t frames = 0;  // frames the level ran while recording
  std::vector<ReplayEvent> events;  // by frame
  // The assists the level was played with (Assists::ToJson); "" for none on.
  std::string assists;

  bool operator==(const ReplaySegment&) const = default;
};

// The input of a whole run, from the process's first frame (frame 0), menus and all, with the
// stored state the run started from. Stored as the segment of kind "run".
struct ReplayRun {
  // The level the run was started on (`mulloop --level`) and how it was played; none when it
  // started from the game's first scene.
  std::optional<LevelInfo> level;
  PlayType playType = PlayType::story;
  std::int64_t frames = 0;        // frames the run lasted while recording
  std::string settings = "{}";    // the stored settings at start-up: one JSON object, compact
  std::string progress;           // the progress file's JSON document at start-up; "" when there was none
  std::vector<ReplayEvent> events;  // by frame from start-up

  bool operator==(const ReplayRun&) const = default;
};

// A recorded run: what the game needs to play it again frame for frame, the input per level and,
// from format 2 on, the whole run's input. Stored as JSON in a ".replay" file.
struct ReplayFile {
  // 2: a segment of kind "run" may come first. Format 1 files (level input only) still read.
  static constexpr int FORMAT = 2;
  // No frame count or event frame may go past this (a day at 60 frames a second), so that a
  // replay always ends and frame sums cannot overflow.
  static constexpr std::int64_t MAX_FRAMES = 24LL * 60 * 60 * 60;
  static constexpr const char* EXTENSION = ".replay";
  static constexpr float DEFAULT_FRAME_LENGTH = 1.0f / 60.0f;

  int format = FORMAT;
  std::string version = MULLOOP_VERSION;
  std::uint64_t seed = 0;
  float frameLength = DEFAULT_FRAME_LENGTH;  // seconds
  int screenWidth = 540, screenHeight = 960;  // pixels
  float dpi = 150;  // drags are measured in inches
  std::optional<ReplayRun> run;  // written first among the segments
  std::vector<ReplaySegment> segments;

  std::string ToJson() const;
  // Nothing on a bad document; `error` says what is wrong.
  static std::optional<ReplayFile> FromJson(const std::string& text, std::string* error = nullptr);

  // `refused`: the file was read but is not one this game plays (damaged, cut short, another
  // format, numbers out of range), as opposed to one that could not be read at all.
  static std::optional<ReplayFile> Load(const std::filesystem::path& path, std::string* error = nullptr,
                                        bool* refused = nullptr);
  // Atomic: a failed write leaves the old file.
  bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

  bool operator==(const ReplayFile&) const = default;
};

// The double that prints as the float's shortest exact text, so JSON shows 0.016666668, not
// 0.01666666753590107, and reads back as the same float.
double JsonFloat(float value);

// "W:L" for a level, and back; nothing when the text is not two numbers from 0.
std::string LevelName(LevelInfo level);
std::optional<LevelInfo> ParseLevelName(const std::string& text);
