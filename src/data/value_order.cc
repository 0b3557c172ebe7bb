#include "data/value_order.h"

#include "data/real_text.h"
#include "store/key_order.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>

namespace sorvanta {
namespace {

using Kind = vorn::Value::Kind;

int sign(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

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

// The items of any kind of list as values.
vorn::List listItems(const vorn::Value& v) {
  switch (v.kind()) {
    case Kind::kIntList:
      return vorn::List(v.asIntList().begin(), v.asIntList().end());
    case Kind::kDoubleList:
      return vorn::List(v.asDoubleList().begin(), v.asDoubleList().end());
    case Kind::kBoolList: {
      vorn::List out;
      for (bool b : v.asBoolList()) out.emplace_back(b);
      return out;
    }
    case Kind::kStringList:
      return vorn::List(v.asStringList().begin(), v.asStringList().end());
    default:
      return v.asList();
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
    const vorn::List x = listItems(a);
    const vorn::List y = listItems(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (!valuesEqual(x[i], y[i])) return false;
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
      bool firstItem = true;
      for (const auto& item : listItems(v)) {
        out += (firstItem ? "" : ", ") + valueText(item);
        firstItem = false;
      }
      return out + "]";
    }
    case Kind::kMap: {
      std::string out = "{";
      bool firstEntry = true;
      for (const auto& e : v.asMap().entries()) {
        out += (firstEntry ? "" : ", ") + valueText(e.key) + ": " + valueText(e.value);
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
  std::string out(text);
  bool ascii = true;
  for (char& ch : out) {
    const auto c = static_cast<uint8_t>(ch);
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (c >= 'A' && c <= 'Z') ch = static_cast<char>(c + ('a' - 'A'));
  }
  if (ascii) return out;
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toStdString();
}

}  // namespace sorvanta
