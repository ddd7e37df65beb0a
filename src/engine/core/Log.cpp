/*
 * Sends messages of every level through one function, Write, which stores each in the innermost
 * live LogCapture and prints it to stderr unless that capture or a note keeps it quiet. Captures
 * form a stack linked by _previous: the constructor puts itself on top and the destructor restores
 * the one below, so they must end in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/LogNote.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
bool g_note = false;  // the message being written is a note: kept, not echoed
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::warning: return "warning: ";
    case LogLevel::error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Write(LogLevel level, const std::string& message, const Object* context) {
  std::string ctx = context ? context->name() : std::string();
  bool echo = !g_note;
  if (g_capture) {
    // Only the innermost capture records; an outer one does not get the messages written while a
    // nested one lives.
    g_capture->_entries.push_back({level, message, ctx});
    // Both must agree to echo, so a note stays off the terminal even under a capture made with
    // echo on.
    echo = echo && g_capture->_echo;
  }
  if (echo) {
    if (ctx.empty()) std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
    else std::fprintf(stderr, "%s%s [%s]\n", Prefix(level), message.c_str(), ctx.c_str());
  }
}

void Log(const std::string& m, const Object* c) { Write(LogLevel::info, m, c); }
void LogWarning(const std::string& m, const Object* c) { Write(LogLevel::warning, m, c); }
void LogError(const std::string& m, const Object* c) { Write(LogLevel::error, m, c); }
void LogNote(const std::string& m, const Object* c) {
  g_note = true;
  Write(LogLevel::info, m, c);
  g_note = false;
}

LogCapture::LogCapture(bool echo) : _echo(echo), _previous(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _previous; }

bool LogCapture::Contains(LogLevel level, const std::string& message) const {
  for (auto& e : _entries)
    if (e.level == level && e.message == message) return true;
  return false;
}
bool LogCapture::ContainsSubstring(const std::string& part) const {
  for (auto& e : _entries)
    if (e.message.find(part) != std::string::npos) return true;
  return false;
}
size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (auto& e : _entries) n += e.level == level;
  return n;
}

}  // namespace engine
