/*
 * Replaces a file by filling a temporary beside it and renaming that over the target, reads whole
 * files, and sweeps up temporaries left by interrupted writes. In a write, content passes from the
 * stdio buffer to the kernel, then to disk, and only then takes the real name, so the order of
 * those steps matters. Writing and reading report failure through the return value and an optional
 * message, while the sweep skips entries it cannot inspect.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

std::string Describe(const std::filesystem::path& path, int err) {
  return path.string() + ": " + std::strerror(err);
}

// Makes the rename itself durable; a failure here does not undo a completed write.
void SyncDirectory(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which here means the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// With depth 2 the calls go down with 1 and then 0, and the call holding 0 enters no further
// folder. A directory that cannot be opened counts as 0 removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir, std::filesystem::file_time_type olderThan,
                              int depth) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code typeError;
    // Links are not followed, so a linked folder is never entered.
    fs::file_status status = it->symlink_status(typeError);
    if (typeError) continue;
    if (fs::is_directory(status)) {
      if (depth > 0) removed += RemoveStaleTemporaryFiles(p, olderThan, depth - 1);
    } else if (fs::is_regular_file(status) && p.extension() == ".tmp") {
      std::error_code timeError;
      // On failure last_write_time gives the smallest time, which would pass as old, hence the
      // timeError check before removing.
      if (fs::last_write_time(p, timeError) < olderThan && !timeError && fs::remove(p, timeError)) ++removed;
    }
  }
  return removed;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string* error) {
  namespace fs = std::filesystem;
  if (path.empty() || !path.has_filename()) {
    SetError(error, "no file name given: \"" + path.string() + "\"");
    return false;
  }
  fs::path parent = path.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      SetError(error, "cannot create directory " + parent.string() + ": " + ec.message());
      return false;
    }
  }

  fs::path tmp = path;
  // Appended, not swapped for the extension, so "a.json" and "a.txt" get different temporaries.
  tmp += ".tmp";
  // "x" keeps us from writing through whatever is already sitting at the temporary path, so
  // only a file we created ourselves is ever removed on failure; a stale file from a crash is
  // removed first (it is never read back).
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(tmp, ec))) fs::remove(tmp, ec);
  std::FILE* file = std::fopen(tmp.c_str(), "wbx");
  if (!file) {
    SetError(error, "cannot create " + Describe(tmp, errno));
    return false;
  }

  // Callers build the message before this body runs, so errno is read before fclose or remove can
  // change it.
  auto fail = [&](const std::string& message) {
    if (file) std::fclose(file);
    std::error_code ignored;
    fs::remove(tmp, ignored);
    SetError(error, message);
    return false;
  };

  if (!content.empty() && std::fwrite(content.data(), 1, content.size(), file) != content.size())
    return fail("cannot write " + Describe(tmp, errno));
  if (std::fflush(file) != 0) return fail("cannot flush " + Describe(tmp, errno));
  if (::fsync(::fileno(file)) != 0) return fail("cannot sync " + Describe(tmp, errno));
  int closed = std::fclose(file);
  // fclose ends the stream even when it fails; clearing the pointer keeps fail from closing it
  // twice.
  file = nullptr;
  if (closed != 0) return fail("cannot close " + Describe(tmp, errno));

  fs::rename(tmp, path, ec);
  if (ec) return fail("cannot replace " + path.string() + ": " + ec.message());
  SyncDirectory(parent);
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    SetError(error, "cannot open " + Describe(path, errno));
    return std::nullopt;
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    size_t n = std::fread(buffer, 1, sizeof buffer, file);
    content.append(buffer, n);
    // A file of exactly 16384 bytes takes a second read, which returns 0 and ends the loop.
    if (n < sizeof buffer) break;
  }
  // A directory opens fine but fails on the first read (EISDIR).
  bool failed = std::ferror(file) != 0;
  int err = errno;
  std::fclose(file);
  if (failed) {
    SetError(error, "cannot read " + Describe(path, err));
    return std::nullopt;
  }
  return content;
}

}  // namespace engine
