#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes the whole file to "<path>.tmp", flushes it to disk and renames it over the target, so a
// crash mid-write leaves either the old contents or the new ones, never a torn file. Creates the
// parent directories. On failure the old file is untouched, no temporary file is left behind and
// `error` (when given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string* error = nullptr);

// Removes the "<file>.tmp" files a killed write left in `dir` and the folders below it, as far
// down as `depth` levels; only those older than `olderThan`, so another running copy of the game
// keeps the one it is writing. Gives how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir, std::filesystem::file_time_type olderThan,
                              int depth = 2);

// The file's bytes, or nullopt when it is missing or cannot be read (`error` says why).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

}  // namespace engine
