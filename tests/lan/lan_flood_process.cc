// Devices without the LAN key flooding a LAN server, in a process of their
// own so that the client under test shares no event loop with them.
//
//   lan_flood_process <port> <silent|keyless> <first> <addresses> <sockets>
//
// Opens <sockets> connections from each of <addresses> loopback addresses
// 127.0.0.<first>, 127.0.0.<first + 1>, ... to 127.0.0.1:<port>. A silent
// connection sends nothing; a keyless one sends a request without the key
// as soon as it is connected and after every reply. Every connection that
// ends is opened again at once. Prints "READY" once every connection was
// started; on "quit" (or the end of standard input) prints
// "connections=<n> refused=<403 replies> busy=<503 replies>" and exits.
// Plain POSIX sockets and poll.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kRequest[] = "GET /api/items HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Peer {
  int fd = -1;
  in_addr from{};
  bool connected = false;
  std::string in;
};

long connections = 0;
long refused = 0;
long busy = 0;

void openPeer(Peer& p, int port) {
  p.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  p.connected = false;
  p.in.clear();
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr = p.from;
  ::bind(p.fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(p.fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
}

void reopen(Peer& p, int port) {
  ::close(p.fd);
  openPeer(p, port);
}

// Counts the statuses of the replies read so far.
void countReplies(Peer& p) {
  size_t at;
  while ((at = p.in.find("HTTP/1.1 ")) != std::string::npos && p.in.size() >= at + 12) {
    const std::string status = p.in.substr(at + 9, 3);
    if (status == "403") ++refused;
    if (status == "503") ++busy;
    p.in.erase(0, at + 12);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <port> <silent|keyless> <first> <addresses> <sockets>\n", argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const bool keyless = std::strcmp(argv[2], "keyless") == 0;
  const int first = std::atoi(argv[3]);
  const int addresses = std::atoi(argv[4]);
  const int sockets = std::atoi(argv[5]);
  std::vector<Peer> peers(static_cast<size_t>(addresses * sockets));
  for (size_t i = 0; i < peers.size(); ++i) {
    const std::string from = "127.0.0." + std::to_string(first + static_cast<int>(i) / sockets);
    ::inet_pton(AF_INET, from.c_str(), &peers[i].from);
    openPeer(peers[i], port);
  }
  std::printf("READY\n");
  std::fflush(stdout);

  std::vector<pollfd> fds(peers.size() + 1);
  std::string command;
  while (true) {
    fds[0] = {.fd = 0, .events = POLLIN, .revents = 0};
    for (size_t i = 0; i < peers.size(); ++i)
      fds[i + 1] = {.fd = peers[i].fd,
                    .events = static_cast<short>(peers[i].connected ? POLLIN : POLLOUT),
                    .revents = 0};
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) return 1;
    if (fds[0].revents != 0) {
      char chunk[256];
      const ssize_t n = ::read(0, chunk, sizeof chunk);
      if (n > 0) command.append(chunk, static_cast<size_t>(n));
      if (n <= 0 || command.find("quit") != std::string::npos) break;
    }
    for (size_t i = 0; i < peers.size(); ++i) {
      Peer& p = peers[i];
      const short events = fds[i + 1].revents;
      if (events == 0) continue;
      if (!p.connected) {
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0 || (events & (POLLERR | POLLHUP)) != 0) {
          reopen(p, port);
          continue;
        }
        p.connected = true;
        ++connections;
        if (keyless) ::send(p.fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
        continue;
      }
      char chunk[4096];
      const ssize_t n = ::recv(p.fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        p.in.append(chunk, static_cast<size_t>(n));
        const long before = refused + busy;
        countReplies(p);
        if (keyless && refused + busy > before) ::send(p.fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      reopen(p, port);  // ended: at once again
    }
  }
  std::printf("connections=%ld refused=%ld busy=%ld\n", connections, refused, busy);
  std::fflush(stdout);
  for (Peer& p : peers) ::close(p.fd);
  return 0;
}
