#include "play/CurrentLevelStore.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"

namespace {

void TakeUpSaveSlot() { CurrentLevel::InitCurrentLevel(ProgressLoaderSaver::GetCurrentLevel()); }

// Connected for one run of the game: the engine's reset ends it, so progress tests and later runs
// in the same process start unconnected.
struct Connection {
  engine::Subscription onChangeSaveFile{ProgressLoaderSaver::OnChangeSaveFile, TakeUpSaveSlot};
  engine::Subscription onReset{engine::Engine::onReset, [] { Disconnect(); }};
  static std::optional<Connection>& Get() {
    static std::optional<Connection> connection;
    return connection;
  }
  static void Disconnect() {
    CurrentLevel::progressSource = nullptr;
    CurrentLevel::storeCurrentLevel = nullptr;
    Get().reset();
  }
};

}  // namespace

void ConnectCurrentLevelToProgress() {
  CurrentLevel::progressSource = ProgressLoaderSaver::GetLevelProgress;
  CurrentLevel::storeCurrentLevel = ProgressLoaderSaver::SetCurrentLevel;
  Connection::Get().emplace();
  TakeUpSaveSlot();
}
