// The digest kept in User.pincode: SHA-256 of the PIN's UTF-8 bytes as 64
// lower-case hexadecimal digits. The PIN itself is never stored, and
// neither the PIN nor its digest is ever written to a log.
#ifndef SORVANTA_APP_CORE_HASH_PIN_H_
#define SORVANTA_APP_CORE_HASH_PIN_H_

#include <QString>

#include <string>

namespace sorvanta {

std::string hashPin(const QString& pin);

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_HASH_PIN_H_
