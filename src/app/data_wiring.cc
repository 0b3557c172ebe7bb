#include "app/data_wiring.h"

#include "data/box_names.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"

namespace sorvanta {
namespace {

QCoro::Task<std::optional<POSDevice>> findDevice(std::string id) {
  std::optional<vorn::Map> map = co_await OfflineDB::get(boxes::kPosDevices, std::move(id));
  if (!map) co_return std::nullopt;
  co_return POSDevice::fromJson(*map);
}

}  // namespace

SessionLookups dataSessionLookups() {
  SessionLookups lookups;
  lookups.loadStore = [] { return StoreRepository::get(); };
  lookups.findActiveUserByPinHash = [](std::string hash) {
    return findActiveUserByPinHash(std::move(hash));
  };
  lookups.findOpenShiftOfUser = [](std::string userId) {
    return findOpenShiftOfUser(std::move(userId));
  };
  lookups.findDevice = [](std::string id) { return findDevice(std::move(id)); };
  return lookups;
}

}  // namespace sorvanta
