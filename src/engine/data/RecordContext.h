#pragma once
// Outcome of reading a record, and the reader's bookkeeping of where it is in the file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Deepest nesting of arrays and objects accepted in a file or document; deeper input is
// refused before anything recurses into it.
inline constexpr int kMaxJsonDepth = 512;

struct ReadResult {
  bool ok = true;
  // "<path>: <what went wrong>"; for a text that does not parse, the parser's message.
  std::string error;
  // Key path of the value that failed ("countryDataList[3].continent", map entries as
  // `stats["Foo"]`); empty when the failure is the text itself or the top level.
  std::string path;

  explicit operator bool() const { return ok; }
  static ReadResult Ok() { return {}; }
  static ReadResult Fail(std::string message) { return {false, std::move(message), {}}; }
};

namespace record_detail {

// Tracks the key path during a read and holds the first failure. Reading stops at the
// first failure, so there is only ever one.
class ReadContext {
 public:
  void PushField(std::string_view key) { path_.push_back({key, 0, Segment::Field}); }
  void PushMapKey(std::string_view key) { path_.push_back({key, 0, Segment::MapKey}); }
  void PushIndex(std::size_t index) { path_.push_back({{}, index, Segment::Index}); }
  void Pop() { path_.pop_back(); }

  // Guards recursion through self-containing records (a tree of nodes): false, with the
  // failure recorded, once the nesting passes kMaxJsonDepth.
  bool Enter();
  void Leave() { --depth_; }

  // Records the failure at the current path; always false, so callers `return Fail(...)`.
  bool Fail(std::string_view message);
  bool FailType(std::string_view expected, std::string_view got);

  ReadResult TakeResult();

 private:
  struct Segment {
    enum Kind { Field, MapKey, Index };
    std::string_view key;
    std::size_t index;
    Kind kind;
  };
  std::string FormatPath() const;

  std::vector<Segment> path_;
  int depth_ = 0;
  bool failed_ = false;
  std::string error_;
  std::string errorPath_;
};

// Pops the segment pushed just before it, on every way out of a scope.
class PathScope {
 public:
  explicit PathScope(ReadContext& context) : context_(context) {}
  ~PathScope() { context_.Pop(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ReadContext& context_;
};

// A string shortened for a message: hostile files may hold megabytes in one value.
std::string QuoteForMessage(std::string_view text);

// "a signed 32-bit integer"
std::string IntegerTypeName(bool isSigned, std::size_t bits);

// The double stored for a float field: the value of the float's shortest decimal form
// (so a file shows 0.1, not 0.10000000149011612) when that reads back as the same float,
// else the float's exact value. Non-finite values are logged: JSON writes them as null.
double FloatForJson(float value);
void WarnNonFinite();

}  // namespace record_detail
}  // namespace engine
