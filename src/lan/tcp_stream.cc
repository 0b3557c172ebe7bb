#include "lan/tcp_stream.h"

#include <QHostAddress>
#include <QSocketNotifier>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sorvanta {
namespace {

// What one read takes from the system at most.
constexpr size_t kReadChunk = 64 * 1024;

QString peerOf(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
  bool isV4 = false;
  const quint32 v4 = peer.toIPv4Address(&isV4);
  if (isV4) peer = QHostAddress(v4);
  return peer.toString();
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

TcpStream::TcpStream(qintptr descriptor, QObject* parent)
    : QObject(parent), fd_(static_cast<int>(descriptor)) {
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  // Replies and change events are small and wanted at once.
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  peer_ = peerOf(fd_);
  readNotifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
  writeNotifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
  writeNotifier_->setEnabled(false);
  connect(readNotifier_, &QSocketNotifier::activated, this, &TcpStream::onReadable);
  connect(writeNotifier_, &QSocketNotifier::activated, this, &TcpStream::onWritable);
  linger_.setSingleShot(true);
  connect(&linger_, &QTimer::timeout, this, &TcpStream::finish);
}

TcpStream::~TcpStream() {
  if (fd_ < 0) return;
  readNotifier_->setEnabled(false);
  writeNotifier_->setEnabled(false);
  ::close(fd_);
}

void TcpStream::consume(size_t n) {
  inPos_ += std::min(n, received().size());
  if (inPos_ == in_.size()) {
    in_.clear();
    inPos_ = 0;
  }
  updateNotifiers();
}

void TcpStream::setReceiveLimit(size_t bytes) {
  receiveLimit_ = std::max<size_t>(bytes, 1);
  updateNotifiers();
}

void TcpStream::readNow() {
  if (fd_ < 0) return;
  if (!pull()) {
    finish();
    return;
  }
  // A closing stream whose peer has closed too is over.
  if (closing_ && peerClosed_ && sendingClosed_) {
    finish();
    return;
  }
  updateNotifiers();
}

bool TcpStream::pull() {
  while (!peerClosed_ && (closing_ || received().size() < receiveLimit_)) {
    if (inPos_ > 0 && inPos_ >= in_.size() / 2) {
      in_.erase(0, inPos_);
      inPos_ = 0;
    }
    const size_t room = closing_ ? kReadChunk : std::min(kReadChunk, receiveLimit_ - received().size());
    const size_t before = in_.size();
    in_.resize(before + room);
    const ssize_t n = ::recv(fd_, in_.data() + before, room, 0);
    in_.resize(before + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n > 0) {
      if (closing_) in_.clear(), inPos_ = 0;  // a closing stream reads only to drop
      if (static_cast<size_t>(n) < room) break;  // the notifier tells of more
      continue;
    }
    if (n == 0) {
      peerClosed_ = true;
      break;
    }
    if (errno == EINTR) continue;
    if (wouldBlock(errno)) break;
    return false;
  }
  return true;
}

bool TcpStream::push() {
  while (queued() > 0) {
    const ssize_t n = ::send(fd_, out_.data() + outPos_, queued(), MSG_NOSIGNAL);
    if (n > 0) {
      outPos_ += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && wouldBlock(errno)) break;
    return false;
  }
  if (queued() == 0) {
    out_.clear();
    outPos_ = 0;
  } else if (outPos_ >= out_.size() / 2) {
    out_.erase(0, outPos_);
    outPos_ = 0;
  }
  return true;
}

bool TcpStream::write(std::string_view bytes) {
  if (fd_ < 0 || closing_) return false;
  if (queued() == 0) {
    // Straight to the system; only what it does not take is copied.
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && wouldBlock(errno)) break;
      finish();
      return false;
    }
  }
  out_.append(bytes);
  updateNotifiers();
  return true;
}

void TcpStream::closeGracefully(int lingerMs) {
  if (fd_ < 0 || closing_) return;
  closing_ = true;
  in_.clear();
  inPos_ = 0;
  linger_.start(lingerMs);
  if (queued() == 0) shutdownSending();
  updateNotifiers();
}

void TcpStream::abort() { finish(); }

void TcpStream::onReadable() {
  if (fd_ < 0) return;
  const bool wasClosed = peerClosed_;
  const size_t before = received().size();
  if (!pull()) {
    finish();
    return;
  }
  if (closing_) {
    if (peerClosed_ && sendingClosed_) finish();
    else updateNotifiers();
    return;
  }
  updateNotifiers();
  if (received().size() != before || peerClosed_ != wasClosed) emit readyRead();
}

void TcpStream::onWritable() {
  if (fd_ < 0) return;
  const size_t before = queued();
  if (!push()) {
    finish();
    return;
  }
  if (closing_ && queued() == 0 && !sendingClosed_) shutdownSending();
  if (fd_ < 0) return;
  updateNotifiers();
  if (queued() != before) emit bytesSent(static_cast<qint64>(before - queued()));
}

void TcpStream::updateNotifiers() {
  if (fd_ < 0) return;
  const bool wantRead = !peerClosed_ && (closing_ || received().size() < receiveLimit_);
  if (readNotifier_->isEnabled() != wantRead) readNotifier_->setEnabled(wantRead);
  const bool wantWrite = queued() > 0;
  if (writeNotifier_->isEnabled() != wantWrite) writeNotifier_->setEnabled(wantWrite);
}

void TcpStream::shutdownSending() {
  sendingClosed_ = true;
  ::shutdown(fd_, SHUT_WR);
  // Both sides are done: nothing is left to wait for.
  if (peerClosed_) finish();
}

void TcpStream::finish() {
  if (fd_ >= 0) {
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    ::close(fd_);
    fd_ = -1;
  }
  linger_.stop();
  out_.clear();
  outPos_ = 0;
  if (endAnnounced_) return;
  endAnnounced_ = true;
  QMetaObject::invokeMethod(this, [this] { emit ended(); }, Qt::QueuedConnection);
}

}  // namespace sorvanta
