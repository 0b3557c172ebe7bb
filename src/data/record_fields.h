// RecordFields: a record type's one list of fields, from which its three
// forms are made, so they cannot disagree: fromJson reads every field in
// the list's order (the first bad field is the one reported), toJson writes
// every field in the list's order, and toString writes the fields of the
// text form. Used by the record sources only.
//
// Each entry names the map key, the member and the read rule (namespace
// `read`, one per FieldReader call). An entry marked mapOnly() is left out
// of the text form. When the text form orders its fields otherwise than the
// map form, textOrder() lists them; every field not marked mapOnly must then
// be named there exactly once.
//
// Built at compile time: a list that misses a member of the record, names a
// member or a key twice, or has a text order that does not match its fields
// does not compile.
#ifndef SORVANTA_DATA_RECORD_FIELDS_H_
#define SORVANTA_DATA_RECORD_FIELDS_H_

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/field_reader.h"
#include "data/record_forms.h"
#include "store/value.h"

namespace sorvanta {

// One field: its map key, its member and how it is read.
template <typename R, typename T, typename Read>
struct Field {
  using Record = R;
  using Type = T;

  std::string_view key;
  T R::*member;
  Read read;
  bool inText = true;
  bool writtenWhenNone = true;

  // The same field, written in the map form only.
  constexpr Field mapOnly() const {
    Field f = *this;
    f.inText = false;
    return f;
  }

  // The same field, left out of the map form while it holds none: a field
  // added to a record later, so that the records without it are written as
  // they were before.
  constexpr Field leftOutWhenNone() const {
    Field f = *this;
    f.writtenWhenNone = false;
    return f;
  }
};

template <typename R, typename T, typename Read>
constexpr Field<R, T, Read> field(std::string_view key, T R::*member, Read read) {
  return {key, member, read};
}

// The read rules, each one FieldReader call (field_reader.h says what each
// accepts and what none gives).
namespace read {

template <typename R>
std::vector<R> recordsOf(const std::vector<const vorn::Map*>& maps) {
  std::vector<R> out;
  out.reserve(maps.size());
  for (const vorn::Map* m : maps) out.push_back(R::fromJson(*m));
  return out;
}

inline constexpr auto text = [](const FieldReader& r, std::string_view k) { return r.text(k); };
inline constexpr auto optionalText = [](const FieldReader& r, std::string_view k) {
  return r.optionalText(k);
};
constexpr auto textOr(std::string_view fallback) {
  return [fallback](const FieldReader& r, std::string_view k) { return r.textOr(k, fallback); };
}
inline constexpr auto textsOrEmpty = [](const FieldReader& r, std::string_view k) {
  return r.textsOrEmpty(k);
};

inline constexpr auto number = [](const FieldReader& r, std::string_view k) { return r.number(k); };
constexpr auto numberOr(double fallback) {
  return [fallback](const FieldReader& r, std::string_view k) { return r.numberOr(k, fallback); };
}
inline constexpr auto optionalNumber = [](const FieldReader& r, std::string_view k) {
  return r.optionalNumber(k);
};
inline constexpr auto realOnly = [](const FieldReader& r, std::string_view k) {
  return r.realOnly(k);
};

inline constexpr auto integer = [](const FieldReader& r, std::string_view k) {
  return r.integer(k);
};
constexpr auto integerOr(int64_t fallback) {
  return [fallback](const FieldReader& r, std::string_view k) { return r.integerOr(k, fallback); };
}
inline constexpr auto optionalInteger = [](const FieldReader& r, std::string_view k) {
  return r.optionalInteger(k);
};
constexpr auto truncatedOr(int64_t fallback) {
  return
      [fallback](const FieldReader& r, std::string_view k) { return r.truncatedOr(k, fallback); };
}

inline constexpr auto boolean = [](const FieldReader& r, std::string_view k) {
  return r.boolean(k);
};
constexpr auto booleanOr(bool fallback) {
  return [fallback](const FieldReader& r, std::string_view k) { return r.booleanOr(k, fallback); };
}

inline constexpr auto date = [](const FieldReader& r, std::string_view k) { return r.date(k); };
inline constexpr auto optionalDate = [](const FieldReader& r, std::string_view k) {
  return r.optionalDate(k);
};

template <typename E>
constexpr auto enumOr(E fallback) {
  return [fallback](const FieldReader& r, std::string_view k) { return r.enumOr(k, fallback); };
}
template <typename E>
inline constexpr auto enumRequired =
    [](const FieldReader& r, std::string_view k) { return r.enumRequired<E>(k); };
// None gives none; any other value that names no E gives `fallback`.
template <typename E>
constexpr auto optionalEnumOr(E fallback) {
  return [fallback](const FieldReader& r, std::string_view k) -> std::optional<E> {
    if (!r.find(k)) return std::nullopt;
    return r.enumOr(k, fallback);
  };
}

// Nested records: a required list of maps, or one where none gives empty.
template <typename R>
inline constexpr auto records =
    [](const FieldReader& r, std::string_view k) { return recordsOf<R>(r.maps(k)); };
template <typename R>
inline constexpr auto recordsOrEmpty =
    [](const FieldReader& r, std::string_view k) { return recordsOf<R>(r.mapsOrEmpty(k)); };

}  // namespace read

namespace record_fields_detail {

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

// Converts to anything, so that the number of these an aggregate's braces
// take is the number of its members.
struct AnyMember {
  template <typename T>
  operator T() const;
};

template <typename R, typename... A>
consteval std::size_t memberCount() {
  if constexpr (requires { R{A{}..., AnyMember{}}; }) {
    return memberCount<R, A..., AnyMember>();
  } else {
    return sizeof...(A);
  }
}

}  // namespace record_fields_detail

template <typename R, typename... F>
class RecordFields {
  static_assert((std::is_same_v<typename F::Record, R> && ...), "a field of another record");
  static_assert(record_fields_detail::memberCount<R>() == sizeof...(F),
                "the field list must name every member of the record");

 public:
  // `name` is the record's name in error messages and its text form.
  consteval RecordFields(std::string_view name, F... fields) : name_(name), fields_(fields...) {
    checkDistinct();
  }

  // The same list with the text form's own order of fields.
  consteval RecordFields textOrder(std::initializer_list<std::string_view> keys) const {
    RecordFields copy = *this;
    if (keys.size() > copy.textOrder_.size()) throw "textOrder names more fields than there are";
    copy.textCount_ = 0;
    for (std::string_view k : keys) copy.textOrder_[copy.textCount_++] = k;
    copy.checkTextOrder();
    return copy;
  }

  R read(const vorn::Map& map) const {
    FieldReader r(map, name_);
    R record{};
    std::apply([&](const auto&... f) { ((record.*f.member = f.read(r, f.key)), ...); }, fields_);
    return record;
  }

  vorn::Map write(const R& record) const {
    MapWriter w;
    auto put = [&](const auto& f) {
      const auto& value = record.*f.member;
      if constexpr (record_fields_detail::isOptional<std::remove_cvref_t<decltype(value)>>) {
        if (!f.writtenWhenNone && !value) return;
      }
      w.add(f.key, value);
    };
    std::apply([&](const auto&... f) { (put(f), ...); }, fields_);
    return w.take();
  }

  std::string text(const R& record) const {
    TextForm t(name_);
    auto addIf = [&](const auto& f, bool wanted) {
      if (wanted) t.add(f.key, record.*f.member);
    };
    if (textCount_ == 0) {
      std::apply([&](const auto&... f) { (addIf(f, f.inText), ...); }, fields_);
    } else {
      for (std::size_t i = 0; i < textCount_; ++i)
        std::apply([&](const auto&... f) { (addIf(f, f.key == textOrder_[i]), ...); }, fields_);
    }
    return t.str();
  }

 private:
  consteval void checkDistinct() const { checkRows(std::index_sequence_for<F...>{}); }

  template <std::size_t... I>
  consteval void checkRows(std::index_sequence<I...> all) const {
    (checkRow<I>(all), ...);
  }

  template <std::size_t I, std::size_t... J>
  consteval void checkRow(std::index_sequence<J...>) const {
    (checkPair<I, J>(), ...);
  }

  template <std::size_t I, std::size_t J>
  consteval void checkPair() const {
    if constexpr (I < J) {
      const auto& x = std::get<I>(fields_);
      const auto& y = std::get<J>(fields_);
      if (x.key == y.key) throw "two fields share a map key";
      if constexpr (std::is_same_v<decltype(x.member), decltype(y.member)>)
        if (x.member == y.member) throw "two fields name the same member";
    }
  }

  consteval void checkTextOrder() const {
    std::size_t shown = 0;
    std::apply([&](const auto&... f) { ((shown += f.inText ? 1 : 0), ...); }, fields_);
    if (textCount_ != shown) throw "textOrder must name each field of the text form once";
    for (std::size_t i = 0; i < textCount_; ++i) {
      std::size_t matches = 0;
      std::apply([&](const auto&... f) { ((matches += f.inText && f.key == textOrder_[i]), ...); },
                 fields_);
      if (matches != 1) throw "textOrder names a field that is not in the text form";
      for (std::size_t j = 0; j < i; ++j)
        if (textOrder_[j] == textOrder_[i]) throw "textOrder names a field twice";
    }
  }

  std::string_view name_;
  std::tuple<F...> fields_;
  std::array<std::string_view, sizeof...(F)> textOrder_{};
  std::size_t textCount_ = 0;
};

template <typename R, typename... F>
consteval RecordFields<R, F...> recordFields(std::string_view name, F... fields) {
  return RecordFields<R, F...>(name, fields...);
}

}  // namespace sorvanta

// Defines R::fromJson, R::toJson and R::toString from the field list
// `fields` (a RecordFields of R).
#define SORVANTA_RECORD_FORMS(R, fields)                             \
  R R::fromJson(const vorn::Map& map) { return (fields).read(map); } \
  vorn::Map R::toJson() const { return (fields).write(*this); }      \
  std::string R::toString() const { return (fields).text(*this); }

#endif  // SORVANTA_DATA_RECORD_FIELDS_H_
