/*
 * Sends each line first to the live captures, then to one stream: Output lines to stdout, the
 * others to stderr, with a prefix for warnings and errors. Each stream has its own mute switch.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Built on first use, so a static whose constructor calls this is destroyed before the list and
// can still log from its destructor.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool g_echo = true;
bool g_echoStdout = true;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
  if (level == LogLevel::Output) {
    // The precision bounds the read, since a string_view need not end in a null.
    if (g_echoStdout) std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    return;
  }
  if (!g_echo) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::Print(std::string_view text) { Write(LogLevel::Output, text); }

void Log::SetEchoToStderr(bool echo) { g_echo = echo; }
void Log::SetEchoToStdout(bool echo) { g_echoStdout = echo; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  // Removal is by address, so captures may die in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
  // An empty text matches as soon as one line is recorded.
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
