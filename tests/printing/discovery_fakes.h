// In-memory stand-ins for the print system and the Bluetooth LE library,
// recording what the discovery layer asks of them.
#ifndef SORVANTA_TESTS_PRINTING_DISCOVERY_FAKES_H_
#define SORVANTA_TESTS_PRINTING_DISCOVERY_FAKES_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "printing/discovery/ble_adapter.h"
#include "printing/discovery/spooler.h"

namespace sorvanta::testing {

using discovery::BleAdapter;
using discovery::BleAdapterState;
using discovery::BleDeviceInfo;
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

// Everything the fake adapter was asked, in order ("startScan",
// "cancel scanResults", "cancel watcher <id>", ...), and the streams it
// holds open.
struct FakeBleState {
  BleAdapterState state = BleAdapterState::poweredOn;
  std::vector<BleDeviceInfo> systemDevices;
  std::map<QString, bool> connected;
  std::vector<std::string> calls;
  std::function<void(const BleDeviceInfo&)> onResult;
  std::map<QString, std::function<void(bool)>> onState;
  int systemDeviceReads = 0;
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
    co_return s_->systemDevices;
  }
  QCoro::Task<bool> isConnected(QString id) override { co_return s_->connected[id]; }
  std::unique_ptr<Subscription> connectionState(QString id, std::function<void(bool)> onState,
                                                std::function<void(const QString&)>) override {
    s_->onState[id] = std::move(onState);
    FakeBleState* s = s_;
    return std::make_unique<FakeSubscription>(s_, "watcher " + id.toStdString(),
                                              [s, id] { s->onState.erase(id); });
  }
  QCoro::Task<bool> connectDevice(QString id, QString) override { co_return s_->connected[id]; }
  QCoro::Task<void> writeData(QString, QByteArray) override { co_return; }
  QCoro::Task<void> disconnectDevice(QString) override { co_return; }

 private:
  FakeBleState* s_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_DISCOVERY_FAKES_H_
