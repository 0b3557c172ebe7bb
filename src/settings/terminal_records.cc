#include "settings/terminal_records.h"

#include "data/setup_repositories.h"

namespace sorvanta {

TerminalRecords dataTerminalRecords() {
  TerminalRecords r;
  r.getAll = [] { return POSDeviceRepository::getAll(); };
  r.save = [](POSDevice device) { return POSDeviceRepository::save(std::move(device)); };
  r.remove = [](std::string id) { return POSDeviceRepository::remove(std::move(id)); };
  return r;
}

}  // namespace sorvanta
