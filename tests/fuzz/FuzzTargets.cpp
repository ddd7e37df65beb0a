#include "fuzz/FuzzTargets.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/replay/ReplayFile.h"
#include "characters/EmojiSequenceSetSO.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StoredSettings.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "play/ProgressJson.h"
#include "platform/LocalizationManager.h"

namespace fs = std::filesystem;

namespace {

// Read, write, read the writing, write again: both writings must be the same.
template <typename Read, typename Write>
std::string RoundTrip(std::string_view data, Read read, Write write) {
  auto first = read(data);
  if (!first) return "";
  auto written = write(*first);
  if (!written) return "";  // the writer may refuse what it cannot write exactly (named in its error)
  auto second = read(*written);
  if (!second) return "what the game wrote does not read back: " + *written;
  auto again = write(*second);
  if (!again || *again != *written) return "writing is not stable: " + *written + " then " + again.value_or("nothing");
  return "";
}

// A scratch folder per process for the readers that read files.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("mulloop-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d / "Localization");
    return d;
  }();
  return dir;
}

std::string FuzzBlueprint(std::string_view data) {
  return RoundTrip(
      data, [](std::string_view t) { return LevelJson::ReadBlueprint(t); },
      [](const ::Blueprint& b) { return LevelJson::Write(b); });
}

std::string FuzzWorldInfo(std::string_view data) {
  return RoundTrip(
      data, [](std::string_view t) { return LevelJson::ReadWorldInfo(t); },
      [](const ::WorldInfo& w) { return std::optional<std::string>(LevelJson::Write(w)); });
}

std::string FuzzWorldPackInfo(std::string_view data) {
  return RoundTrip(
      data, [](std::string_view t) { return LevelJson::ReadWorldPackInfo(t); },
      [](const ::WorldPackInfo& w) { return std::optional<std::string>(LevelJson::Write(w)); });
}

std::string Progress(std::string_view data) {
  return RoundTrip(
      data, [](std::string_view t) { return ProgressJson::Read(t); },
      [](const ProgressInfo& p) { return std::optional<std::string>(ProgressJson::Write(p)); });
}

std::string Replay(std::string_view data) {
  return RoundTrip(
      data, [](std::string_view t) { return ReplayFile::FromJson(std::string(t)); },
      [](const ReplayFile& r) { return std::optional<std::string>(r.ToJson()); });
}

std::string SoundBankText(std::string_view data) {
  engine::SoundBank::Parse(std::string(data));
  return "";
}

std::string EmojiSequences(std::string_view data) {
  auto set = EmojiSequenceSetSO::FromJson(std::string(data));
  if (!set) return "no set, not even an empty one";
  set->GetSequence(LevelInfo(1, 0), true);
  set->GetSequence(LevelInfo(1, 0), false);
  return "";
}

// The stored settings as the game reads them at start and writes them back.
std::string Settings(std::string_view data) {
  engine::Paths::SetUserDataDir(Scratch());
  const fs::path file = Scratch() / engine::StoredSettings::FILE_NAME;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
  engine::StoredSettings::Reload();
  if (!engine::StoredSettings::Save()) return "";
  std::string written = engine::ReadWholeFile(file).value_or("");
  engine::StoredSettings::Reload();
  engine::StoredSettings::Save();
  std::string again = engine::ReadWholeFile(file).value_or("");
  if (again != written) return "stored settings do not write back the same: " + written + " then " + again;
  return "";
}

// A language file and the parameters of its texts.
std::string Localization(std::string_view data) {
  engine::Paths::SetAssetsDir(Scratch());
  std::ofstream(Scratch() / "Localization" / "xx.json", std::ios::binary | std::ios::trunc) << data;
  LocalizationManager::Load();
  for (const std::string& term : LocalizationManager::GetTermsList()) LocalizationManager::Translate(term);
  LocalizationManager::ApplyParameters(std::string(data));
  return "";
}

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
  static const std::vector<FuzzTarget> targets = {
      {"blueprint", FuzzBlueprint},   {"worldinfo", FuzzWorldInfo}, {"worldpackinfo", FuzzWorldPackInfo},
      {"progress", Progress},         {"replay", Replay},         {"soundbank", SoundBankText},
      {"emoji", EmojiSequences},      {"settings", Settings},     {"localization", Localization},
  };
  return targets;
}
