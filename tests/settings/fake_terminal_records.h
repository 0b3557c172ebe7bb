// The box "pos_devices" in memory, with switches that make an operation
// fail.
#ifndef SORVANTA_TESTS_SETTINGS_FAKE_TERMINAL_RECORDS_H_
#define SORVANTA_TESTS_SETTINGS_FAKE_TERMINAL_RECORDS_H_

#include <QCoroTask>

#include <stdexcept>
#include <vector>

#include "settings/terminal_records.h"

namespace sorvanta::testing {

struct FakeTerminals {
  std::vector<POSDevice> devices;  // in key order
  bool failRead = false;
  bool failSave = false;
  int saves = 0;
};

inline TerminalRecords recordsOver(FakeTerminals* box) {
  TerminalRecords r;
  r.getAll = [box]() -> QCoro::Task<std::vector<POSDevice>> {
    if (box->failRead) throw std::runtime_error("unreadable");
    co_return std::vector<POSDevice>(box->devices);
  };
  r.save = [box](POSDevice d) -> QCoro::Task<void> {
    if (box->failSave) throw std::runtime_error("disk full");
    ++box->saves;
    for (POSDevice& held : box->devices) {
      if (held.id == d.id) {
        held = d;
        co_return;
      }
    }
    box->devices.push_back(d);
  };
  r.remove = [box](std::string id) -> QCoro::Task<void> {
    std::erase_if(box->devices, [&](const POSDevice& d) { return d.id == id; });
    co_return;
  };
  return r;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SETTINGS_FAKE_TERMINAL_RECORDS_H_
