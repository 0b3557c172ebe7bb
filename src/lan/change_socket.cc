#include "lan/change_socket.h"

#include <QRandomGenerator>

#include "lan/tcp_stream.h"
#include "lan/web_socket_frame.h"
#include "store/utf8.h"

namespace sorvanta {
namespace {

// How long a closing socket may take to write its close frame.
constexpr int kCloseFrameLingerMs = 2000;
// The longest frame header: 2 bytes, an 8-byte length and the mask.
constexpr size_t kMaxFrameHeader = 14;

// A ping payload nobody can guess: only a client that read the ping can
// answer it.
std::string pingPayload() {
  const quint64 n = QRandomGenerator::global()->generate64();
  return std::string(reinterpret_cast<const char*>(&n), sizeof n);
}

}  // namespace

ChangeSocket::ChangeSocket(TcpStream* stream, Limits limits, QObject* parent)
    : QObject(parent), stream_(stream), peer_(stream->peer()), limits_(limits) {
  stream_->setParent(this);
  // Nothing is kept beyond one frame of the largest size: a frame over the
  // cap is refused from its header.
  stream_->setReceiveLimit(limits_.maxMessageBytes + kMaxFrameHeader);
  connect(stream_, &TcpStream::readyRead, this, [this] { read(); });
  connect(stream_, &TcpStream::ended, this, [this] {
    frameTimer_.stop();
    emit ended();
  });
  frameTimer_.setSingleShot(true);
  connect(&frameTimer_, &QTimer::timeout, this, [this] { abort(); });
  // Whatever came with the upgrade request is looked at once the receiver
  // has connected to the signals.
  QTimer::singleShot(0, this, [this] { read(); });
}

ChangeSocket::~ChangeSocket() = default;

bool ChangeSocket::isOpen() const { return stream_->isOpen(); }

size_t ChangeSocket::queued() const { return stream_->queued(); }

bool ChangeSocket::sendText(std::string_view text) {
  if (!stream_->isOpen() || closeSent_) return false;
  return queue(ws::kText, text);
}

void ChangeSocket::ping() {
  if (!stream_->isOpen() || closeSent_) return;
  awaitingPong_ = true;
  ping_ = pingPayload();
  queue(ws::kPing, ping_);
}

void ChangeSocket::close() {
  if (stream_->isOpen() && !closeSent_) closeWith(0);
}

void ChangeSocket::abort() {
  frameTimer_.stop();
  stream_->abort();
}

bool ChangeSocket::queue(uint8_t opcode, std::string_view payload) {
  if (!stream_->write(encodeServerFrame(opcode, payload))) return false;
  if (stream_->queued() > limits_.maxQueuedBytes) {
    // A client that does not read what it is sent costs the server memory.
    abort();
    return false;
  }
  return true;
}

void ChangeSocket::read() {
  while (stream_->isOpen() && !closeSent_) {
    const std::string_view in = stream_->received();
    ClientFrame frame = readClientFrame(in, limits_.maxMessageBytes);
    if (frame.outcome == ClientFrame::Outcome::kIncomplete) {
      if (stream_->peerClosed()) {
        abort();  // the client left without a close
      } else if (in.empty()) {
        frameTimer_.stop();
      } else if (!frameTimer_.isActive()) {
        frameTimer_.start(limits_.frameTimeoutMs);
      }
      return;
    }
    frameTimer_.stop();
    if (frame.outcome == ClientFrame::Outcome::kRefused) {
      closeWith(frame.closeCode);
      return;
    }
    stream_->consume(frame.frameBytes);
    handle(frame.opcode, frame.fin, std::move(frame.payload));
  }
}

void ChangeSocket::handle(uint8_t opcode, bool fin, std::string payload) {
  switch (opcode) {
    case ws::kPing:
      if (queue(ws::kPong, payload)) emit queuedMore();
      return;
    case ws::kPong:
      // Only the answer to the last ping shows that the client reads.
      if (awaitingPong_ && payload == ping_) awaitingPong_ = false;
      return;
    case ws::kClose:
      handleClose(payload);
      return;
    default:
      break;
  }
  // A data message: its content is not used; its size counts, and text
  // must be UTF-8.
  if ((opcode == ws::kContinuation) != inMessage_) {
    closeWith(ws::kProtocolError);  // a continuation of nothing, or a message inside another
    return;
  }
  if (opcode != ws::kContinuation) {
    messageBytes_ = 0;
    messageIsText_ = opcode == ws::kText;
    text_.clear();
  }
  messageBytes_ += payload.size();
  if (messageBytes_ > limits_.maxMessageBytes) {
    closeWith(ws::kMessageTooBig);
    return;
  }
  if (messageIsText_) text_ += payload;
  inMessage_ = !fin;
  if (fin && messageIsText_) {
    const bool valid = vorn::isValidUtf8(text_);
    text_.clear();
    text_.shrink_to_fit();
    if (!valid) closeWith(ws::kInvalidPayload);
  }
}

void ChangeSocket::handleClose(const std::string& payload) {
  // The client's close is answered with its code (or none) and the
  // connection ends; a code that may not be sent, or a reason that is not
  // UTF-8, is answered as the breach it is.
  if (payload.empty()) {
    closeWith(0);
    return;
  }
  if (payload.size() == 1) {
    closeWith(ws::kProtocolError);
    return;
  }
  const auto code =
      static_cast<uint16_t>(static_cast<uint8_t>(payload[0]) << 8 | static_cast<uint8_t>(payload[1]));
  if (!isSendableCloseCode(code)) {
    closeWith(ws::kProtocolError);
  } else if (!vorn::isValidUtf8(std::string_view(payload).substr(2))) {
    closeWith(ws::kInvalidPayload);
  } else {
    closeWith(code);
  }
}

void ChangeSocket::closeWith(uint16_t code) {
  if (!stream_->isOpen() || closeSent_) return;
  closeSent_ = true;
  frameTimer_.stop();
  std::string payload;
  if (code != 0) {
    payload += static_cast<char>(code >> 8);
    payload += static_cast<char>(code & 0xff);
  }
  if (!queue(ws::kClose, payload)) return;
  emit queuedMore();
  stream_->closeGracefully(kCloseFrameLingerMs);
}

}  // namespace sorvanta
