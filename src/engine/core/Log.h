#pragma once
// The engine's log. Callers pass the exact text the player-invisible log should hold;
// the log adds nothing to it. Thread-safe: the worker thread may log too.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Sinks receive every entry; the returned id removes the sink again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Entries below this level are not echoed to stderr (sinks still get them).
  // Default: Info; the headless runner and tests raise it to keep output short.
  static void SetStderrLevel(LogLevel level);
  static void SetStderrEnabled(bool enabled);
};

// Collects every entry written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // Number of entries of `level` whose text contains `fragment` (empty fragment: all of that level).
  std::size_t Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  int sink_ = -1;
  struct Store;
  Store* store_;
};

}  // namespace engine
