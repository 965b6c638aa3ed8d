// Log lines of the game: to stderr and to any capturing sink a test installs. Output lines
// (Log::Print) are the program's own words to the standard output, captured the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel {
  Info,
  Warning,
  Error,
  Output,  // a line for the standard output, not a diagnostic
};

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // One line to the standard output (level Output).
  static void Print(std::string_view text);

  // Mutes the stderr echo (the capture still records). Tests and the headless race use it.
  static void SetEchoToStderr(bool echo);
  // Mutes the standard-output echo of Print (the capture still records).
  static void SetEchoToStdout(bool echo);
};

// Records every line written while it lives; captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;  // any line equal to text
  bool ContainsSubstring(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace engine
