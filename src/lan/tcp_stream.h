// TcpStream: one accepted TCP connection of the LAN server, on its own
// descriptor and the event loop.
//
// What arrives is kept in a buffer until the owner consumes it; reading
// pauses while the buffer holds the receive limit. What the owner writes is
// handed to the system at once as far as it takes it; the rest is queued
// and counted (queued()), so the owner knows exactly what a peer that does
// not read costs. Unlike QTcpSocket, a peer that closes only its sending
// side (a half-close) leaves the stream open: what it sent stays readable
// and replies can still be written until the owner closes.
//
// Signals come from the event loop only, never from inside a call of the
// owner. POSIX sockets; used from the event loop thread only.
#ifndef SORVANTA_LAN_TCP_STREAM_H_
#define SORVANTA_LAN_TCP_STREAM_H_

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace sorvanta {

class TcpStream : public QObject {
  Q_OBJECT

 public:
  // Takes over a connected descriptor; it is closed with this object.
  explicit TcpStream(qintptr descriptor, QObject* parent = nullptr);
  ~TcpStream() override;

  // The peer's address, an IPv4 one in its plain form also when it came
  // as an IPv6-mapped one; "" when the system could not tell.
  const QString& peer() const { return peer_; }

  // Received bytes the owner has not consumed yet.
  std::string_view received() const { return std::string_view(in_).substr(inPos_); }
  void consume(size_t n);
  // Reading pauses while this many received bytes wait (default 64 KiB).
  void setReceiveLimit(size_t bytes);
  // Reads what the system already holds, without waiting for the event
  // loop (a closing stream drops it, and ends when the peer has closed
  // too); emits nothing but a later ended(). For an owner that must know
  // before it decides.
  void readNow();
  // The peer has closed its sending side: nothing more will arrive.
  bool peerClosed() const { return peerClosed_; }

  // Queues bytes and sends what the system takes at once. False once the
  // stream is closing or has ended (nothing is queued then).
  bool write(std::string_view bytes);
  // Bytes written but not yet taken by the system.
  size_t queued() const { return out_.size() - outPos_; }

  // Sends what is queued, then closes the sending side; what the peer still
  // sends is dropped, and the stream ends once the peer closes too or after
  // lingerMs.
  void closeGracefully(int lingerMs);
  bool isClosing() const { return closing_; }
  // Ends the connection at once; queued bytes are dropped.
  void abort();
  bool isOpen() const { return fd_ >= 0; }

 signals:
  // New bytes arrived, or the peer closed its sending side.
  void readyRead();
  // The system took queued bytes.
  void bytesSent(qint64 bytes);
  // The connection is gone (closed, reset, failed or aborted). Emitted once.
  void ended();

 private:
  void onReadable();
  void onWritable();
  // Reads until the system has no more or the buffer is full; false when
  // the connection failed.
  bool pull();
  // Sends queued bytes until the system takes no more; false on failure.
  bool push();
  void updateNotifiers();
  void shutdownSending();
  // Closes the descriptor and announces the end from the event loop.
  void finish();

  int fd_ = -1;
  QString peer_;
  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
  std::string in_;
  size_t inPos_ = 0;
  size_t receiveLimit_ = 64 * 1024;
  std::string out_;
  size_t outPos_ = 0;
  bool peerClosed_ = false;
  bool closing_ = false;
  bool sendingClosed_ = false;
  bool endAnnounced_ = false;
  QTimer linger_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_TCP_STREAM_H_
