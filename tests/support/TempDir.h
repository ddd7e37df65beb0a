#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// A fresh, empty directory under the system temporary directory, removed with everything in it
// when the object goes away.
class TempDir {
 public:
  // Under base when given (a memory-backed directory, for tests that write a lot).
  explicit TempDir(std::string_view label = "test", const std::filesystem::path& base = {}) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path candidate =
          (base.empty() ? std::filesystem::temp_directory_path() : base) /
          ("mulloop-" + std::string(label) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(random()));
      std::error_code ec;
      if (std::filesystem::create_directories(candidate, ec)) {
        _path = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot create a temporary directory");
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }

  // Writes `content` to `relative` inside the directory (creating parents) and returns the path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const {
    std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
  }

  // The contents of `relative` inside the directory ("" when missing).
  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(_path / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path _path;
};
