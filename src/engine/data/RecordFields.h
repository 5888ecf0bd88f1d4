#pragma once
// The field list of a saved record: one list, walked by both the writer and the reader.
//
//   struct CountryData {
//     std::string formatName;
//     int corruption = 0;
//     static constexpr auto Fields() {
//       return engine::Fields(engine::Field("formatName", &CountryData::formatName),
//                             engine::Field("corruption", &CountryData::corruption));
//     }
//   };
//
// The key is the name in the file; records keep their field names equal to the keys.
// A subclass lists its base's fields first by passing the base's list:
//   engine::Fields(LogEntry::Fields(), engine::Field("success", &BribeLogEntry::success))
// Keys must be unique within a record and must not be "$type" (checked at compile time).
//
// A type that cannot carry a Fields() function (a library vector, say) gets one through
// a specialisation of engine::ExternalFields<T> with the same static function.
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {

template <class C, class T>
struct FieldDesc {
  using Class = C;
  using Type = T;
  std::string_view key;
  T C::*member;
};

template <class C, class T>
constexpr FieldDesc<C, T> Field(std::string_view key, T C::*member) {
  return {key, member};
}

template <class... Fs>
struct FieldList {
  std::tuple<Fs...> fields;
  static constexpr std::size_t size = sizeof...(Fs);
};

namespace record_detail {

template <class C, class T>
constexpr std::tuple<FieldDesc<C, T>> AsTuple(const FieldDesc<C, T>& field) {
  return std::tuple<FieldDesc<C, T>>{field};
}

template <class... Fs>
constexpr std::tuple<Fs...> AsTuple(const FieldList<Fs...>& list) {
  return list.fields;
}

template <class... Fs>
constexpr FieldList<Fs...> MakeList(const std::tuple<Fs...>& fields) {
  return FieldList<Fs...>{fields};
}

}  // namespace record_detail

// Accepts fields and whole field lists (a base's), flattened in the order given.
template <class... Parts>
constexpr auto Fields(const Parts&... parts) {
  return record_detail::MakeList(std::tuple_cat(record_detail::AsTuple(parts)...));
}

template <class T>
struct ExternalFields {};

template <class T>
concept HasOwnFields = requires { T::Fields(); };

template <class T>
concept HasExternalFields = requires { ExternalFields<T>::Fields(); };

template <class T>
concept Record = std::is_class_v<T> && (HasOwnFields<T> || HasExternalFields<T>);

template <Record T>
constexpr auto RecordFieldsOf() {
  if constexpr (HasExternalFields<T>) {
    return ExternalFields<T>::Fields();
  } else {
    return T::Fields();
  }
}

namespace record_detail {

template <class List>
constexpr bool KeysAreValid(const List& list) {
  return std::apply(
      [](const auto&... field) {
        const std::string_view keys[] = {std::string_view{}, field.key...};
        constexpr std::size_t count = sizeof...(field) + 1;
        for (std::size_t i = 1; i < count; ++i) {
          if (keys[i].empty() || keys[i] == "$type") return false;
          for (std::size_t k = 1; k < i; ++k) {
            if (keys[k] == keys[i]) return false;
          }
        }
        return true;
      },
      list.fields);
}

// The record's list, evaluated once at compile time.
template <Record T>
inline constexpr auto kFields = RecordFieldsOf<T>();

template <Record T>
constexpr bool CheckFields() {
  static_assert(KeysAreValid(kFields<T>),
                "a record's keys must be unique, non-empty and not \"$type\"");
  return true;
}

}  // namespace record_detail
}  // namespace engine
