// UTF-8 checks and the one-byte-per-character box name form of key lists.
#ifndef SORVANTA_STORE_UTF8_H_
#define SORVANTA_STORE_UTF8_H_

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// True when text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-short sequence.
bool isValidUtf8(std::string_view text);

// The UTF-8 text of bytes taken as character codes 0 to 255.
std::string latin1ToUtf8(std::string_view bytes);

// The character codes of valid UTF-8 text as one byte each; nothing when
// the text is not valid UTF-8 or holds a character above 255.
std::optional<std::string> utf8ToLatin1(std::string_view text);

}  // namespace vorn

#endif  // SORVANTA_STORE_UTF8_H_
