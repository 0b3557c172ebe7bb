#include "lan/web_socket_frame.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace sorvanta {
namespace {

ClientFrame refuse(uint16_t code, std::string reason) {
  ClientFrame f;
  f.outcome = ClientFrame::Outcome::kRefused;
  f.closeCode = code;
  f.reason = std::move(reason);
  return f;
}

bool isReservedOpcode(uint8_t opcode) { return (opcode >= 0x3 && opcode <= 0x7) || opcode >= 0xb; }

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

ClientFrame readClientFrame(std::string_view bytes, uint64_t maxPayload) {
  if (bytes.size() < 2) return {};
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  const auto b1 = static_cast<uint8_t>(bytes[1]);
  const bool fin = (b0 & 0x80) != 0;
  const uint8_t opcode = b0 & 0x0f;
  if ((b0 & 0x70) != 0) return refuse(ws::kProtocolError, "reserved bits set");
  if (isReservedOpcode(opcode)) return refuse(ws::kProtocolError, "reserved opcode");
  if ((b1 & 0x80) == 0) return refuse(ws::kProtocolError, "client frame not masked");
  uint64_t length = b1 & 0x7f;
  const bool control = (opcode & 0x8) != 0;
  if (control && (!fin || length > 125)) return refuse(ws::kProtocolError, "malformed control frame");
  size_t at = 2;
  if (length == 126 || length == 127) {
    const size_t n = length == 126 ? 2 : 8;
    if (bytes.size() < at + n) return {};
    length = 0;
    for (size_t i = 0; i < n; ++i) length = length << 8 | static_cast<uint8_t>(bytes[at + i]);
    at += n;
    if (length >> 63 != 0) return refuse(ws::kProtocolError, "malformed length");
  }
  if (length > maxPayload) return refuse(ws::kMessageTooBig, "message too big");
  if (bytes.size() < at + 4) return {};
  const std::string_view mask = bytes.substr(at, 4);
  at += 4;
  if (bytes.size() - at < length) return {};
  ClientFrame f;
  f.outcome = ClientFrame::Outcome::kFrame;
  f.opcode = opcode;
  f.fin = fin;
  f.payload.assign(bytes.substr(at, static_cast<size_t>(length)));
  for (size_t i = 0; i < f.payload.size(); ++i) f.payload[i] = static_cast<char>(f.payload[i] ^ mask[i % 4]);
  f.frameBytes = at + static_cast<size_t>(length);
  return f;
}

bool isSendableCloseCode(uint16_t code) {
  return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

std::string encodeServerFrame(uint8_t opcode, std::string_view payload) {
  std::string out;
  out.reserve(payload.size() + 10);
  out += static_cast<char>(0x80 | opcode);
  const uint64_t n = payload.size();
  if (n < 126) {
    out += static_cast<char>(n);
  } else if (n <= 0xffff) {
    out += static_cast<char>(126);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n & 0xff);
  } else {
    out += static_cast<char>(127);
    for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xff);
  }
  out.append(payload);
  return out;
}

bool isWebSocketKey(std::string_view key) {
  if (key.size() != 24 || key.substr(22) != "==") return false;
  for (char c : key.substr(0, 22)) {
    if (!isBase64Char(c)) return false;
  }
  return true;
}

std::string webSocketAccept(std::string_view key) {
  static constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  std::string text(key);
  text.append(kGuid);
  unsigned char digest[SHA_DIGEST_LENGTH];
  unsigned int digestLength = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("web socket: SHA-1 failed");
  unsigned char encoded[4 * ((SHA_DIGEST_LENGTH + 2) / 3) + 1];
  const int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(digestLength));
  return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
}

}  // namespace sorvanta
