/*
 * Splits a frame into gathering input and running the engine, so that a caller can deliver further
 * events in between.
 */
#include "app/GameLoop.h"

#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

void GameLoop::Frame() {
  BeginFrame();
  EndFrame(frameLength);
}

void GameLoop::BeginFrame() {
  engine::Input::NewFrame();
  if (recorder) recorder->NewFrame();
  if (player)
    for (const SDL_Event& e : player->NextFrame()) Deliver(e);
  // The queue is emptied before delivery, so an event queued meanwhile waits for the next frame.
  std::vector<SDL_Event> queued;
  queued.swap(_queued);
  for (const SDL_Event& e : queued) Deliver(e);
}

void GameLoop::Deliver(const SDL_Event& e) {
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
    _quitRequested = true;
  if (recorder) recorder->Capture(e);
  engine::Input::HandleEvent(e);
}

void GameLoop::EndFrame(float dt) {
  engine::Engine::Frame(dt);
  ++_frame;
}
