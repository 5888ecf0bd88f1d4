/*
 * Writes each log entry to stderr, subject to a level and a switch, and then passes it to the
 * registered sinks. One mutex guards the sink table and the stderr settings, which all threads
 * share. LogCapture is built on such a sink: it registers on construction, gathers entries under a
 * mutex of its own and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrEnabled = true;
};
// Function-local, so logging from another static initialiser finds the state constructed.
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  // Copied in id order, which is the order of registration; a sink that adds or removes sinks
  // affects later entries, not this one.
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled && level >= s.stderrLevel) {
      // A string_view need not end in a null, so its length is passed as the precision.
      std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  for (auto& sink : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count upwards and are not handed out again, so an old id cannot remove a newer sink.
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetStderrLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

struct LogCapture::Store {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : store_(new Store) {
  Store* store = store_;
  sink_ = Log::AddSink([store](LogLevel level, std::string_view message) {
    std::lock_guard lock(store->mutex);
    store->entries.push_back({level, std::string(message)});
  });
}

LogCapture::~LogCapture() {
  // Unregistering comes first because the sink writes through the pointer deleted next.
  Log::RemoveSink(sink_);
  delete store_;
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(store_->mutex);
  return store_->entries;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(store_->mutex);
  std::size_t n = 0;
  for (auto& e : store_->entries)
    if (e.level == level && e.message.find(fragment) != std::string::npos) ++n;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(store_->mutex);
  for (auto& e : store_->entries)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(store_->mutex);
  store_->entries.clear();
}

}  // namespace engine
