#include "data/record_forms.h"

#include "data/iso8601.h"
#include "data/real_text.h"

namespace sorvanta {

MapWriter& MapWriter::add(std::string_view key, const std::optional<std::string>& v) {
  return v ? add(key, *v) : put(key, vorn::Value());
}

MapWriter& MapWriter::add(std::string_view key, const std::optional<double>& v) {
  return v ? add(key, *v) : put(key, vorn::Value());
}

MapWriter& MapWriter::add(std::string_view key, const std::optional<int64_t>& v) {
  return v ? add(key, *v) : put(key, vorn::Value());
}

MapWriter& MapWriter::add(std::string_view key, Instant v) {
  return put(key, vorn::Value(formatIso8601(v)));
}

MapWriter& MapWriter::add(std::string_view key, const std::optional<Instant>& v) {
  return v ? add(key, *v) : put(key, vorn::Value());
}

MapWriter& MapWriter::add(std::string_view key, const std::vector<std::string>& v) {
  return put(key, vorn::Value(vorn::StringList(v)));
}

TextForm& TextForm::add(std::string_view name, double v) { return put(name, formatReal(v)); }

TextForm& TextForm::add(std::string_view name, const std::optional<double>& v) {
  return put(name, v ? formatReal(*v) : "null");
}

TextForm& TextForm::add(std::string_view name, Instant v) {
  return put(name, formatDateTimeText(v));
}

TextForm& TextForm::add(std::string_view name, const std::optional<Instant>& v) {
  return put(name, v ? formatDateTimeText(*v) : "null");
}

TextForm& TextForm::add(std::string_view name, const std::vector<std::string>& v) {
  std::string text = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i > 0) text += ", ";
    text += v[i];
  }
  text += ']';
  return put(name, text);
}

}  // namespace sorvanta
