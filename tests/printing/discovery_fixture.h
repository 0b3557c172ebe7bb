// A discovery layer on in-memory print system and Bluetooth fakes, with
// short polling and refresh intervals, and every published list kept.
#ifndef SORVANTA_TESTS_PRINTING_DISCOVERY_FIXTURE_H_
#define SORVANTA_TESTS_PRINTING_DISCOVERY_FIXTURE_H_

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/qt_app.h"
#include "data/await_task.h"
#include "printing/discovery/printer_connector.h"
#include "printing/discovery/printer_manager.h"
#include "printing/discovery_fakes.h"

namespace sorvanta::testing {

using discovery::ConnectionType;
using discovery::ManagerOptions;
using discovery::Printer;
using discovery::PrinterConnector;
using discovery::PrinterManager;

inline QString addressOf(const Printer& p) { return p.address().value_or(QStringLiteral("-")); }

class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qtApp();
    makeManager();
  }

  void TearDown() override { EXPECT_TRUE(ble_.settle()); }

  // `adjust` changes the test's options before the manager is made.
  void makeManager(std::function<void(ManagerOptions&)> adjust = {}) {
    using namespace std::chrono_literals;
    ManagerOptions options;
    options.usbPollInterval = 20ms;
    options.bleRefreshInterval = 20ms;
    if (adjust) adjust(options);
    connector_.reset();
    manager_ = std::make_unique<PrinterManager>(std::make_unique<FakeSpooler>(&spooler_),
                                                std::make_unique<FakeBle>(&ble_), options);
    connector_ = std::make_unique<PrinterConnector>(*manager_);
    connector_->devicesStream(&context_, [this](const std::vector<Printer>& list) {
      published_.push_back(list);
    });
  }

  std::vector<QString> lastPublishedAddresses() const {
    std::vector<QString> out;
    if (!published_.empty()) {
      for (const Printer& p : published_.back()) out.push_back(addressOf(p));
    }
    return out;
  }

  FakeSpoolerState spooler_;
  FakeBleState ble_;
  QObject context_;
  std::unique_ptr<PrinterManager> manager_;
  std::unique_ptr<PrinterConnector> connector_;
  std::vector<std::vector<Printer>> published_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_DISCOVERY_FIXTURE_H_
