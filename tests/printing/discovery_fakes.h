// In-memory stand-ins for the print system and the Bluetooth LE library,
// recording what the discovery layer asks of them.
#ifndef SORVANTA_TESTS_PRINTING_DISCOVERY_FAKES_H_
#define SORVANTA_TESTS_PRINTING_DISCOVERY_FAKES_H_

#include <QTest>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "printing/discovery/ble_adapter.h"
#include "printing/discovery/spooler.h"
#include "printing/discovery/waker.h"

namespace sorvanta::testing {

using discovery::BleAdapter;
using discovery::BleAdapterState;
using discovery::BleDeviceInfo;
using discovery::BleWriteTarget;
using discovery::Subscription;

struct FakeSpoolerState {
  std::vector<QString> queues;
  const char* listingError = nullptr;  // thrown by queueNames when set
  int listings = 0;
  std::vector<std::pair<QString, QByteArray>> jobs;
};

class FakeSpooler final : public discovery::Spooler {
 public:
  explicit FakeSpooler(FakeSpoolerState* state) : s_(state) {}
  std::vector<QString> queueNames() override {
    ++s_->listings;
    if (s_->listingError) throw discovery::SpoolerError(s_->listingError);
    if (s_->queues.empty()) throw discovery::SpoolerError(discovery::kNoQueuesError);
    return s_->queues;
  }
  void printRawJob(const QString& queue, const QByteArray& bytes) override {
    if (std::find(s_->queues.begin(), s_->queues.end(), queue) == s_->queues.end()) {
      throw discovery::SpoolerError("no such queue");
    }
    s_->jobs.emplace_back(queue, bytes);
  }

 private:
  FakeSpoolerState* s_;
};

// Holds the fake's operations while closed; release() lets them all go
// (each resumes from the event loop).
struct FakeGate {
  bool open = true;
  std::vector<discovery::Waker*> waiting;

  void release() {
    open = true;
    const std::vector<discovery::Waker*> now = waiting;
    for (discovery::Waker* w : now) w->wake();
  }
  QCoro::Task<void> pass() {
    if (open) co_return;
    discovery::Waker w;
    waiting.push_back(&w);
    w.start(std::chrono::minutes(1));
    while (!open && !w.expired()) co_await w.next();
    std::erase(waiting, &w);
  }
};

// How the fake answers a connect request for a device.
enum class FakeConnect {
  fails,             // the request throws
  connects,          // connected, reported while the request runs
  connectsLater,     // connected, reported a few milliseconds after it
  connectsSilently,  // the request completes, the device never reports
};

struct FakeWrite {
  QString id;
  BleWriteTarget target;
  QByteArray bytes;
  std::chrono::steady_clock::time_point at;
};

// Everything the fake adapter was asked, in order ("startScan",
// "connect <id>", "cancel watcher <id>", ...), and the streams it holds
// open.
struct FakeBleState {
  BleAdapterState state = BleAdapterState::poweredOn;
  std::vector<BleDeviceInfo> systemDevices;
  std::map<QString, bool> connected;
  std::vector<std::string> calls;
  std::function<void(const BleDeviceInfo&)> onResult;
  // Connection-state listeners by device, by subscription number.
  std::map<QString, std::map<int, std::function<void(bool)>>> onState;
  int nextListener = 0;
  int systemDeviceReads = 0;
  FakeGate systemGate;  // systemDevices waits here

  std::map<QString, FakeConnect> connectScript;  // absent: fails
  std::vector<discovery::BleService> services;   // every device's
  const char* servicesError = nullptr;           // thrown by discoverServices
  std::vector<FakeWrite> writes;
  int failWriteAt = -1;  // the write of this index throws
  FakeGate writeGate;    // a write is confirmed once it passes

  // Opens both gates and lets every held operation finish (a waiting
  // coroutine resumes from the event loop). True when none is left.
  bool settle() {
    systemGate.release();
    writeGate.release();
    return QTest::qWaitFor(
        [this] { return systemGate.waiting.empty() && writeGate.waiting.empty(); }, 5000);
  }

  // The device's connection changed: every listener hears it.
  void report(const QString& id, bool on) {
    if (!onState.count(id)) return;
    const auto listeners = onState[id];
    for (const auto& [n, listener] : listeners) listener(on);
  }
};

class FakeSubscription final : public Subscription {
 public:
  FakeSubscription(FakeBleState* s, std::string name, std::function<void()> onCancel)
      : s_(s), name_(std::move(name)), onCancel_(std::move(onCancel)) {}
  ~FakeSubscription() override { cancel(); }
  void cancel() override {
    if (done_) return;
    done_ = true;
    s_->calls.push_back("cancel " + name_);
    onCancel_();
  }

 private:
  FakeBleState* s_;
  std::string name_;
  std::function<void()> onCancel_;
  bool done_ = false;
};

class FakeBle final : public BleAdapter {
 public:
  explicit FakeBle(FakeBleState* state) : s_(state) {}
  QCoro::Task<BleAdapterState> state() override { co_return s_->state; }
  QCoro::Task<void> startScan() override {
    s_->calls.push_back("startScan");
    co_return;
  }
  QCoro::Task<void> stopScan() override {
    s_->calls.push_back("stopScan");
    co_return;
  }
  std::unique_ptr<Subscription> scanResults(std::function<void(const BleDeviceInfo&)> onResult,
                                            std::function<void(const QString&)>) override {
    s_->onResult = std::move(onResult);
    FakeBleState* s = s_;
    return std::make_unique<FakeSubscription>(s_, "scanResults", [s] { s->onResult = nullptr; });
  }
  QCoro::Task<std::vector<BleDeviceInfo>> systemDevices() override {
    ++s_->systemDeviceReads;
    co_await s_->systemGate.pass();
    co_return s_->systemDevices;
  }
  QCoro::Task<bool> isConnected(QString id) override { co_return s_->connected[id]; }
  std::unique_ptr<Subscription> connectionState(QString id, std::function<void(bool)> onState,
                                                std::function<void(const QString&)>) override {
    // The first subscription to a device is the manager's watcher.
    const std::string name = (s_->onState.count(id) ? "stream " : "watcher ") + id.toStdString();
    const int n = s_->nextListener++;
    s_->onState[id][n] = std::move(onState);
    FakeBleState* s = s_;
    return std::make_unique<FakeSubscription>(s_, name, [s, id, n] {
      s->onState[id].erase(n);
      if (s->onState[id].empty()) s->onState.erase(id);
    });
  }
  QCoro::Task<void> connect(QString id) override {
    s_->calls.push_back("connect " + id.toStdString());
    const auto script = s_->connectScript.find(id);
    if (script == s_->connectScript.end() || script->second == FakeConnect::fails) {
      throw discovery::BleError("The device did not connect in time");
    }
    s_->connected[id] = true;
    if (script->second == FakeConnect::connects) s_->report(id, true);
    if (script->second == FakeConnect::connectsLater) {
      FakeBleState* s = s_;
      QTimer::singleShot(5, [s, id] { s->report(id, true); });
    }
    co_return;
  }
  QCoro::Task<void> disconnect(QString id) override {
    s_->calls.push_back("disconnect " + id.toStdString());
    s_->connected[id] = false;
    s_->report(id, false);
    co_return;
  }
  QCoro::Task<std::vector<discovery::BleService>> discoverServices(QString id) override {
    s_->calls.push_back("discoverServices " + id.toStdString());
    if (s_->servicesError) throw discovery::BleError(s_->servicesError);
    co_return s_->services;
  }
  QCoro::Task<void> write(QString id, discovery::BleWriteTarget target, QByteArray bytes) override {
    s_->writes.push_back({id, target, bytes, std::chrono::steady_clock::now()});
    if (static_cast<int>(s_->writes.size()) - 1 == s_->failWriteAt) {
      throw discovery::BleError("The write was refused");
    }
    co_await s_->writeGate.pass();
  }

 private:
  FakeBleState* s_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_DISCOVERY_FAKES_H_
