// LanHttpServer::Connection: one accepted TCP connection of the LAN
// server's HTTP transport (lan_http_server.h). It reads requests, answers
// them in order (a body made piece by piece as the peer takes it), and
// goes away when the connection ends, fails, idles or is upgraded. Private
// to the transport.
#ifndef SORVANTA_LAN_LAN_HTTP_CONNECTION_H_
#define SORVANTA_LAN_LAN_HTTP_CONNECTION_H_

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <optional>

#include "lan/http_message.h"
#include "lan/lan_http_server.h"
#include "lan/tcp_stream.h"

namespace sorvanta {

// How long a closing connection waits for the peer to close its side.
inline constexpr int kHttpLingerMs = 2000;

class LanHttpServer::Connection : public QObject {
 public:
  // Takes over stream and counts against the server's places.
  Connection(LanHttpServer& server, TcpStream* stream);
  ~Connection() override;

  const QString& peer() const { return peer_; }
  bool authorised() const { return authorised_; }
  size_t queued() const { return stream_ != nullptr ? stream_->queued() : 0; }
  // Refused, or ended: it only waits to go.
  bool finished() const { return closing_ || ended_; }
  // Nothing is left to do: the connection has ended or was handed over,
  // and only waits for the event loop to let it go.
  bool over() const { return ended_ || stream_ == nullptr || !stream_->isOpen(); }

  // Reads what the system already holds and answers it; a closing
  // connection learns whether its peer has closed too.
  void poll();

 private:
  const HttpLimits& limits() const { return server_.limits_.http; }

  // Reads the requests that have arrived and answers them in order.
  void process();
  void reply(const HttpRequest& request, HttpResponse response);
  void logReply(const HttpRequest& request, int status) const;

  // A reply whose body is made as it is sent. A body that ends within its
  // first stretch goes out whole with its length; a longer one in chunks
  // (or, to an HTTP/1.0 peer, to the end of the connection), a piece at a
  // time as the peer takes them. A body that fails before anything is sent
  // is answered 500.
  void replyInPieces(const HttpRequest& request, HttpResponse response);

  // Sends the next pieces of the body being streamed while less than a
  // stretch waits unsent, a stretch at most in one turn of the event loop
  // (other connections are answered in between); the last one ends the
  // reply. A body that cannot be finished ends the connection: the peer
  // sees it cut short.
  void sendPieces();
  // sendPieces in a later turn of the event loop (once, however often
  // asked meanwhile).
  void sendLater();

  // What is queued is sent, then the connection closes; a peer that does
  // not take it is not waited for beyond the linger time.
  void closeAfterReplies();

  void upgrade(const HttpRequest& request);
  void end();

  // Stops counting against the peer's address; once only.
  void leavePeerPlace();

  LanHttpServer& server_;
  TcpStream* stream_;  // a child; none once handed over
  QString peer_;
  RequestHeadReader reader_;
  std::optional<RequestHead> head_;  // a request whose body is awaited
  QTimer idle_;
  bool first_ = true;
  bool authorised_ = false;  // a request was let through
  bool closing_ = false;
  bool ended_ = false;
  bool holdsPeerPlace_ = true;  // counted in perPeer_
  // The reply whose body is being sent piece by piece.
  struct Streaming {
    BodyPieces pieces;
    bool chunked = true;
    bool closeAfter = false;
  };
  std::optional<Streaming> streaming_;
  bool sendPending_ = false;  // sendLater
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_HTTP_CONNECTION_H_
