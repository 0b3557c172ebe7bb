// Equality, order and text form of box values as the queries use them.
//
// Numbers compare by numeric value whatever their kind (the integer 1 equals
// the real 1.0); texts compare by their UTF-16 code units, which is the order
// of box keys too; date-times by time. Values of different kinds that have no
// common order compare by their text forms.
#ifndef SORVANTA_DATA_VALUE_ORDER_H_
#define SORVANTA_DATA_VALUE_ORDER_H_

#include <string>
#include <string_view>

#include "store/value.h"

namespace sorvanta {

// Value equality: numbers by numeric value, lists item by item, everything
// else by kind and contents. Two nulls are equal.
bool valuesEqual(const vorn::Value& a, const vorn::Value& b);

// -1, 0 or 1. Both values must not be null (the caller tests for null, which
// has its own place in every rule that uses this order).
int compareValues(const vorn::Value& a, const vorn::Value& b);

// Whether compareValues orders a and b by their text forms (values of
// kinds without a common order, such as a number and a text).
bool comparedByTextForms(const vorn::Value& a, const vorn::Value& b);

// The text form of a value: texts as they are, integers in decimal, reals as
// formatReal writes them ("1.0", "2.5"), booleans as true or false, null as
// "null", lists as "[a, b]", maps as "{k: v}", date-times as
// "2024-05-01 09:30:00.000".
std::string valueText(const vorn::Value& v);

// Lower-case form of UTF-8 text (every letter of the text, not only ASCII).
std::string lowerText(std::string_view text);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_VALUE_ORDER_H_
