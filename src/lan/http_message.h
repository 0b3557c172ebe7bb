// The HTTP/1.1 messages of the LAN server: a request as it arrived (method,
// path, query, headers, body) and the reply written back, with the reading
// of a request head from raw bytes under fixed limits.
//
// Plain C++: parseRequestHead looks only at the bytes it is given, so a
// connection can feed it whatever has arrived so far and learn whether a
// whole head is there, how long the body is, or why the request is refused.
#ifndef SORVANTA_LAN_HTTP_MESSAGE_H_
#define SORVANTA_LAN_HTTP_MESSAGE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvanta {

struct HttpRequest {
  std::string method;                 // "GET", "POST", ... as sent
  std::string rawPath;                // the target before "?", still percent-encoded
  std::vector<std::string> segments;  // rawPath split at "/" and percent-decoded
  std::string rawQuery;               // the target after "?", "" when none
  // Header names lower-cased, values without surrounding blanks, in order.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool keepAlive = true;  // the connection stays open after the reply
  bool upgradeToWebSocket = false;
  bool http11 = true;  // HTTP/1.1, not 1.0

  // The first header of that lower-case name, or none.
  std::optional<std::string_view> header(std::string_view lowerName) const;
  // The last value of a query parameter ("+" and %XX decoded), or none.
  std::optional<std::string> queryValue(std::string_view name) const;
};

// Appends the next piece of a body that is made while it is sent: at least
// one byte, unless the body is complete; false once it is (after the last
// piece). Throws when the rest of the body cannot be made.
using BodyPieces = std::function<bool(std::string& out)>;

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType;  // "" writes no Content-Type
  bool closeConnection = false;
  // When set, the body is made by these pieces as the peer takes it
  // (`body` is not sent), so what waits unsent stays within a bound however
  // long the body is.
  BodyPieces pieces{};

  // The status line, Content-Type, Content-Length, Connection: close when
  // asked, and the body.
  std::string serialize() const;
  // The status line and headers of a body sent piece by piece: in chunks
  // ("Transfer-Encoding: chunked"), or else running to the end of the
  // connection ("Connection: close", no length).
  std::string streamedHead(bool chunked) const;
};

// The whole body of a reply: `body`, or all its pieces made in one go
// (which uses them up).
std::string wholeBody(const HttpResponse& response);

// One chunk of a chunked body: its length in hexadecimal, CRLF, the bytes,
// CRLF. Empty bytes give nothing (the last chunk is kLastChunk).
std::string bodyChunk(std::string_view bytes);
inline constexpr std::string_view kLastChunk = "0\r\n\r\n";

// A reply whose body is JSON text ("application/json").
HttpResponse jsonResponse(int status, std::string body);
// {"error": message} with that status; message must be valid UTF-8.
HttpResponse jsonError(int status, std::string_view message);

struct HttpLimits {
  size_t maxHeadBytes = 16 * 1024;         // request line and headers
  size_t maxBodyBytes = 4 * 1024 * 1024;   // Content-Length
};

struct RequestHead {
  enum class Outcome { kIncomplete, kComplete, kRefused };
  Outcome outcome = Outcome::kIncomplete;
  HttpRequest request;      // kComplete: everything but the body
  size_t headBytes = 0;     // kComplete: the length of the head, blank line included
  size_t bodyBytes = 0;     // kComplete: Content-Length (0 when absent)
  HttpResponse refusal;     // kRefused: the reply; the connection then closes
};

// Reads the head at the start of `bytes`. Refused (with the reply to send):
// a head over the limit (431), a malformed request line, header or target
// (400), a version other than HTTP/1.0 and 1.1 (505), a Transfer-Encoding
// (501: bodies must carry a Content-Length), a Content-Length that is not
// one decimal number (400) or is over the limit (413), a second
// Authorization header (400).
RequestHead parseRequestHead(std::string_view bytes, const HttpLimits& limits);

// Reads one request head from bytes that arrive piece by piece. Each call
// gets every byte received since the request began (the same bytes as
// before, and more); the reader looks only at the new ones until the head
// is whole, then reads it once, so a head sent a byte at a time costs no
// more than one sent at once. The result is what parseRequestHead gives
// for the same bytes, except that a malformed line is reported only once
// the head is whole or over the limit.
class RequestHeadReader {
 public:
  explicit RequestHeadReader(HttpLimits limits) : limits_(limits) {}

  RequestHead read(std::string_view bytes);
  // For the next request, whose bytes start afresh.
  void reset();

 private:
  HttpLimits limits_;
  size_t scanned_ = 0;    // bytes already looked at
  size_t lineStart_ = 0;  // where the line being read begins
  bool sawLine_ = false;  // a line that is not blank came before
};

// The percent-decoded form of text; "+" becomes a blank when plusIsSpace.
// None for a "%" not followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);

// The standard reason phrase of a status ("Not Found"), or "Unknown".
std::string_view reasonPhrase(int status);

}  // namespace sorvanta

#endif  // SORVANTA_LAN_HTTP_MESSAGE_H_
