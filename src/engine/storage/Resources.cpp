/*
 * Maps asset paths to files under the assets directory and lists what its folders hold. Find does
 * all the matching; LoadText, LoadBytes and Exists go through it without preferred extensions, so
 * they agree on which file a path means. The listings share Entries, which returns names in
 * whatever order the file system gives, so each listing sorts its own result. Results are not
 * kept, so each call looks at the disk again.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// "a/b/" and "/a/b" name the same asset directory as "a/b".
std::string Trim(const std::string& p) {
  // The leading slash has to go because joining an absolute path to the assets directory would
  // discard that directory. A path of slashes alone becomes empty: Find rejects it, the listings
  // take it as the assets directory itself.
  size_t begin = p.find_first_not_of('/');
  if (begin == std::string::npos) return {};
  size_t end = p.find_last_not_of('/');
  return p.substr(begin, end - begin + 1);
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// A leading dot and letter case are ignored, so ".PNG" equals "png". The casts are needed because
// tolower is undefined for negative char values.
bool SameExtension(std::string_view a, std::string_view b) {
  if (!a.empty() && a.front() == '.') a.remove_prefix(1);
  if (!b.empty() && b.front() == '.') b.remove_prefix(1);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Directory entries of one kind, by name, skipping anything that cannot be read.
template <class Keep>
std::vector<fs::path> Entries(const fs::path& dir, Keep keep) {
  std::vector<fs::path> result;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  // A directory that is missing or cannot be opened sets ec at once and gives an empty list; an
  // error midway keeps the entries found so far.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (keep(*it, typeError) && !typeError) result.push_back(it->path());
  }
  return result;
}

}  // namespace

std::optional<fs::path> Resources::Find(const std::string& pathNoExt,
                                        std::initializer_list<std::string_view> preferredExtensions) {
  std::string relative = Trim(pathNoExt);
  if (relative.empty()) return std::nullopt;
  fs::path exact = Paths::AssetsDir() / relative;
  if (IsRegularFile(exact)) return exact;

  // The whole last component is wanted, dots included: "v1.2" matches "v1.2.png", whose stem is
  // also "v1.2".
  std::string stem = exact.filename().string();
  std::vector<fs::path> candidates =
      Entries(exact.parent_path(), [&](const fs::directory_entry& e, std::error_code& ec) {
        return e.path().stem() == stem && e.is_regular_file(ec);
      });
  if (candidates.empty()) return std::nullopt;

  // The rank is the position in the preferred list, and unlisted extensions share the list's
  // length, so they come last. With {"png", "jpg"}, ".JPG" gets 1 and ".txt" gets 2; with no list
  // everything gets 0 and the extension text decides.
  auto rank = [&](const fs::path& p) {
    std::string ext = p.extension().string();
    size_t i = 0;
    for (std::string_view preferred : preferredExtensions) {
      if (SameExtension(ext, preferred)) return i;
      ++i;
    }
    return i;
  };
  return *std::min_element(candidates.begin(), candidates.end(),
                           [&](const fs::path& a, const fs::path& b) {
                             size_t ra = rank(a), rb = rank(b);
                             if (ra != rb) return ra < rb;
                             return a.extension().string() < b.extension().string();
                           });
}

std::optional<std::string> Resources::LoadText(const std::string& pathNoExt) {
  std::optional<fs::path> file = Find(pathNoExt);
  if (!file) return std::nullopt;
  // A file that is found but cannot be read also gives nullopt, so Exists being true does not
  // promise a load.
  return ReadWholeFile(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& pathNoExt) {
  std::optional<std::string> text = LoadText(pathNoExt);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Resources::Exists(const std::string& pathNoExt) { return Find(pathNoExt).has_value(); }

std::vector<std::string> Resources::List(const std::string& dir) {
  std::string relative = Trim(dir);
  std::string prefix = relative.empty() ? std::string() : relative + "/";
  std::vector<std::string> result;
  for (const fs::path& file : Entries(Paths::AssetsDir() / relative,
                                      [](const fs::directory_entry& e, std::error_code& ec) {
                                        return e.is_regular_file(ec);
                                      }))
    result.push_back(prefix + file.stem().string());
  // std::string compares bytes as unsigned char: an ordinal order that is the same everywhere.
  std::sort(result.begin(), result.end());
  // unique drops only neighbouring repeats, so the sort must come first: "a.json" and "a.png" give
  // "a", "a", then a single "a".
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

std::vector<std::string> Resources::ListFileNames(const std::string& dir) {
  std::vector<std::string> result;
  for (const fs::path& file : Entries(Paths::AssetsDir() / Trim(dir),
                                      [](const fs::directory_entry& e, std::error_code& ec) {
                                        return e.is_regular_file(ec);
                                      }))
    result.push_back(file.filename().string());
  std::sort(result.begin(), result.end());
  return result;
}

std::vector<std::string> Resources::ListDirectories(const std::string& dir) {
  std::vector<std::string> result;
  for (const fs::path& sub : Entries(Paths::AssetsDir() / Trim(dir),
                                     [](const fs::directory_entry& e, std::error_code& ec) {
                                       // This check follows links, so a link to a directory is
                                       // listed too.
                                       return e.is_directory(ec);
                                     }))
    result.push_back(sub.filename().string());
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace engine
