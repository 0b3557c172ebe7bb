// The three built-in adapters: date-time (18), date-time without zone (16)
// and big integer (17).
#include <optional>
#include <stdexcept>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/format_error.h"
#include "store/type_adapters.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

// Valid date-time milliseconds: +-100,000,000 days around the epoch.
constexpr int64_t kMaxMillis = 8640000000000000;
const char kDateRange[] = "Date-time is outside the valid range.";

// Milliseconds of an instant: the microseconds divided by 1000, rounded
// toward negative infinity.
int64_t millisOf(int64_t micros) {
  int64_t ms = micros / 1000;
  if (micros % 1000 < 0) --ms;
  return ms;
}

void writeMillis(ByteWriter& writer, int64_t micros) {
  const int64_t ms = millisOf(micros);
  // Refused here because the reader refuses it: one such value would keep
  // the box from ever opening again.
  if (ms < -kMaxMillis || ms > kMaxMillis) throw VornError(kDateRange);
  writer.writeInt(ms);
}

int64_t readMicros(ByteReader& reader) {
  const int64_t ms = reader.readInt();
  if (ms < -kMaxMillis || ms > kMaxMillis) throw std::out_of_range(kDateRange);
  return ms * 1000;
}

// The canonical decimal text of a big integer ("-" only for a negative
// number, no leading zeros), or nothing when text is not an optional "-"
// followed by at least one digit.
std::optional<std::string> canonicalDecimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const size_t first = text.find_first_not_of('0');
  if (first == std::string_view::npos) return std::string("0");
  std::string out = negative ? "-" : "";
  out.append(text.substr(first));
  return out;
}

}  // namespace

Value DateTimeWithZoneAdapter::read(ByteReader& reader) const {
  const int64_t micros = readMicros(reader);
  const bool utc = reader.readByte() != 0;
  return Value(DateTime{micros, utc});
}

void DateTimeWithZoneAdapter::write(ByteWriter& writer, const Value& value) const {
  int64_t micros = 0;
  bool utc = false;
  if (value.kind() == Value::Kind::kZonelessDateTime) {
    micros = value.asZonelessDateTime().microsSinceEpoch;
  } else {
    micros = value.asDateTime().microsSinceEpoch;
    utc = value.asDateTime().isUtc;
  }
  writeMillis(writer, micros);
  writer.writeBool(utc);
}

Value DateTimeAdapter::read(ByteReader& reader) const {
  return Value(ZonelessDateTime{readMicros(reader)});
}

void DateTimeAdapter::write(ByteWriter& writer, const Value& value) const {
  writeMillis(writer, value.asZonelessDateTime().microsSinceEpoch);
}

Value BigIntAdapter::read(ByteReader& reader) const {
  const uint8_t n = reader.readByte();
  auto text = canonicalDecimal(reader.readString(n));
  if (!text) throw FormatError("Invalid big integer text.");
  return Value(BigInt{std::move(*text)});
}

void BigIntAdapter::write(ByteWriter& writer, const Value& value) const {
  auto text = canonicalDecimal(value.asBigInt().decimal);
  if (!text) throw VornError("Cannot write big integer: its text is not a decimal integer.");
  if (text->size() > 255) {
    throw VornError("Cannot write big integer: its text is longer than 255 characters.");
  }
  writer.writeByte(static_cast<uint8_t>(text->size()));
  writer.writeString(*text, false);
}

}  // namespace vorn
