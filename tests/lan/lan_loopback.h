// A LAN server in this process on 127.0.0.1 over boxes of its own (a box
// engine in a temporary folder), and LAN clients pointed at it: for tests
// of several PCs working on one shop at once.
#ifndef SORVANTA_TESTS_LAN_LAN_LOOPBACK_H_
#define SORVANTA_TESTS_LAN_LAN_LOOPBACK_H_

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "data/app_boxes.h"
#include "data/await_task.h"
#include "lan/lan_client.h"
#include "lan/lan_server.h"
#include "store/vorn.h"

namespace sorvanta::testing {

inline constexpr char kLoopbackKey[] = "0123456789abcdef0123456789abcdef";

// Runs the event loop until done() holds or timeoutMs pass; whether it held.
template <typename Done>
bool runLoopUntil(Done done, int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

class LoopbackServer {
 public:
  LoopbackServer() {
    ensureApplication();
    useApplicationBoxes();
    engine_.init(folder_.path().toStdString());
    server_.setBoxOpener([this](const std::string& name) { return box(name); });
    LanServer::Options options;
    options.address = QHostAddress::LocalHost;
    options.pingIntervalMs = 0;
    server_.setOptions(options);
    port_ = server_.start(0, kLoopbackKey);
  }
  ~LoopbackServer() { server_.stop(); }

  // The server's own box, opened when needed.
  std::shared_ptr<vorn::Box> box(const std::string& name) {
    return engine_.isOpen(name) ? engine_.box(name) : engine_.openBox(name);
  }
  int port() const { return port_; }

  // A new client PC of this server.
  std::unique_ptr<LanClient> client() const {
    auto c = std::make_unique<LanClient>();
    c->configure("127.0.0.1", port_, kLoopbackKey);
    return c;
  }

 private:
  QTemporaryDir folder_;
  vorn::Vorn engine_;
  LanServer server_;
  int port_ = 0;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_LAN_LAN_LOOPBACK_H_
