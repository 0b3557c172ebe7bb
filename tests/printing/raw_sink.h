// A printer's raw port in the test: a TCP listener on 127.0.0.1 that keeps
// the bytes of every connection. Modes make it misbehave: never read, or
// read a little and then reset the connection.
#ifndef SORVANTA_TESTS_PRINTING_RAW_SINK_H_
#define SORVANTA_TESTS_PRINTING_RAW_SINK_H_

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace sorvanta::testing {

class RawSink {
 public:
  enum class Mode { keep, neverRead, resetAfterFirstRead };

  explicit RawSink(Mode mode = Mode::keep) : mode_(mode) {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    server_.listen(QHostAddress::LocalHost, 0);
  }

  quint16 port() const { return server_.serverPort(); }
  // Connections opened so far, and those whose sender closed them.
  int connections() const { return static_cast<int>(received_.size()); }
  int finished() const { return finished_; }
  // The bytes of connection i, in arrival order.
  const QByteArray& received(int i) const { return received_[static_cast<size_t>(i)]; }

 private:
  void accept() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      const size_t i = received_.size();
      received_.emplace_back();
      if (mode_ == Mode::neverRead) {
        s->setReadBufferSize(1);
        continue;
      }
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, i] {
        received_[i] += s->readAll();
        if (mode_ == Mode::resetAfterFirstRead) s->abort();
      });
      QObject::connect(s, &QTcpSocket::disconnected, s, [this, s, i] {
        if (s->isOpen()) received_[i] += s->readAll();
        ++finished_;
        s->deleteLater();
      });
    }
  }

  Mode mode_;
  QTcpServer server_;
  std::vector<QByteArray> received_;
  int finished_ = 0;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_RAW_SINK_H_
