#include "lan/http_message.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/json_codec.h"
#include "store/value.h"

namespace sorvanta {
namespace {

bool isTokenChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return isTokenChar(static_cast<unsigned char>(c));
  });
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether the comma-separated list `value` holds `token` (compared without
// regard to case).
bool listHasToken(std::string_view value, std::string_view token) {
  size_t start = 0;
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    if (lowerCase(trimBlanks(value.substr(start, comma - start))) == token) return true;
    start = comma + 1;
  }
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RequestHead refuse(int status, std::string_view message) {
  RequestHead head;
  head.outcome = RequestHead::Outcome::kRefused;
  head.refusal = jsonError(status, message);
  head.refusal.closeConnection = true;
  return head;
}

}  // namespace

std::optional<std::string_view> HttpRequest::header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return std::string_view(value);
  }
  return std::nullopt;
}

std::optional<std::string> HttpRequest::queryValue(std::string_view name) const {
  std::optional<std::string> found;
  std::string_view rest = rawQuery;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const size_t eq = pair.find('=');
    const auto key = percentDecode(pair.substr(0, eq), true);
    if (!key || *key != name) continue;
    auto value = percentDecode(eq == std::string_view::npos ? "" : pair.substr(eq + 1), true);
    if (value) found = std::move(value);
  }
  return found;
}

namespace {

// The status line and the Content-Type of a reply.
std::string statusAndType(const HttpResponse& response, size_t reserve) {
  std::string out;
  out.reserve(reserve + 128);
  out += "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out += reasonPhrase(response.status);
  out += "\r\n";
  if (!response.contentType.empty()) {
    out += "Content-Type: ";
    out += response.contentType;
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::string HttpResponse::serialize() const {
  std::string out = statusAndType(*this, body.size());
  out += "Content-Length: ";
  out += std::to_string(body.size());
  out += "\r\n";
  if (closeConnection) out += "Connection: close\r\n";
  out += "\r\n";
  out += body;
  return out;
}

std::string HttpResponse::streamedHead(bool chunked) const {
  std::string out = statusAndType(*this, 0);
  if (chunked) out += "Transfer-Encoding: chunked\r\n";
  if (closeConnection || !chunked) out += "Connection: close\r\n";
  out += "\r\n";
  return out;
}

std::string wholeBody(const HttpResponse& response) {
  if (!response.pieces) return response.body;
  std::string out;
  while (response.pieces(out)) {
  }
  return out;
}

std::string bodyChunk(std::string_view bytes) {
  if (bytes.empty()) return {};
  char size[32];
  const int n = std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
  std::string out;
  out.reserve(bytes.size() + static_cast<size_t>(n) + 2);
  out.append(size, static_cast<size_t>(n));
  out += bytes;
  out += "\r\n";
  return out;
}

HttpResponse jsonResponse(int status, std::string body) {
  return HttpResponse{.status = status, .body = std::move(body), .contentType = "application/json"};
}

HttpResponse jsonError(int status, std::string_view message) {
  std::string body;
  try {
    body = encodeJson(vorn::Map{{"error", std::string(message)}});
  } catch (const JsonError&) {
    body = R"({"error":"request failed"})";
  }
  return jsonResponse(status, std::move(body));
}

std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = hexDigit(text[i + 1]);
      const int lo = hexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

RequestHead parseRequestHead(std::string_view bytes, const HttpLimits& limits) {
  RequestHead head;
  HttpRequest& request = head.request;
  bool sawRequestLine = false;
  bool isHttp11 = true;
  std::optional<std::string> contentLength;
  size_t pos = 0;
  while (true) {
    const size_t newline = bytes.find('\n', pos);
    if (newline == std::string_view::npos || newline + 1 > limits.maxHeadBytes) {
      if (bytes.size() > limits.maxHeadBytes || newline != std::string_view::npos)
        return refuse(431, "request head too large");
      return head;  // incomplete
    }
    std::string_view line = bytes.substr(pos, newline - pos);
    pos = newline + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (!sawRequestLine) {
      if (line.empty()) continue;  // blank lines before a request are ignored
      sawRequestLine = true;
      const size_t sp1 = line.find(' ');
      const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
      if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return refuse(400, "malformed request line");
      const std::string_view method = line.substr(0, sp1);
      const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      const std::string_view version = line.substr(sp2 + 1);
      if (!isToken(method)) return refuse(400, "malformed request line");
      if (version == "HTTP/1.1") {
        isHttp11 = true;
      } else if (version == "HTTP/1.0") {
        isHttp11 = false;
      } else if (version.substr(0, 5) == "HTTP/") {
        return refuse(505, "HTTP version not supported");
      } else {
        return refuse(400, "malformed request line");
      }
      if (target.empty() || target.front() != '/') return refuse(400, "malformed request target");
      for (char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return refuse(400, "malformed request target");
      }
      request.method = std::string(method);
      const size_t question = target.find('?');
      request.rawPath = std::string(target.substr(0, question));
      if (question != std::string_view::npos) request.rawQuery = std::string(target.substr(question + 1));
      std::string_view path = std::string_view(request.rawPath).substr(1);
      while (true) {
        const size_t slash = path.find('/');
        auto segment = percentDecode(path.substr(0, slash), false);
        if (!segment) return refuse(400, "malformed request target");
        request.segments.push_back(std::move(*segment));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
      }
      continue;
    }

    if (line.empty()) break;  // the end of the head
    if (line.front() == ' ' || line.front() == '\t') return refuse(400, "malformed header");
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
      return refuse(400, "malformed header");
    const std::string_view value = trimBlanks(line.substr(colon + 1));
    for (char c : value) {
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && u != '\t') || u == 0x7f) return refuse(400, "malformed header");
    }
    std::string name = lowerCase(line.substr(0, colon));
    // Two keys in one request: which one is meant is nobody's guess.
    if (name == "authorization" && request.header("authorization"))
      return refuse(400, "repeated Authorization header");
    if (name == "transfer-encoding") return refuse(501, "bodies must carry a Content-Length");
    if (name == "content-length") {
      if (value.empty() || value.size() > 18 ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return refuse(400, "malformed Content-Length");
      if (contentLength && *contentLength != value) return refuse(400, "malformed Content-Length");
      contentLength = std::string(value);
    }
    request.headers.emplace_back(std::move(name), std::string(value));
  }

  if (contentLength) {
    const unsigned long long length = std::stoull(*contentLength);
    if (length > limits.maxBodyBytes) return refuse(413, "request body too large");
    head.bodyBytes = static_cast<size_t>(length);
  }
  const std::string_view connection = request.header("connection").value_or("");
  request.http11 = isHttp11;
  request.keepAlive = isHttp11 ? !listHasToken(connection, "close")
                               : listHasToken(connection, "keep-alive");
  request.upgradeToWebSocket = listHasToken(connection, "upgrade") &&
                               listHasToken(request.header("upgrade").value_or(""), "websocket");
  head.headBytes = pos;
  head.outcome = RequestHead::Outcome::kComplete;
  return head;
}

RequestHead RequestHeadReader::read(std::string_view bytes) {
  // The head ends with the first blank line after a line that is not
  // blank (blank lines before a request are skipped, as the parser does).
  while (scanned_ < bytes.size()) {
    const size_t newline = bytes.find('\n', scanned_);
    if (newline == std::string_view::npos) {
      scanned_ = bytes.size();
      break;
    }
    scanned_ = newline + 1;
    size_t length = newline - lineStart_;
    if (length > 0 && bytes[newline - 1] == '\r') --length;
    lineStart_ = newline + 1;
    if (length > 0) {
      sawLine_ = true;
    } else if (sawLine_) {
      return parseRequestHead(bytes.substr(0, newline + 1), limits_);
    }
    if (newline + 1 > limits_.maxHeadBytes) return parseRequestHead(bytes.substr(0, newline + 1), limits_);
  }
  if (bytes.size() > limits_.maxHeadBytes) return parseRequestHead(bytes, limits_);
  return {};
}

void RequestHeadReader::reset() {
  scanned_ = 0;
  lineStart_ = 0;
  sawLine_ = false;
}

std::string_view reasonPhrase(int status) {
  switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

}  // namespace sorvanta
