/*
 * Holds the non-template part of record reading and writing: the key path and failure kept during
 * a read, the wording of messages, float shortening, and the step between JSON text and document.
 * A text is scanned for depth before it is parsed; the reader counts nested records again through
 * Enter(), since a caller may pass in a document directly. Only the first failure is kept, and
 * TakeResult() hands it over at the end.
 */
#include "engine/data/Record.h"

#include <charconv>
#include <cmath>
#include <new>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace record_detail {

namespace {

// Counted in bytes, so the cut may fall inside a UTF-8 character; the replacing dump in
// QuoteForMessage copes with the part left over.
constexpr std::size_t kMessageTextLimit = 64;

}  // namespace

// A refused level is uncounted again, so a caller that gets false must not call Leave().
bool ReadContext::Enter() {
  if (++depth_ > kMaxJsonDepth) {
    --depth_;
    return Fail("records nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  return true;
}

bool ReadContext::Fail(std::string_view message) {
  if (failed_) return false;
  failed_ = true;
  // The path must be formatted now, because the PathScope objects pop its segments as the callers
  // return.
  errorPath_ = FormatPath();
  error_ = (errorPath_.empty() ? std::string("top level") : errorPath_) + ": " + std::string(message);
  return false;
}

bool ReadContext::FailType(std::string_view expected, std::string_view got) {
  return Fail("expected " + std::string(expected) + ", got " + std::string(got));
}

ReadResult ReadContext::TakeResult() {
  if (!failed_) return ReadResult::Ok();
  // Moves the texts out, so call it once, when the read is over.
  return ReadResult{false, std::move(error_), std::move(errorPath_)};
}

std::string ReadContext::FormatPath() const {
  std::string text;
  for (const Segment& segment : path_) {
    switch (segment.kind) {
      case Segment::Field:
        if (!text.empty()) text += '.';
        text += segment.key;
        break;
      case Segment::MapKey:
        text += '[' + QuoteForMessage(segment.key) + ']';
        break;
      case Segment::Index:
        text += '[' + std::to_string(segment.index) + ']';
        break;
    }
  }
  return text;
}

std::string QuoteForMessage(std::string_view text) {
  std::string shown(text.substr(0, kMessageTextLimit));
  if (text.size() > kMessageTextLimit) shown += "...";
  // As a JSON string: control characters and broken UTF-8 stay readable in a log.
  return nlohmann::json(std::move(shown)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string IntegerTypeName(bool isSigned, std::size_t bits) {
  return std::string(isSigned ? "a signed " : "an unsigned ") + std::to_string(bits) + "-bit integer";
}

double FloatForJson(float value) {
  if (!std::isfinite(value)) {
    WarnNonFinite();
    return static_cast<double>(value);
  }
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float.
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  const auto parsed = std::from_chars(text, written.ptr, shortest);
  // Reading goes text -> double -> float; the double of the shortest text could in
  // principle round to a neighbouring float, in which case the exact value is kept.
  if (written.ec == std::errc() && parsed.ec == std::errc() && static_cast<float>(shortest) == value) {
    return shortest;
  }
  return static_cast<double>(value);
}

void WarnNonFinite() { Log::Warning("Record: a non-finite number is written as null"); }

std::string_view TagClassName(std::string_view tag) {
  // Without a comma, find() gives npos and the whole tag is kept; " Foo , Bar" ends up as "Foo".
  tag = tag.substr(0, tag.find(','));
  while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
  while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
  return tag;
}

}  // namespace record_detail

namespace {

// Offset of the first bracket that opens more than `limit` levels, or npos. Brackets
// inside strings do not count; a malformed text is left for the parser to describe.
std::size_t FindTooDeep(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" returns offset 2, the third bracket.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

ReadResult ParseJsonText(std::string_view text, nlohmann::json& out) {
  const std::size_t tooDeep = FindTooDeep(text, kMaxJsonDepth);
  if (tooDeep != std::string_view::npos) {
    return ReadResult::Fail("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at offset " +
                            std::to_string(tooDeep));
  }
  try {
    // The document is assigned only once the parse has succeeded, so a failure leaves the caller's
    // as it was.
    out = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& error) {
    return ReadResult::Fail(error.what());
  } catch (const std::bad_alloc&) {
    return ReadResult::Fail("out of memory while parsing JSON");
  }
  return ReadResult::Ok();
}

std::string DumpJson(const nlohmann::ordered_json& json, int indent) {
  // The library's default handler would throw on invalid UTF-8.
  return json.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
