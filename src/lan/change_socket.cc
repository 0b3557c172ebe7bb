#include "lan/change_socket.h"

#include <QTcpSocket>

#include "lan/web_socket_frame.h"

namespace sorvanta {
namespace {

// How long a closing socket may take to write its close frame.
constexpr int kLingerMs = 2000;

}  // namespace

ChangeSocket::ChangeSocket(QTcpSocket* socket, std::string pending, uint64_t maxMessageBytes,
                           QObject* parent)
    : QObject(parent), socket_(socket), buffer_(std::move(pending)), maxMessageBytes_(maxMessageBytes) {
  socket_->setParent(this);
  linger_.setSingleShot(true);
  connect(&linger_, &QTimer::timeout, this, [this] { abort(); });
  connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
  connect(socket_, &QTcpSocket::disconnected, this, [this] { finish(); });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this] { finish(); });
  // Whatever came with the upgrade request is looked at once the receiver
  // has connected to the signals.
  QTimer::singleShot(0, this, [this] { read(); });
}

ChangeSocket::~ChangeSocket() {
  socket_->disconnect(this);
  socket_->abort();
}

qint64 ChangeSocket::bytesToWrite() const { return socket_->bytesToWrite(); }

bool ChangeSocket::sendText(std::string_view text) {
  if (!open_ || closeSent_) return false;
  const std::string frame = encodeServerFrame(ws::kText, text);
  return socket_->write(frame.data(), static_cast<qint64>(frame.size())) ==
         static_cast<qint64>(frame.size());
}

void ChangeSocket::ping() {
  if (!open_ || closeSent_) return;
  const std::string frame = encodeServerFrame(ws::kPing, {});
  socket_->write(frame.data(), static_cast<qint64>(frame.size()));
}

void ChangeSocket::close() {
  if (open_ && !closeSent_) closeWith(0);
}

void ChangeSocket::abort() {
  if (!open_) return;
  socket_->abort();
  finish();
}

void ChangeSocket::read() {
  while (open_ && !closeSent_) {
    // Nothing is kept beyond one frame of the largest size (its header
    // included): a frame over the cap is refused from its header.
    const qint64 room = static_cast<qint64>(maxMessageBytes_ + 14) - static_cast<qint64>(buffer_.size());
    if (room > 0 && socket_->bytesAvailable() > 0) {
      const QByteArray bytes = socket_->read(room);
      buffer_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    ClientFrame frame = readClientFrame(buffer_, maxMessageBytes_);
    if (frame.outcome == ClientFrame::Outcome::kIncomplete) {
      if (socket_->bytesAvailable() == 0) return;
      continue;
    }
    if (frame.outcome == ClientFrame::Outcome::kRefused) {
      closeWith(frame.closeCode);
      return;
    }
    buffer_.erase(0, frame.frameBytes);
    handle(frame.opcode, frame.fin, std::move(frame.payload));
  }
}

void ChangeSocket::handle(uint8_t opcode, bool fin, std::string payload) {
  switch (opcode) {
    case ws::kPing: {
      const std::string answer = encodeServerFrame(ws::kPong, payload);
      socket_->write(answer.data(), static_cast<qint64>(answer.size()));
      return;
    }
    case ws::kPong:
      emit pong();
      return;
    case ws::kClose:
      // The client's close is answered with its code (or none) and the
      // connection ends.
      if (payload.size() == 1) {
        closeWith(ws::kProtocolError);
      } else {
        closeWith(payload.size() >= 2 ? static_cast<uint16_t>(static_cast<uint8_t>(payload[0]) << 8 |
                                                               static_cast<uint8_t>(payload[1]))
                                      : 0);
      }
      return;
    default:
      break;
  }
  // A data message: its content is not used, only its size counts.
  if ((opcode == ws::kContinuation) != inMessage_) {
    closeWith(ws::kProtocolError);  // a continuation of nothing, or a message inside another
    return;
  }
  messageBytes_ = (opcode == ws::kContinuation ? messageBytes_ : 0) + payload.size();
  if (messageBytes_ > maxMessageBytes_) {
    closeWith(ws::kMessageTooBig);
    return;
  }
  inMessage_ = !fin;
}

void ChangeSocket::closeWith(uint16_t code) {
  if (!open_ || closeSent_) return;
  closeSent_ = true;
  std::string payload;
  if (code != 0) {
    payload += static_cast<char>(code >> 8);
    payload += static_cast<char>(code & 0xff);
  }
  const std::string frame = encodeServerFrame(ws::kClose, payload);
  socket_->write(frame.data(), static_cast<qint64>(frame.size()));
  buffer_.clear();
  linger_.start(kLingerMs);
  socket_->disconnectFromHost();  // once the close frame is written
}

void ChangeSocket::finish() {
  if (!open_) return;
  open_ = false;
  linger_.stop();
  // Announced from the event loop, never from inside a call of the owner.
  QTimer::singleShot(0, this, [this] { emit ended(); });
}

}  // namespace sorvanta
