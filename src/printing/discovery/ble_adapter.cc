#include "printing/discovery/ble_adapter.h"

namespace sorvanta::discovery {

QString bleAdapterStateName(BleAdapterState state) {
  switch (state) {
    case BleAdapterState::unknown: return QStringLiteral("unknown");
    case BleAdapterState::unavailable: return QStringLiteral("unavailable");
    case BleAdapterState::unauthorized: return QStringLiteral("unauthorized");
    case BleAdapterState::poweredOn: return QStringLiteral("poweredOn");
    case BleAdapterState::poweredOff: return QStringLiteral("poweredOff");
  }
  return {};
}

}  // namespace sorvanta::discovery
