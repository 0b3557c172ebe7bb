// The text of a real number, as map forms in JSON and the records' text
// forms write it.
#ifndef SORVANTA_DATA_REAL_TEXT_H_
#define SORVANTA_DATA_REAL_TEXT_H_

#include <string>

namespace sorvanta {

// The shortest decimal text that reads back as the same double, always with
// at least one digit after the point: "50.0", "0.1", "-0.0", "1.0e+21",
// "1.5e-7". Plain notation for magnitudes from 1e-6 up to (not including)
// 1e21, exponent notation outside. NaN and the infinities give "NaN",
// "Infinity" and "-Infinity".
std::string formatReal(double value);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_REAL_TEXT_H_
