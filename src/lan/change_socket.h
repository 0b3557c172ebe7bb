// ChangeSocket: the server's side of one client's change socket, a web
// socket on a connection whose upgrade the HTTP transport has answered.
//
// The server sends text messages (change events) and pings; what a client
// sends is read and dropped, except that a ping is answered, a pong that
// answers the server's last ping is noted and a close is answered. A
// client frame without a mask, a malformed frame, a close code that may
// not be sent (1002), text or a close reason that is not UTF-8 (1007) or a
// message over the cap (1009) ends the socket with that code; a frame begun
// and not finished within the frame time ends it without one.
//
// Everything the server queues for the client, pongs and closes included,
// counts against one cap: a client that lets more than that wait unread is
// dropped. Everything runs on the event loop thread.
#ifndef SORVANTA_LAN_CHANGE_SOCKET_H_
#define SORVANTA_LAN_CHANGE_SOCKET_H_

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvanta {

class TcpStream;

class ChangeSocket : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    // One incoming message, however it is fragmented.
    uint64_t maxMessageBytes = 64 * 1024;
    // What may wait unsent for the client.
    size_t maxQueuedBytes = 1024 * 1024;
    // From a frame's first byte to its last.
    int frameTimeoutMs = 5'000;
  };

  // Takes over stream (it becomes a child of this object) with the bytes
  // it holds beyond the upgrade request.
  ChangeSocket(TcpStream* stream, Limits limits, QObject* parent = nullptr);
  ~ChangeSocket() override;

  bool isOpen() const;
  // The client's address as the HTTP transport counts it.
  const QString& peer() const { return peer_; }
  // Sends one text message; false when the socket has ended or is closing,
  // or when the message took it over its cap (it is then dropped).
  bool sendText(std::string_view text);
  // Bytes sent but not yet taken by the network.
  size_t queued() const;
  // Sends a ping; awaitingPong() holds until the pong that answers it.
  void ping();
  bool awaitingPong() const { return awaitingPong_; }
  // A normal close: a close frame without code or reason, then the
  // connection ends once it is written (at most a moment later).
  void close();
  // Ends the connection at once.
  void abort();

 signals:
  // Bytes were queued for the client other than by sendText (a pong, a
  // close); the owner may check what all its sockets hold.
  void queuedMore();
  // The connection ended, for whatever reason; emitted once, from the
  // event loop (never from inside a call).
  void ended();

 private:
  void read();
  void handle(uint8_t opcode, bool fin, std::string payload);
  void handleClose(const std::string& payload);
  // Queues a frame; drops the socket when it goes over the cap.
  bool queue(uint8_t opcode, std::string_view payload);
  // Sends a close frame (code 0: none) and ends the connection.
  void closeWith(uint16_t code);

  TcpStream* stream_;
  QString peer_;
  Limits limits_;
  uint64_t messageBytes_ = 0;  // of the fragmented message being received
  bool inMessage_ = false;
  bool messageIsText_ = false;
  std::string text_;  // the text message being received, for its UTF-8 check
  bool closeSent_ = false;
  std::string ping_;  // the payload of the last ping
  bool awaitingPong_ = false;
  QTimer frameTimer_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_CHANGE_SOCKET_H_
