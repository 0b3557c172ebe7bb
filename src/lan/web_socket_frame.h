// The frames of the change socket, the server's side of a web socket
// (RFC 6455): reading what a client sends, writing what the server sends,
// and the handshake's accept value.
//
// Plain C++: readClientFrame looks only at the bytes it is given, so the
// socket can feed it whatever has arrived and learn whether a whole frame
// is there or why the connection must be closed. A client's frames must be
// masked; the server's never are.
#ifndef SORVANTA_LAN_WEB_SOCKET_FRAME_H_
#define SORVANTA_LAN_WEB_SOCKET_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvanta {

namespace ws {
inline constexpr uint8_t kContinuation = 0x0;
inline constexpr uint8_t kText = 0x1;
inline constexpr uint8_t kBinary = 0x2;
inline constexpr uint8_t kClose = 0x8;
inline constexpr uint8_t kPing = 0x9;
inline constexpr uint8_t kPong = 0xa;

inline constexpr uint16_t kProtocolError = 1002;
inline constexpr uint16_t kInvalidPayload = 1007;
inline constexpr uint16_t kMessageTooBig = 1009;
}  // namespace ws

struct ClientFrame {
  enum class Outcome { kIncomplete, kFrame, kRefused };
  Outcome outcome = Outcome::kIncomplete;
  // kFrame: the frame, its payload unmasked, and its length in bytes.
  uint8_t opcode = 0;
  bool fin = false;
  std::string payload;
  size_t frameBytes = 0;
  // kRefused: the close code to send (1002 protocol error, 1009 too big)
  // and why; the connection then ends.
  uint16_t closeCode = 0;
  std::string reason;
};

// Reads the frame at the start of bytes. Refused: a frame without a mask,
// reserved bits set, a reserved opcode, a control frame that is fragmented
// or carries over 125 bytes (1002), a payload over maxPayload bytes (1009).
// A refusal is known as soon as the frame's header shows it.
ClientFrame readClientFrame(std::string_view bytes, uint64_t maxPayload);

// Whether a close frame may carry code: 1000-1003, 1007-1014 and the
// codes left to libraries and applications (3000-4999). The others are
// reserved or stand only for a close that had no code (1005, 1006, 1015).
bool isSendableCloseCode(uint16_t code);

// A whole, unmasked frame of the server.
std::string encodeServerFrame(uint8_t opcode, std::string_view payload);

// Whether key is a handshake key: 16 bytes in base64 (24 characters).
bool isWebSocketKey(std::string_view key);
// The handshake's "Sec-WebSocket-Accept" value for a client's key.
std::string webSocketAccept(std::string_view key);

}  // namespace sorvanta

#endif  // SORVANTA_LAN_WEB_SOCKET_FRAME_H_
