#include "data/iso8601.h"

#include <algorithm>
#include <cstdint>

#include "data/civil_days.h"

namespace sorvanta {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
constexpr int64_t kMaxDays = 100'000'000;

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void appendDigits(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::string formatLocal(LocalTime local, char separator) {
  int64_t micros = local.time_since_epoch().count();
  int64_t days = floorDiv(micros, kMicrosPerDay);
  int64_t inDay = micros - days * kMicrosPerDay;
  CivilDate date = civilFromDays(days);

  std::string out;
  if (date.year >= 0 && date.year <= 9999) {
    appendDigits(out, date.year, 4);
  } else {
    out += date.year < 0 ? '-' : '+';
    appendDigits(out, date.year < 0 ? -date.year : date.year, 6);
  }
  int64_t seconds = inDay / kMicrosPerSecond;
  int64_t fraction = inDay % kMicrosPerSecond;
  out += '-';
  appendDigits(out, date.month, 2);
  out += '-';
  appendDigits(out, date.day, 2);
  out += separator;
  appendDigits(out, seconds / 3600, 2);
  out += ':';
  appendDigits(out, seconds / 60 % 60, 2);
  out += ':';
  appendDigits(out, seconds % 60, 2);
  out += '.';
  appendDigits(out, fraction / 1000, 3);
  if (fraction % 1000 != 0) appendDigits(out, fraction % 1000, 3);
  return out;
}

// A cursor over the text with the small reads the grammar needs.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool accept(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  bool acceptAny(std::string_view chars) {
    if (atEnd() || chars.find(peek()) == std::string_view::npos) return false;
    ++pos_;
    return true;
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  size_t remaining() const { return text_.size() - pos_; }
  size_t digitRun() const {
    size_t n = 0;
    while (pos_ + n < text_.size() && isDigit(text_[pos_ + n])) ++n;
    return n;
  }
  // Reads exactly n digits.
  std::optional<int64_t> digits(size_t n) {
    if (digitRun() < n) return std::nullopt;
    int64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v * 10 + (text_[pos_++] - '0');
    return v;
  }
  // Passes over n digits without reading their value (any number of them).
  void skip(size_t n) { pos_ += std::min(n, remaining()); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct Fields {
  CivilDate date;
  int64_t hour = 0, minute = 0, second = 0, micros = 0;
  std::optional<int64_t> offsetSeconds;  // set when the text names a zone
};

// Four to six digits, with an optional sign. When no dash follows, the
// month and day follow at once, so the last four digits of the run are theirs.
std::optional<int64_t> readYear(Cursor& c, std::string_view text) {
  bool negative = c.peek() == '-';
  c.acceptAny("+-");
  size_t run = c.digitRun();
  size_t start = text.size() - c.remaining();
  bool dash = start + run < text.size() && text[start + run] == '-';
  size_t width = dash ? run : run - 4;
  if (run < 4 || width < 4 || width > 6) return std::nullopt;
  auto year = c.digits(width);
  return negative ? -*year : *year;
}

bool readTime(Cursor& c, Fields& f) {
  auto hour = c.digits(2);
  if (!hour) return false;
  f.hour = *hour;
  bool colon = c.accept(':');
  auto minute = c.digits(2);
  if (!minute) return !colon;
  f.minute = *minute;
  colon = c.accept(':');
  auto second = c.digits(2);
  if (!second) return !colon;
  f.second = *second;
  if (c.acceptAny(".,")) {
    size_t run = c.digitRun();
    if (run == 0) return false;
    auto fraction = c.digits(run < 6 ? run : 6);
    int64_t micros = *fraction;
    for (size_t i = run; i < 6; ++i) micros *= 10;
    f.micros = micros;
    // Digits beyond microseconds are dropped, however many there are.
    if (run > 6) c.skip(run - 6);
  }
  return true;
}

bool readZone(Cursor& c, Fields& f) {
  c.accept(' ');
  if (c.acceptAny("zZ")) {
    f.offsetSeconds = 0;
    return true;
  }
  char sign = c.peek();
  if (!c.acceptAny("+-")) return false;
  auto hours = c.digits(2);
  if (!hours) return false;
  int64_t minutes = 0;
  bool colon = c.accept(':');
  if (auto m = c.digits(2)) {
    minutes = *m;
  } else if (colon) {
    return false;
  }
  if (*hours > 23 || minutes > 59) return false;
  int64_t offset = *hours * 3600 + minutes * 60;
  f.offsetSeconds = sign == '-' ? -offset : offset;
  return true;
}

std::optional<Fields> readFields(std::string_view text) {
  Cursor c(text);
  Fields f;
  auto year = readYear(c, text);
  if (!year) return std::nullopt;
  c.accept('-');
  auto month = c.digits(2);
  if (!month) return std::nullopt;
  c.accept('-');
  auto day = c.digits(2);
  if (!day) return std::nullopt;
  if (*month < 1 || *month > 12) return std::nullopt;
  f.date = CivilDate{*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)};
  if (*day < 1 || *day > daysInMonth(*year, f.date.month)) return std::nullopt;

  if (c.acceptAny("T ")) {
    if (!readTime(c, f)) return std::nullopt;
    if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    if (!c.atEnd() && !readZone(c, f)) return std::nullopt;
  }
  if (!c.atEnd()) return std::nullopt;
  return f;
}

}  // namespace

std::string formatIso8601(Instant t) { return formatIso8601(t, localTimeZone()); }

std::string formatIso8601(Instant t, const TimeZone& zone) {
  return formatLocal(zone.toLocal(t), 'T');
}

std::string formatDateTimeText(Instant t) {
  return formatLocal(localTimeZone().toLocal(t), ' ');
}

std::optional<Instant> parseIso8601(std::string_view text) {
  return parseIso8601(text, localTimeZone());
}

std::optional<Instant> parseIso8601(std::string_view text, const TimeZone& zone) {
  auto f = readFields(text);
  if (!f) return std::nullopt;
  int64_t days = daysFromCivil(f->date);
  // One day of margin on each side for the zone's offset.
  if (days > kMaxDays + 1 || days < -kMaxDays - 1) return std::nullopt;
  int64_t seconds = days * 86'400 + f->hour * 3600 + f->minute * 60 + f->second;
  int64_t micros = seconds * kMicrosPerSecond + f->micros;
  Instant result;
  if (f->offsetSeconds) {
    result = Instant{std::chrono::microseconds{micros - *f->offsetSeconds * kMicrosPerSecond}};
  } else {
    result = zone.toUtc(LocalTime{std::chrono::microseconds{micros}});
  }
  int64_t limit = kMaxDays * kMicrosPerDay;
  int64_t r = result.time_since_epoch().count();
  if (r > limit || r < -limit) return std::nullopt;
  return result;
}

}  // namespace sorvanta
