// The JSON text of map forms: the LAN API carries records as JSON, and
// SaleItem gives its map form as JSON text.
//
// Encoding writes compact JSON (no blanks) in the value's own order: a
// map's keys in insertion order, integers as integers, doubles always with a
// point or an exponent (50.0, 0.1, 1.0e+21), so the kind survives the trip.
// Lists of every declared kind become arrays. Maps need text keys. Kinds
// that JSON has no form for (byte lists, key lists, date-times, big
// integers, adapter values), NaN and the infinities, texts that are not
// valid UTF-8, and nesting deeper than the limit fail with JsonError.
//
// Decoding gives maps (insertion-ordered; a repeated key keeps its first
// place and its last value), lists of typed values, texts, booleans, null,
// integers and doubles: a number with a point or an exponent is a double, any
// other is an integer, except one beyond the 64-bit range, which is a
// double. Malformed text, a number too large for a double, and nesting
// deeper than the limit fail with JsonError, whose message says what and
// where.
#ifndef SORVANTA_DATA_JSON_CODEC_H_
#define SORVANTA_DATA_JSON_CODEC_H_

#include <stdexcept>
#include <string>
#include <string_view>

#include "store/value.h"

namespace sorvanta {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

// Arrays and objects nested deeper than this are refused both ways.
inline constexpr int kJsonMaxDepth = 128;

std::string encodeJson(const vorn::Value& value, int maxDepth = kJsonMaxDepth);
std::string encodeJson(const vorn::Map& map, int maxDepth = kJsonMaxDepth);

vorn::Value decodeJson(std::string_view text, int maxDepth = kJsonMaxDepth);
// As decodeJson; the text must hold an object.
vorn::Map decodeJsonMap(std::string_view text, int maxDepth = kJsonMaxDepth);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_JSON_CODEC_H_
