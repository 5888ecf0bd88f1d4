#pragma once
// Saved records as JSON: one field list per record (engine/data/RecordFields.h) serves
// both the writer and the reader.
//
// Field types: bool; integers of any width (not the character types); float; double;
// std::string; enumerations with a member table (engine/data/RecordEnum.h); nested
// records; std::vector and std::array of any of these; std::optional, std::unique_ptr
// and std::shared_ptr as nullable values; std::map keyed by std::string or by an
// enumeration. Pointers to a polymorphic base carry type tags
// (engine/data/RecordPolymorphic.h).
//
// Writing: keys in field-list order, two-space indent, enumerations as numbers,
// enumeration-keyed maps with the member names as keys, empty nullables as null, a
// float as its shortest decimal that reads back to the same float. Strings that are not
// valid UTF-8 have the bad bytes replaced by U+FFFD. A non-finite number is written as
// null (and logged): the game keeps its numbers finite. Writing throws std::logic_error
// only for an object of an unregistered subclass behind a polymorphic pointer.
//
// Reading fills the record passed in, which the caller constructs fresh, so fields
// start from their defaults:
//  - a present key replaces the field's value; an absent key keeps it; unknown keys are
//    ignored; a nested record is read into the field's own value the same way;
//  - a map keeps its entries and takes the file's entries by key (each replaces the
//    entry of its key whole);
//  - a list is replaced by the file's items, each item starting from its defaults; a
//    std::array takes exactly its size of items;
//  - null empties a nullable; a present object is read into the optional's value (made
//    when empty) or into a new object behind a pointer;
//  - an enumeration accepts its number or its member name;
//  - a record may match keys without regard to letter case and let null keep a field's
//    default (engine::ReadPolicy, engine/data/RecordIo.h).
// A wrong JSON type (null included, for a value that is not nullable), a number out of
// range for the field (1e300 into an int, -1 into an unsigned, 3.5 into an int), an
// enumeration number or name that is not a member, an unknown or missing type tag,
// nesting deeper than kMaxJsonDepth, or a text that does not parse is a failure.
// Reading stops at the first failure and reports it with the key path; the record may
// then be partly filled, so read into a temporary and keep it only on success.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/RecordContext.h"
#include "engine/data/RecordEnum.h"
#include "engine/data/RecordFields.h"
#include "engine/data/RecordIo.h"
#include "engine/data/RecordPolymorphic.h"

namespace engine {

// Parses a JSON text, refusing nesting deeper than kMaxJsonDepth before the parser
// sees it. The failure carries the parser's message.
ReadResult ParseJsonText(std::string_view text, nlohmann::json& out);

// Text of a document; `indent` < 0 gives one line.
std::string DumpJson(const nlohmann::ordered_json& json, int indent = 2);

template <Record T>
nlohmann::ordered_json ToJson(const T& record) {
  nlohmann::ordered_json out;
  record_detail::WriteRecordObject(record, out, {});
  return out;
}

template <Record T>
std::string ToJsonText(const T& record, int indent = 2) {
  return DumpJson(ToJson(record), indent);
}

template <Record T>
ReadResult FromJson(const nlohmann::json& json, T& record) {
  record_detail::ReadContext context;
  record_detail::ReadRecordObject(context, json, record);
  return context.TakeResult();
}

template <Record T>
ReadResult FromJson(const nlohmann::ordered_json& json, T& record) {
  record_detail::ReadContext context;
  record_detail::ReadRecordObject(context, json, record);
  return context.TakeResult();
}

template <Record T>
ReadResult FromJsonText(std::string_view text, T& record) {
  nlohmann::json json;
  ReadResult parsed = ParseJsonText(text, json);
  if (!parsed) return parsed;
  return FromJson(json, record);
}

}  // namespace engine
