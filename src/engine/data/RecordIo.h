/*
 * Converts record values to and from JSON documents by choosing a branch for each C++ type at
 * compile time. WriteValue and ReadValue are the centre: they call themselves for items of
 * containers and nullables, and pass nested records to WriteRecordObject and ReadRecordObject,
 * which walk the field list and come back to them for each field. Pointers to polymorphic records
 * take a detour through the Polymorphic registry, which picks the subclass by type or by tag. The
 * reading functions return false once a failure is recorded in the shared ReadContext, and callers
 * must then return at once. A new field type needs a branch in both WriteValue and ReadValue.
 */
#pragma once
// The writer and the reader of record values, walked over a record's field list.
// Include engine/data/Record.h rather than this file; the rules are stated there.
//
// Index: type traits | writing | reading numbers | reading enums | reading values |
// records and polymorphic pointers.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/RecordContext.h"
#include "engine/data/RecordEnum.h"
#include "engine/data/RecordFields.h"
#include "engine/data/RecordPolymorphic.h"

namespace engine {

// A record may repair or check itself once its fields are read: `void OnAfterRead()`,
// or `ReadResult OnAfterRead()` whose failure becomes the read's failure at the
// record's path. It is not called when reading the record failed.
template <class T>
concept HasAfterRead = requires(T& record) { record.OnAfterRead(); };

// A record may relax how it is read, for a form that other writers (or hands) produce:
//   static constexpr engine::ReadPolicy kReadPolicy{.keysIgnoreCase = true, .nullKeepsDefault = true};
// keysIgnoreCase: a field also takes a member whose key differs from it only in ASCII
//   letter case; an exact match wins, else the first such member in the object's order.
// nullKeepsDefault: null for a field that is not nullable leaves the field as the record
//   was made, instead of failing the read.
// The writer is not affected.
struct ReadPolicy {
  bool keysIgnoreCase = false;
  bool nullKeepsDefault = false;
};

// A kReadPolicy that does not convert to ReadPolicy fails this test without a compile error, and
// the record is then read by the strict defaults.
template <class T>
concept HasReadPolicy = requires {
  { T::kReadPolicy } -> std::convertible_to<ReadPolicy>;
};

namespace record_detail {

// The policy belongs to one record type. A nested record is read by its own policy, not by that of
// the record around it, while a subclass inherits its base's kReadPolicy unless it declares one.
template <class T>
constexpr ReadPolicy ReadPolicyOf() {
  if constexpr (HasReadPolicy<T>) {
    return T::kReadPolicy;
  } else {
    return ReadPolicy{};
  }
}

// --- type traits -----------------------------------------------------------------

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
// Matches only the default deleter; a std::unique_ptr with another deleter is not treated as a
// nullable.
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};

// Character types are excluded so that a char is not silently saved as a number. signed char and
// unsigned char remain allowed, which is what 8-bit integer fields usually are.
template <class T>
concept PlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                       !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                       !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

template <class K>
concept MapKey = std::is_same_v<K, std::string> || RecordEnum<K>;

// Depends on the template parameter so that the static_assert using it fires only when a type
// really reaches that branch; a plain false could stop the compilation of the template itself.
template <class>
inline constexpr bool kUnsupported = false;

using OrderedJson = nlohmann::ordered_json;
using ObjectContainer = OrderedJson::object_t::Container;

// Keys within one object are unique (checked at compile time for fields, by the map
// for map keys), so entries are appended without the search an insert would make.
inline OrderedJson& AppendMember(ObjectContainer& object, std::string_view key) {
  // Builds the key in place with a null value. The reference returned is good until an append
  // makes the container grow, so fill the value before adding the next member.
  object.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
  return object.back().second;
}

// --- writing ---------------------------------------------------------------------

template <class T>
void WriteValue(const T& value, OrderedJson& out);

// Writes by the object's dynamic type. An object that is exactly a Base gets no tag, which
// ReadPolymorphic reads back as a Base; any other class must be registered, and its name is
// written as the tag.
template <class Base>
void WritePolymorphic(const Base& object, OrderedJson& out) {
  const std::type_index type(typeid(object));
  if (type == std::type_index(typeid(Base))) {
    // No complete object has an abstract class as its dynamic type, so there is nothing to write
    // in that case.
    if constexpr (!std::is_abstract_v<Base>) WriteRecordObject(object, out, {});
    return;
  }
  const auto* entry = Polymorphic<Base>::FindType(type);
  if (entry == nullptr) {
    throw std::logic_error(std::string("cannot save an object of unregistered class ") + type.name() +
                           " held as " + typeid(Base).name());
  }
  entry->write(object, out, entry->name);
}

// Whichever branch is taken, the previous content of the output is replaced. The branches are
// tested in order and a type that fits none of them stops the compilation.
template <class T>
void WriteValue(const T& value, OrderedJson& out) {
  if constexpr (std::is_same_v<T, bool> || PlainInteger<T> || std::is_same_v<T, std::string>) {
    out = value;
  } else if constexpr (std::is_same_v<T, float>) {
    out = FloatForJson(value);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!std::isfinite(value)) WarnNonFinite();
    out = value;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(RecordEnum<T>, "an enumeration field needs a member table (GRAFT_ENUM or EnumInfo)");
    // The number is not checked against the member table here, although ReadEnum accepts only
    // members.
    out = static_cast<std::int64_t>(value);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    // Set before the loop so that an empty list is written as [] and not as null.
    out = OrderedJson::array();
    auto& items = out.template get_ref<OrderedJson::array_t&>();
    items.reserve(value.size());
    // WriteValue deduces its type from the item, so naming the element type gives it a plain bool
    // for std::vector<bool>, even where the library's iterator yields a proxy.
    for (const typename T::value_type& item : value) {
      items.emplace_back();
      WriteValue(item, items.back());
    }
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      WriteValue(*value, out);
    } else {
      out = nullptr;
    }
  } else if constexpr (IsUniquePtr<T>::value || IsSharedPtr<T>::value) {
    using Pointee = typename T::element_type;
    // Each pointer writes its object in full. Two shared pointers to one object are saved as two
    // copies and come back as two separate objects.
    if (!value) {
      out = nullptr;
    } else if constexpr (std::is_polymorphic_v<Pointee> && Record<Pointee>) {
      WritePolymorphic<Pointee>(*value, out);
    } else {
      WriteValue(*value, out);
    }
  } else if constexpr (IsMap<T>::value) {
    using Key = typename T::key_type;
    static_assert(MapKey<Key>, "a saved map is keyed by std::string or an enumeration with a table");
    out = OrderedJson::object();
    auto& object = static_cast<ObjectContainer&>(out.template get_ref<OrderedJson::object_t&>());
    object.reserve(value.size());
    // Members follow the map's own order: with the default comparison, string keys sort by bytes
    // and enumeration keys by value, not by the order of the member table.
    for (const auto& [key, item] : value) {
      if constexpr (std::is_same_v<Key, std::string>) {
        WriteValue(item, AppendMember(object, key));
      } else {
        // A value outside the table is written as its number; reading refuses it.
        const std::string_view name = EnumName(key);
        // A key of value 7 without a member becomes "7".
        WriteValue(item, AppendMember(object, name.empty() ? std::to_string(static_cast<long long>(key))
                                                           : std::string(name)));
      }
    }
  } else if constexpr (Record<T>) {
    WriteRecordObject(value, out, {});
  } else {
    static_assert(kUnsupported<T>, "this type cannot be a record field");
  }
}

// The caller passes an empty tag for a record whose type is known from the field; otherwise
// "$type" becomes the first member, ahead of the fields.
template <Record T>
void WriteRecordObject(const T& record, OrderedJson& out, std::string_view typeTag) {
  static_assert(CheckFields<T>());
  constexpr const auto& fields = kFields<T>;
  out = OrderedJson::object();
  auto& object = static_cast<ObjectContainer&>(out.template get_ref<OrderedJson::object_t&>());
  object.reserve(fields.size + (typeTag.empty() ? 0 : 1));
  if (!typeTag.empty()) AppendMember(object, "$type") = typeTag;
  // The comma fold runs from left to right, which gives the file the order of the field list. Each
  // value is complete before the next AppendMember call, so the reference it was written through
  // is no longer needed.
  std::apply([&](const auto&... field) { (WriteValue(record.*(field.member), AppendMember(object, field.key)), ...); },
             fields.fields);
}

// --- reading numbers ---------------------------------------------------------------

enum class NumberCheck { Ok, NotANumber, NotWhole, OutOfRange };

// Converts only when the value fits exactly, and leaves the output untouched on any other result.
// The three number kinds of the library are handled apart because each is stored as a different
// C++ type.
template <PlainInteger T, class J>
NumberCheck ToInteger(const J& json, T& out) {
  using nlohmann::detail::value_t;
  switch (json.type()) {
    case value_t::number_integer: {
      const std::int64_t value = *json.template get_ptr<const typename J::number_integer_t*>();
      // std::in_range compares by mathematical value whatever the signs of the types, so -1 is
      // refused for an unsigned field instead of wrapping round.
      if (!std::in_range<T>(value)) return NumberCheck::OutOfRange;
      out = static_cast<T>(value);
      return NumberCheck::Ok;
    }
    case value_t::number_unsigned: {
      const std::uint64_t value = *json.template get_ptr<const typename J::number_unsigned_t*>();
      if (!std::in_range<T>(value)) return NumberCheck::OutOfRange;
      out = static_cast<T>(value);
      return NumberCheck::Ok;
    }
    case value_t::number_float: {
      const double value = *json.template get_ptr<const typename J::number_float_t*>();
      if (!std::isfinite(value)) return NumberCheck::OutOfRange;
      // A whole number written with a fraction or exponent is accepted: 3.0 and 3e2 pass, 3.5 does
      // not.
      if (std::trunc(value) != value) return NumberCheck::NotWhole;
      // [lo, hi) are exact powers of two, so the comparison is exact.
      const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
      const double lo = std::is_signed_v<T> ? -hi : 0.0;
      // The check must come before the cast, since casting an out-of-range double to an integer is
      // undefined. For a signed 8-bit field digits is 7, so the range runs from -128 to just below
      // 128: -128.0 fits and 128.0 does not.
      if (!(value >= lo && value < hi)) return NumberCheck::OutOfRange;
      out = static_cast<T>(value);
      return NumberCheck::Ok;
    }
    default:
      return NumberCheck::NotANumber;
  }
}

// Turns the result of ToInteger into a message. For example, 300 read into an unsigned 8-bit field
// gives "300 is out of range for an unsigned 8-bit integer".
template <PlainInteger T, class J>
bool ReadInteger(ReadContext& context, const J& json, T& out) {
  switch (ToInteger(json, out)) {
    case NumberCheck::Ok:
      return true;
    case NumberCheck::NotWhole:
      return context.Fail(json.dump() + " is not a whole number");
    case NumberCheck::OutOfRange:
      return context.Fail(json.dump() + " is out of range for " +
                          IntegerTypeName(std::is_signed_v<T>, sizeof(T) * 8));
    case NumberCheck::NotANumber:
      break;
  }
  return context.FailType("an integer", json.type_name());
}

// Accepts integers too, so a file may say 5 where the field holds 5.0.
template <class T, class J>
bool ReadFloating(ReadContext& context, const J& json, T& out) {
  using nlohmann::detail::value_t;
  switch (json.type()) {
    case value_t::number_integer:
      // No range check is needed, as any 64-bit integer lies within the range of a float, but
      // digits can be lost: 16777217 has no exact float.
      out = static_cast<T>(*json.template get_ptr<const typename J::number_integer_t*>());
      return true;
    case value_t::number_unsigned:
      out = static_cast<T>(*json.template get_ptr<const typename J::number_unsigned_t*>());
      return true;
    case value_t::number_float: {
      const double value = *json.template get_ptr<const typename J::number_float_t*>();
      if (!std::isfinite(value)) return context.Fail("the number is not finite");
      if constexpr (std::is_same_v<T, float>) {
        // Beyond this a conversion would round to infinity.
        const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // The largest float is 2^128 - 2^104 and the next step would be 2^128, so the limit is the
        // midpoint between them. A value below it still rounds to the largest float; the midpoint
        // itself is a tie that rounds to infinity, hence the strict comparison.
        if (!(std::fabs(value) < limit)) return context.Fail(json.dump() + " is out of range for a float");
      }
      out = static_cast<T>(value);
      return true;
    }
    default:
      return context.FailType("a number", json.type_name());
  }
}

// --- reading enums -------------------------------------------------------------------

template <RecordEnum E, class J>
bool ReadEnum(ReadContext& context, const J& json, E& out) {
  if (json.is_number()) {
    long long value = 0;
    // Checked as a long long before the cast, so a large number cannot be cut down to the value of
    // a member. A whole float such as 2.0 counts as 2.
    if (ToInteger(json, value) != NumberCheck::Ok || !EnumIsValid<E>(value)) {
      return context.Fail(json.dump() + " is not a member of " + std::string(EnumTypeName<E>()));
    }
    out = static_cast<E>(value);
    return true;
  }
  if (json.is_string()) {
    const auto& name = json.template get_ref<const typename J::string_t&>();
    const std::optional<E> value = EnumFromName<E>(name);
    if (!value) {
      return context.Fail(QuoteForMessage(name) + " is not a member of " + std::string(EnumTypeName<E>()));
    }
    out = *value;
    return true;
  }
  return context.FailType("a number or a member name of " + std::string(EnumTypeName<E>()), json.type_name());
}

// --- reading values --------------------------------------------------------------------

template <class J, class T>
bool ReadValue(ReadContext& context, const J& json, T& out);

template <class Base, class J, class Pointer>
bool ReadPolymorphic(ReadContext& context, const J& json, Pointer& out);

// The member `key` of an object, or null when absent.
template <class J>
const J* FindMember(const J& object, std::string_view key) {
  const auto& members = object.template get_ref<const typename J::object_t&>();
  // An ordered_json object is a list in file order and is searched from the front; a plain json
  // object is a sorted map with its own lookup.
  if constexpr (std::is_same_v<J, nlohmann::ordered_json>) {
    for (const auto& member : members) {
      if (member.first == key) return &member.second;
    }
    return nullptr;
  } else {
    const auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
  }
}

// Folds only A to Z, independent of the locale; other bytes, including those of non-ASCII letters,
// must match exactly.
inline bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// As FindMember, then the first member whose key differs only in ASCII letter case.
template <class J>
const J* FindMemberIgnoringCase(const J& object, std::string_view key) {
  // With members "Name" and "name", asking for "name" finds the second one. Without an exact match
  // a plain json object offers its keys in sorted order, so "NAME" is met before "Name".
  if (const J* exact = FindMember(object, key)) return exact;
  for (const auto& member : object.template get_ref<const typename J::object_t&>()) {
    if (AsciiEqualsIgnoreCase(member.first, key)) return &member.second;
  }
  return nullptr;
}

// On false the failure is already in the context and the output may be partly changed, so callers
// pass the false on without adding a message.
template <class J, class T>
bool ReadValue(ReadContext& context, const J& json, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) return context.FailType("a boolean", json.type_name());
    out = *json.template get_ptr<const typename J::boolean_t*>();
    return true;
  } else if constexpr (PlainInteger<T>) {
    return ReadInteger(context, json, out);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    return ReadFloating(context, json, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) return context.FailType("a string", json.type_name());
    out = json.template get_ref<const typename J::string_t&>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(RecordEnum<T>, "an enumeration field needs a member table (GRAFT_ENUM or EnumInfo)");
    return ReadEnum(context, json, out);
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) return context.FailType("an array", json.type_name());
    const auto& items = json.template get_ref<const typename J::array_t&>();
    // Old items go before the first new one is read; if an item fails, the vector holds the items
    // that came before it.
    out.clear();
    out.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      context.PushIndex(i);
      // Must follow the push directly, as its destructor pops whatever segment is last. A failure
      // inside ReadValue formats the path before this scope ends, so the index is still part of
      // it.
      PathScope scope(context);
      typename T::value_type item{};
      if (!ReadValue(context, items[i], item)) return false;
      // Moved because an item may not be copyable, for example a std::unique_ptr.
      out.push_back(std::move(item));
    }
    return true;
  } else if constexpr (IsStdArray<T>::value) {
    if (!json.is_array()) return context.FailType("an array", json.type_name());
    const auto& items = json.template get_ref<const typename J::array_t&>();
    if (items.size() != out.size()) {
      return context.Fail("expected " + std::to_string(out.size()) + " items, got " + std::to_string(items.size()));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      context.PushIndex(i);
      PathScope scope(context);
      // The array already holds values, so each item is reset first; otherwise keys absent from
      // the file would keep what the old item had.
      out[i] = typename T::value_type{};
      if (!ReadValue(context, items[i], out[i])) return false;
    }
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    // A value already present is read into, so its fields survive where the file has no key for
    // them. The pointer branch below starts from a new object instead.
    if (!out) out.emplace();
    return ReadValue(context, json, *out);
  } else if constexpr (IsUniquePtr<T>::value || IsSharedPtr<T>::value) {
    using Pointee = typename T::element_type;
    if (json.is_null()) {
      out.reset();
      return true;
    }
    if constexpr (std::is_polymorphic_v<Pointee> && Record<Pointee>) {
      return ReadPolymorphic<Pointee>(context, json, out);
    } else {
      // A new object rather than the old one: a shared pointee may be seen elsewhere.
      auto object = std::make_unique<Pointee>();
      if (!ReadValue(context, json, *object)) return false;
      // Reached only on success, so a failed read keeps the old pointer. Assigning a
      // std::unique_ptr works for both pointer kinds, as a std::shared_ptr can take over its
      // object.
      out = std::move(object);
      return true;
    }
  } else if constexpr (IsMap<T>::value) {
    using Key = typename T::key_type;
    static_assert(MapKey<Key>, "a saved map is keyed by std::string or an enumeration with a table");
    if (!json.is_object()) return context.FailType("an object", json.type_name());
    for (const auto& [name, itemJson] : json.template get_ref<const typename J::object_t&>()) {
      // The path holds a view of the key, not a copy, so the document must stay alive and
      // unchanged during the read.
      context.PushMapKey(name);
      PathScope scope(context);
      Key key{};
      if constexpr (std::is_same_v<Key, std::string>) {
        key = name;
      } else {
        const std::optional<Key> member = EnumFromName<Key>(name);
        // Only names are accepted as keys, so a number in quotes such as "7" fails here unlike in
        // an enumeration field, where the number 7 may be a member.
        if (!member) return context.Fail("the key is not a member name of " + std::string(EnumTypeName<Key>()));
        key = *member;
      }
      // The file's entry replaces the entry of that key whole; other entries stay.
      typename T::mapped_type item{};
      if (!ReadValue(context, itemJson, item)) return false;
      // Stored only after the item has been read, so a failing entry leaves the map's old entry of
      // that key in place; entries taken before it stay.
      out.insert_or_assign(std::move(key), std::move(item));
    }
    return true;
  } else if constexpr (Record<T>) {
    return ReadRecordObject(context, json, out);
  } else {
    static_assert(kUnsupported<T>, "this type cannot be a record field");
  }
}

// --- records and polymorphic pointers ---------------------------------------------

template <class J, Record T>
bool ReadRecordObject(ReadContext& context, const J& json, T& record) {
  static_assert(CheckFields<T>());
  if (!json.is_object()) return context.FailType("an object", json.type_name());
  // Pairs with the Leave() below. A refused Enter() has not counted the level, so this return must
  // not call Leave().
  if (!context.Enter()) return false;
  const bool ok = std::apply(
      [&](const auto&... field) {
        const auto readField = [&](const auto& f) {
          using FieldType = typename std::remove_cvref_t<decltype(f)>::Type;
          constexpr ReadPolicy policy = ReadPolicyOf<T>();
          const J* member = policy.keysIgnoreCase ? FindMemberIgnoringCase(json, f.key) : FindMember(json, f.key);
          if (member == nullptr) return true;
          // Nullable fields are left out because null has a meaning of its own there: it empties
          // them, even under this policy.
          if constexpr (policy.nullKeepsDefault && !IsOptional<FieldType>::value &&
                        !IsUniquePtr<FieldType>::value && !IsSharedPtr<FieldType>::value) {
            if (member->is_null()) return true;
          }
          // Uses the key from the field list, so with keysIgnoreCase a failure path shows that
          // spelling and not the one in the file.
          context.PushField(f.key);
          PathScope scope(context);
          return ReadValue(context, *member, record.*(f.member));
        };
        // The fold stops at the first field that fails; fields listed after it are not read. A
        // record with an empty list succeeds.
        return (readField(field) && ...);
      },
      kFields<T>.fields);
  context.Leave();
  if (!ok) return false;
  // Nested records have already run their own OnAfterRead by now, because they were read as fields
  // of this one, so a check here sees them repaired.
  if constexpr (HasAfterRead<T>) {
    if constexpr (std::is_same_v<decltype(record.OnAfterRead()), ReadResult>) {
      ReadResult result = record.OnAfterRead();
      // Only the error text is taken over; the context puts the path of this record in front of
      // it, and the result's own path is not used.
      if (!result.ok) return context.Fail(result.error);
    } else {
      record.OnAfterRead();
    }
  }
  return true;
}

// The tag decides which class is created. The pointer is replaced only after the new object has
// been read completely, so a failure at any step leaves the old object in place.
template <class Base, class J, class Pointer>
bool ReadPolymorphic(ReadContext& context, const J& json, Pointer& out) {
  if (!json.is_object()) return context.FailType("an object", json.type_name());
  // The tag key is matched exactly, whatever read policy the record has.
  const J* tag = FindMember(json, "$type");
  if (tag == nullptr) {
    if constexpr (std::is_abstract_v<Base>) {
      return context.Fail("missing type tag (one of: " + Polymorphic<Base>::AcceptedTags() + ")");
    } else {
      // An untagged object is read as a Base, the counterpart of WritePolymorphic leaving the tag
      // out for one. An abstract Base cannot be created, so there the tag is required.
      auto object = std::make_unique<Base>();
      if (!ReadRecordObject(context, json, *object)) return false;
      out = std::move(object);
      return true;
    }
  }
  if (!tag->is_string()) {
    // Puts "$type" at the end of the path, so the message points at the tag and not at the object
    // holding it.
    context.PushField("$type");
    PathScope scope(context);
    return context.FailType("a string", tag->type_name());
  }
  const auto& name = tag->template get_ref<const typename J::string_t&>();
  const auto* entry = Polymorphic<Base>::FindTag(name);
  if (entry == nullptr) {
    return context.Fail("unknown type tag " + QuoteForMessage(name) + " (one of: " +
                        Polymorphic<Base>::AcceptedTags() + ")");
  }
  // Owned from here on, so the object is destroyed if reading its fields fails.
  std::unique_ptr<Base> object(entry->create());
  bool ok = false;
  // The registry entry has a separate reader for each document type, and the branch must match J.
  if constexpr (std::is_same_v<J, nlohmann::ordered_json>) {
    ok = entry->readOrdered(context, json, *object);
  } else {
    ok = entry->read(context, json, *object);
  }
  if (!ok) return false;
  out = std::move(object);
  return true;
}

}  // namespace record_detail
}  // namespace engine
