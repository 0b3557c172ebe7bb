#include "data/value_order.h"

#include "data/real_text.h"
#include "store/key_order.h"

#include <QChar>
#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>

namespace sorvanta {
namespace {

using Kind = vorn::Value::Kind;

int sign(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

struct CodePoint {
  char32_t value = 0;
  size_t length = 0;  // 0: not a well-formed UTF-8 sequence
};

// The code point that starts text (its first byte is not ASCII).
CodePoint decodeUtf8(std::string_view text) {
  const auto b0 = static_cast<uint8_t>(text[0]);
  // Sequence length, the bits of the first byte, the least code point
  // that needs this length (shorter forms are not well-formed).
  struct Form {
    size_t length;
    uint8_t bits;
    char32_t least;
  };
  Form form{};
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    form = {2, 0x1f, 0x80};
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    form = {3, 0x0f, 0x800};
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    form = {4, 0x07, 0x10000};
  } else {
    return {};
  }
  const size_t length = form.length;
  const char32_t least = form.least;
  char32_t cp = b0 & form.bits;
  if (text.size() < length) return {};
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if ((b & 0xc0) != 0x80) return {};
    cp = cp << 6 | (b & 0x3f);
  }
  if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return {};
  return {cp, length};
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

bool isNumber(const vorn::Value& v) { return v.isInt() || v.isDouble(); }

bool isList(const vorn::Value& v) {
  switch (v.kind()) {
    case Kind::kList:
    case Kind::kIntList:
    case Kind::kDoubleList:
    case Kind::kBoolList:
    case Kind::kStringList:
      return true;
    default:
      return false;
  }
}

// The number of items of any kind of list, and one of them as a value.
size_t listSize(const vorn::Value& v) {
  switch (v.kind()) {
    case Kind::kIntList:
      return v.asIntList().size();
    case Kind::kDoubleList:
      return v.asDoubleList().size();
    case Kind::kBoolList:
      return v.asBoolList().size();
    case Kind::kStringList:
      return v.asStringList().size();
    default:
      return v.asList().size();
  }
}

vorn::Value listItem(const vorn::Value& v, size_t i) {
  switch (v.kind()) {
    case Kind::kIntList:
      return vorn::Value(v.asIntList()[i]);
    case Kind::kDoubleList:
      return vorn::Value(v.asDoubleList()[i]);
    case Kind::kBoolList:
      return vorn::Value(static_cast<bool>(v.asBoolList()[i]));
    case Kind::kStringList:
      return vorn::Value(v.asStringList()[i]);
    default:
      return v.asList()[i];
  }
}

// Numbers by value; NaN sorts after every other number and equals itself
// here, so that the order stays total.
int compareNumbers(const vorn::Value& a, const vorn::Value& b) {
  if (a.isInt() && b.isInt()) return sign(a.asInt(), b.asInt());
  const long double x = a.isInt() ? static_cast<long double>(a.asInt()) : a.asDouble();
  const long double y = b.isInt() ? static_cast<long double>(b.asInt()) : b.asDouble();
  if (std::isnan(x) || std::isnan(y)) return sign(std::isnan(x), std::isnan(y));
  return sign(x, y);
}

int64_t dateTimeMicros(const vorn::Value& v) {
  return v.kind() == Kind::kDateTime ? v.asDateTime().microsSinceEpoch
                                     : v.asZonelessDateTime().microsSinceEpoch;
}

bool isDateTime(const vorn::Value& v) {
  return v.kind() == Kind::kDateTime || v.kind() == Kind::kZonelessDateTime;
}

int compareBigInts(const std::string& a, const std::string& b) {
  const bool negA = !a.empty() && a[0] == '-';
  const bool negB = !b.empty() && b[0] == '-';
  if (negA != negB) return negA ? -1 : 1;
  int magnitude = a.size() != b.size() ? sign(a.size(), b.size()) : sign(a.compare(b), 0);
  return negA ? -magnitude : magnitude;
}

std::string dateTimeText(int64_t micros, bool utc) {
  const int64_t ms = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
  const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, utc ? Qt::UTC : Qt::LocalTime);
  std::string out = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
  const int64_t extra = micros - ms * 1000;
  if (extra != 0) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(extra));
    out += buf;
  }
  if (utc) out += 'Z';
  return out;
}

}  // namespace

bool valuesEqual(const vorn::Value& a, const vorn::Value& b) {
  if (isNumber(a) && isNumber(b)) {
    if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
    const double x = a.isInt() ? static_cast<double>(a.asInt()) : a.asDouble();
    const double y = b.isInt() ? static_cast<double>(b.asInt()) : b.asDouble();
    return compareNumbers(a, b) == 0 && x == y;
  }
  if (isList(a) && isList(b)) {
    if (a.kind() == b.kind() && a.kind() != Kind::kList) return a == b;
    const size_t n = listSize(a);
    if (n != listSize(b)) return false;
    if (a.kind() == Kind::kList && b.kind() == Kind::kList) {
      for (size_t i = 0; i < n; ++i)
        if (!valuesEqual(a.asList()[i], b.asList()[i])) return false;
      return true;
    }
    for (size_t i = 0; i < n; ++i)
      if (!valuesEqual(listItem(a, i), listItem(b, i))) return false;
    return true;
  }
  return a == b;
}

int compareValues(const vorn::Value& a, const vorn::Value& b) {
  if (a.isString() && b.isString()) return vorn::compareUtf16Order(a.asString(), b.asString());
  if (isNumber(a) && isNumber(b)) return compareNumbers(a, b);
  if (isDateTime(a) && isDateTime(b)) return sign(dateTimeMicros(a), dateTimeMicros(b));
  if (a.kind() == Kind::kBigInt && b.kind() == Kind::kBigInt)
    return compareBigInts(a.asBigInt().decimal, b.asBigInt().decimal);
  return vorn::compareUtf16Order(valueText(a), valueText(b));
}

bool comparedByTextForms(const vorn::Value& a, const vorn::Value& b) {
  return !(a.isString() && b.isString()) && !(isNumber(a) && isNumber(b)) &&
         !(isDateTime(a) && isDateTime(b)) && !(a.kind() == Kind::kBigInt && b.kind() == Kind::kBigInt);
}

std::string valueText(const vorn::Value& v) {
  switch (v.kind()) {
    case Kind::kNull:
      return "null";
    case Kind::kInt:
      return std::to_string(v.asInt());
    case Kind::kDouble:
      return formatReal(v.asDouble());
    case Kind::kBool:
      return v.asBool() ? "true" : "false";
    case Kind::kString:
      return v.asString();
    case Kind::kBytes: {
      std::string out = "[";
      for (size_t i = 0; i < v.asBytes().size(); ++i)
        out += (i ? ", " : "") + std::to_string(v.asBytes()[i]);
      return out + "]";
    }
    case Kind::kIntList:
    case Kind::kDoubleList:
    case Kind::kBoolList:
    case Kind::kStringList:
    case Kind::kList: {
      std::string out = "[";
      const size_t n = listSize(v);
      for (size_t i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        out += v.kind() == Kind::kList ? valueText(v.asList()[i]) : valueText(listItem(v, i));
      }
      return out + "]";
    }
    case Kind::kMap: {
      std::string out = "{";
      bool firstEntry = true;
      for (const auto& e : v.asMap().entries()) {
        if (!firstEntry) out += ", ";
        out += valueText(e.key);
        out += ": ";
        out += valueText(e.value);
        firstEntry = false;
      }
      return out + "}";
    }
    case Kind::kDateTime:
      return dateTimeText(v.asDateTime().microsSinceEpoch, v.asDateTime().isUtc);
    case Kind::kZonelessDateTime:
      return dateTimeText(v.asZonelessDateTime().microsSinceEpoch, false);
    case Kind::kBigInt:
      return v.asBigInt().decimal;
    case Kind::kKeyList:
      return "KeyList";
    case Kind::kAdapter:
      return v.asAdapter() ? v.asAdapter()->typeName() : "null";
  }
  return {};
}

std::string lowerText(std::string_view text) {
  // Each character is lowered on its own, as QString::toLower does, without
  // the detour through UTF-16: letters of one byte here, others by Qt's
  // table. Text that is not UTF-8 goes the whole way through QString, which
  // reads it as it reads any text.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : static_cast<char>(c);
      ++i;
      continue;
    }
    const auto [cp, length] = decodeUtf8(text.substr(i));
    if (length == 0) {
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    }
    if (cp == 0x130) {
      out += "i\xcc\x87";  // the one letter that lowers to two: i and a combining dot above
    } else {
      appendUtf8(out, QChar::toLower(cp));
    }
    i += length;
  }
  return out;
}

}  // namespace sorvanta
