// The LAN key: the shared secret that a server and its clients hold in
// their LAN configurations. A client sends it as its bearer authorisation
// and as the change socket's "token"; the server compares it in constant
// time. It never appears in a log line.
#ifndef SORVANTA_LAN_LAN_KEY_H_
#define SORVANTA_LAN_LAN_KEY_H_

#include <string>
#include <string_view>

namespace sorvanta {

// The number of random bytes in a generated key (256 bits).
inline constexpr int kLanKeyBytes = 32;

// A new key: kLanKeyBytes from the system's secure random source, as
// lower-case hexadecimal digits. Throws std::runtime_error when the random
// source fails; never gives an empty key.
std::string generateLanKey();

// Whether a equals b. The time taken depends on the lengths only, never on
// where the texts differ.
bool lanKeysEqual(std::string_view a, std::string_view b);

// text with every occurrence of key replaced by "***" (nothing replaced
// when key is empty): for log lines that quote an error text from outside.
std::string redactLanKey(std::string text, std::string_view key);

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_KEY_H_
