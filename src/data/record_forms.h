// Helpers that write the records' two outward forms, used by the record
// sources only.
//
// MapWriter builds a map form: one entry per add, in call order; texts,
// booleans and integers as they are, reals as doubles (also when whole),
// enums by name, dates as ISO 8601 local text, an empty optional as null.
//
// TextForm builds a text form: "Type(name: value, name: value)", none as
// null, reals by formatReal, dates as local "YYYY-MM-DD HH:MM:SS.mmm", enums
// as "Enum.name", lists as "[a, b]".
#ifndef SORVANTA_DATA_RECORD_FORMS_H_
#define SORVANTA_DATA_RECORD_FORMS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/clock.h"
#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

class MapWriter {
 public:
  MapWriter& add(std::string_view key, const std::string& v) { return put(key, vorn::Value(v)); }
  MapWriter& add(std::string_view key, const std::optional<std::string>& v);
  MapWriter& add(std::string_view key, double v) { return put(key, vorn::Value(v)); }
  MapWriter& add(std::string_view key, const std::optional<double>& v);
  MapWriter& add(std::string_view key, int64_t v) { return put(key, vorn::Value(v)); }
  MapWriter& add(std::string_view key, const std::optional<int64_t>& v);
  MapWriter& add(std::string_view key, bool v) { return put(key, vorn::Value(v)); }
  MapWriter& add(std::string_view key, Instant v);
  MapWriter& add(std::string_view key, const std::optional<Instant>& v);
  // A list of texts is written as a typed list of strings.
  MapWriter& add(std::string_view key, const std::vector<std::string>& v);

  template <typename E>
    requires std::is_enum_v<E>
  MapWriter& add(std::string_view key, E v) {
    return put(key, vorn::Value(enumName(v)));
  }
  template <typename E>
    requires std::is_enum_v<E>
  MapWriter& add(std::string_view key, const std::optional<E>& v) {
    return v ? add(key, *v) : put(key, vorn::Value());
  }
  // Records (anything with toJson()) as a list of their maps, in order.
  template <typename R>
    requires requires(const R& r) { r.toJson(); }
  MapWriter& add(std::string_view key, const std::vector<R>& records) {
    vorn::List list;
    list.reserve(records.size());
    for (const R& r : records) list.emplace_back(r.toJson());
    return put(key, vorn::Value(std::move(list)));
  }

  vorn::Map take() { return std::move(map_); }

 private:
  MapWriter& put(std::string_view key, vorn::Value v) {
    map_.append(vorn::Value(key), std::move(v));
    return *this;
  }

  vorn::Map map_;
};

class TextForm {
 public:
  explicit TextForm(std::string_view type) : out_(type) { out_ += '('; }

  TextForm& add(std::string_view name, const std::string& v) { return put(name, v); }
  TextForm& add(std::string_view name, const std::optional<std::string>& v) {
    return put(name, v ? *v : "null");
  }
  TextForm& add(std::string_view name, double v);
  TextForm& add(std::string_view name, const std::optional<double>& v);
  TextForm& add(std::string_view name, int64_t v) { return put(name, std::to_string(v)); }
  TextForm& add(std::string_view name, const std::optional<int64_t>& v) {
    return put(name, v ? std::to_string(*v) : "null");
  }
  TextForm& add(std::string_view name, bool v) { return put(name, v ? "true" : "false"); }
  TextForm& add(std::string_view name, Instant v);
  TextForm& add(std::string_view name, const std::optional<Instant>& v);
  TextForm& add(std::string_view name, const std::vector<std::string>& v);

  template <typename E>
    requires std::is_enum_v<E>
  TextForm& add(std::string_view name, E v) {
    return put(name, enumToString(v));
  }
  template <typename E>
    requires std::is_enum_v<E>
  TextForm& add(std::string_view name, const std::optional<E>& v) {
    return put(name, v ? enumToString(*v) : "null");
  }
  // Records (anything with toString()) as "[a, b]" of their text forms.
  template <typename R>
    requires requires(const R& r) { r.toString(); }
  TextForm& add(std::string_view name, const std::vector<R>& records) {
    std::vector<std::string> texts;
    texts.reserve(records.size());
    for (const R& r : records) texts.push_back(r.toString());
    return add(name, texts);
  }

  std::string str() const { return out_ + ')'; }

 private:
  TextForm& put(std::string_view name, std::string_view text) {
    if (!first_) out_ += ", ";
    first_ = false;
    out_ += name;
    out_ += ": ";
    out_ += text;
    return *this;
  }

  std::string out_;
  bool first_ = true;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_RECORD_FORMS_H_
