#include "play/CurrentLevelStore.h"

#include "engine/core/Event.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"

namespace {
void TakeUpSaveSlot() { CurrentLevel::InitCurrentLevel(ProgressLoaderSaver::GetCurrentLevel()); }
}  // namespace

void ConnectCurrentLevelToProgress() {
  CurrentLevel::progressSource = ProgressLoaderSaver::GetLevelProgress;
  CurrentLevel::storeCurrentLevel = ProgressLoaderSaver::SetCurrentLevel;
  // The events live for the process; one subscription serves every start of the game in it.
  static const engine::Subscription onChangeSaveFile(ProgressLoaderSaver::OnChangeSaveFile, TakeUpSaveSlot);
  TakeUpSaveSlot();
}
