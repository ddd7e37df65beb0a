#pragma once
#include <SDL_events.h>

#include <vector>

class ReplayPlayer;
class ReplayRecorder;

// The frame step shared by the window, the headless loop and in-process tools. One frame:
// Input::NewFrame(), the replay's events for the frame, the queued events, then Engine::Frame.
// Every input event goes through Deliver, so a recorder sees exactly what Input::HandleEvent gets.
class GameLoop {
 public:
  static constexpr float FIXED_FRAME_LENGTH = 1.0f / 60.0f;

  explicit GameLoop(float frameLength = FIXED_FRAME_LENGTH) : frameLength(frameLength) {}

  float frameLength;                   // what Frame() runs
  ReplayRecorder* recorder = nullptr;  // not owned; sees every delivered event
  ReplayPlayer* player = nullptr;      // not owned; its events open each frame

  // Applied at the start of the next frame, after the player's.
  void Queue(const SDL_Event& e) { _queued.push_back(e); }
  // A whole headless frame of frameLength.
  void Frame();
  // The same in parts, for the window loop: BeginFrame, Deliver each polled event, EndFrame.
  void BeginFrame();
  void Deliver(const SDL_Event& e);
  void EndFrame(float dt);

  // Frames run so far.
  long long frame() const { return _frame; }
  // The window was closed (its close button, the system, or the window going away): the run ends
  // after this frame as a normal quit.
  bool quitRequested() const { return _quitRequested; }

 private:
  std::vector<SDL_Event> _queued;
  long long _frame = 0;
  bool _quitRequested = false;
};
