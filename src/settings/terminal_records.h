// The record operations of the terminals tab, as the data layer provides
// them (box "pos_devices"). Every operation runs on the UI thread's event
// loop; a failing one throws.
#ifndef SORVANTA_SETTINGS_TERMINAL_RECORDS_H_
#define SORVANTA_SETTINGS_TERMINAL_RECORDS_H_

#include <QCoroTask>

#include <functional>
#include <string>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

struct TerminalRecords {
  // Every stored terminal, in key order.
  std::function<QCoro::Task<std::vector<POSDevice>>()> getAll;
  // Stores the terminal under its id, replacing what is there.
  std::function<QCoro::Task<void>(POSDevice device)> save;
  // Deletes the terminal stored under `id`; an absent id is no error.
  std::function<QCoro::Task<void>(std::string id)> remove;
};

// The operations over the typed record access: locally, or on the LAN
// server in client mode.
TerminalRecords dataTerminalRecords();

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_TERMINAL_RECORDS_H_
