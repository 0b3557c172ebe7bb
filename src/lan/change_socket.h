// ChangeSocket: the server's side of one client's change socket, a web
// socket on a connection whose upgrade the HTTP transport has answered.
//
// The server sends text messages (change events) and pings; what a client
// sends is read and dropped, except that a ping is answered, a pong is
// reported and a close is answered. A client frame without a mask, a
// malformed frame or a message over the cap ends the socket with the close
// code the protocol names (1002, 1009). Everything runs on the event loop
// thread.
#ifndef SORVANTA_LAN_CHANGE_SOCKET_H_
#define SORVANTA_LAN_CHANGE_SOCKET_H_

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>
#include <string_view>

class QTcpSocket;

namespace sorvanta {

class ChangeSocket : public QObject {
  Q_OBJECT

 public:
  // Takes over socket (it becomes a child of this object) and the bytes
  // already read beyond the upgrade request. maxMessageBytes caps one
  // incoming message, however it is fragmented.
  ChangeSocket(QTcpSocket* socket, std::string pending, uint64_t maxMessageBytes,
               QObject* parent = nullptr);
  // Aborts a connection that is still open.
  ~ChangeSocket() override;

  bool isOpen() const { return open_; }
  // Sends one text message; false when the socket has ended or the bytes
  // could not be queued.
  bool sendText(std::string_view text);
  // Bytes sent but not yet taken by the network.
  qint64 bytesToWrite() const;
  void ping();
  // A normal close: a close frame without code or reason, then the
  // connection ends once it is written (at most a moment later).
  void close();
  // Ends the connection at once.
  void abort();

 signals:
  void pong();
  // The connection ended, for whatever reason; emitted once, from the
  // event loop (never from inside a call).
  void ended();

 private:
  void read();
  void handle(uint8_t opcode, bool fin, std::string payload);
  // Sends a close frame (code 0: none) and ends the connection.
  void closeWith(uint16_t code);
  void finish();

  QTcpSocket* socket_;
  std::string buffer_;
  uint64_t maxMessageBytes_;
  uint64_t messageBytes_ = 0;  // of the fragmented message being received
  bool inMessage_ = false;
  bool open_ = true;
  bool closeSent_ = false;
  QTimer linger_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_CHANGE_SOCKET_H_
