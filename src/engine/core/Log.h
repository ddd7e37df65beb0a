#pragma once
#include <string>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { info, warning, error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the object the message is about, or ""
};

void Log(const std::string& message, const Object* context = nullptr);
void LogWarning(const std::string& message, const Object* context = nullptr);
void LogError(const std::string& message, const Object* context = nullptr);

// Collects every message while alive, for tests that check what was logged.
// Captures nest; the stderr echo can be silenced meanwhile.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return _entries; }
  bool Contains(LogLevel level, const std::string& message) const;
  bool ContainsSubstring(const std::string& part) const;
  size_t Count(LogLevel level) const;
  void Clear() { _entries.clear(); }

 private:
  friend void Write(LogLevel, const std::string&, const Object*);
  std::vector<LogEntry> _entries;
  bool _echo;
  LogCapture* _previous;
};

}  // namespace engine
